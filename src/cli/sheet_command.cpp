// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sheet_command.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/option_value.h"
#include "files/os_reason.h"
#include "model/text_catalogue.h"

// The process environment, handed to the helper so it inherits this process's environment.
extern char** environ;

namespace kvx {
namespace {

constexpr const char* kUsage = "sheet FILE -o SHEET.pdf [--secrets] [--site S] [--installer I]";
constexpr const char* kHelperName = "kvx3180-sheet";

struct SheetArgs {
    std::string file;
    std::string output;
    std::string site;
    std::string installer;
    bool secrets = false;
};

// Options are tried before positional arguments. Only one FILE is accepted, and a second
// non-option, or any dash argument that is not known, is unexpected. Parsing stops at the first
// problem.
std::optional<SheetArgs> ParseSheetArgs(const CliArgs& args, std::ostream& err) {
    SheetArgs parsed;
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        if (auto out = OptionValue(args, i, {"-o", "--output"}, problem)) {
            // When -o is given twice, the last value is kept.
            output = std::move(out);
        } else if (auto site = OptionValue(args, i, {"--site"}, problem)) {
            parsed.site = std::move(*site);
        } else if (auto installer = OptionValue(args, i, {"--installer"}, problem)) {
            parsed.installer = std::move(*installer);
        } else if (args[i] == "--secrets") {
            parsed.secrets = true;
        } else if (!args[i].empty() && args[i][0] != '-' && files.empty()) {
            files.push_back(args[i]);
        } else {
            problem = Tr("unexpected argument '%1'", {args[i]});
        }
    }
    if (problem.empty() && files.empty()) problem = Tr("FILE is needed");
    // "-o=" gives an empty value without a problem from OptionValue, so it is reported here as a
    // missing -o.
    if (problem.empty() && (!output || output->empty())) {
        problem = Tr("the option -o SHEET.pdf is missing (the file to write)");
    }
    if (!problem.empty()) {
        err << "kvx3180-cli sheet: " << problem << '\n'
            << Tr("usage:") << " kvx3180-cli " << kUsage << '\n';
        return std::nullopt;
    }
    // files[0] exists here, because a missing FILE already set problem.
    parsed.file = files[0];
    parsed.output = *output;
    return parsed;
}

bool Executable(const std::filesystem::path& path) {
    std::error_code error;
    // Checks for a regular file with execute permission for this user. The error is ignored, so a
    // path that does not exist simply gives false.
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The helper's exit code, or why it could not be run.
int RunHelper(const std::vector<std::string>& argv, std::ostream& err) {
    std::vector<char*> raw;
    // posix_spawn needs a null-terminated array of char*. The strings it points into belong to
    // argv, which outlives the child's start. argv[0] serves both as the path to run and as the
    // helper's first argument.
    for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so raw[0] must be a full path. It reports a failure
    // through its return value, which is why spawned, not errno, is reported.
    const int spawned = ::posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
    if (spawned != 0) {
        err << "kvx3180-cli sheet: " << argv[0] << ": " << OsReason(spawned, Wording::Shown)
            << '\n';
        return CliError;
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it. Any other failure is reported and gives
    // CliError.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            err << "kvx3180-cli sheet: " << argv[0] << ": " << OsReason(errno, Wording::Shown)
                << '\n';
            return CliError;
        }
    }
    // Any nonzero exit of the helper becomes CliError. A helper ended by a signal is reported with
    // the signal's number.
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? CliSuccess : CliError;
    err << "kvx3180-cli sheet: "
        << Tr("%1 ended by signal %2", {argv[0], std::to_string(WTERMSIG(status))}) << '\n';
    return CliError;
}

}  // namespace

std::string SheetHelperPath() {
    std::error_code error;
    // The program's own path is read through /proc/self/exe. When that link cannot be read, no
    // helper is found.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / kHelperName, folder / KVX_SHEET_HELPER_FROM_BIN / kHelperName}) {
        if (Executable(candidate)) return candidate.lexically_normal().string();
    }
    return {};
}

int RunSheetCommand(const CliArgs& args, std::ostream& /*out*/, std::ostream& err) {
    const auto parsed = ParseSheetArgs(args, err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    // The input is read and the output's place is checked before the helper runs, so a bad file or
    // folder fails with this tool's own message.
    if (!ReadConfigFileFor("sheet", parsed->file, images, err)) return CliError;
    if (const auto cannot = CannotWrite(parsed->output)) {
        err << "kvx3180-cli sheet: " << parsed->output << ": " << Tr(kCannotSave) << ": " << *cannot
            << '\n';
        return CliError;
    }
    const std::string helper = SheetHelperPath();
    if (helper.empty()) {
        err << "kvx3180-cli sheet: "
            << Tr("%1 is missing (it is built with the window, and installed in libexec/kvx3180)",
                  {kHelperName})
            << '\n';
        return CliError;
    }
    // The helper's arguments are positional: FILE, the PDF, site, installer (either may be empty),
    // "secrets" or "masked", and the code of the tool's current text language.
    return RunHelper({helper, parsed->file, parsed->output, parsed->site, parsed->installer,
                      parsed->secrets ? "secrets" : "masked", LanguageCode(TextLanguage())},
                     err);
}

}  // namespace kvx
