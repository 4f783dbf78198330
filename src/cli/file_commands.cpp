// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/os_reason.h"
#include "model/default_secrets.h"
#include "model/defaults.h"
#include "model/describe.h"
#include "model/difference_list.h"
#include "model/field_catalogue.h"
#include "model/hex.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

// The window's message texts for a file it cannot use.
constexpr const char* kCannotOpen = "Невозможно открыть файл";
constexpr const char* kUnknownFormat = "Неизвестный формат файла";

// Gives true when args holds exactly count arguments. Otherwise it prints this command's usage
// line on err and gives false, and the caller returns CliError. For example, "show a.cnt b.cnt"
// fails because 2 is not 1.
bool Usage(const CliArgs& args, std::size_t count, const char* usage, std::ostream& err) {
    if (args.size() == count) return true;
    err << Tr("usage:") << " kvx3180-cli " << usage << '\n';
    return false;
}

}  // namespace

bool ReadConfigFileFor(const std::string& command, const std::string& path, Images& images,
                       std::ostream& err) {
    // ReadOnly access lets a file the user may read but not write still be shown, diffed or used
    // as a template.
    const Problem problem = ReadConfigFile(path, images, FileAccess::ReadOnly);
    if (problem.ok()) return true;
    // Only a bad checksum is reported as an unknown format. Every other problem, a missing file or
    // a refused permission among them, is reported as a file that cannot be opened. The problem's
    // reason follows either message.
    err << "kvx3180-cli " << command << ": " << path << ": "
        << Tr(problem.code == ProblemCode::BadChecksum ? kUnknownFormat : kCannotOpen) << ": "
        << ProblemReason(problem, Wording::Shown) << '\n';
    return false;
}

std::optional<std::string> CannotWrite(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A bare name such as out.cnt has no parent path, so the current folder is checked instead.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat info {};
    // A missing folder (ENOENT) gets its own message. Any other stat failure is reported with the
    // OS reason and the folder name.
    if (::stat(folder.c_str(), &info) != 0) {
        return errno == ENOENT ? Tr("no such folder: %1", {folder.string()})
                               : folder.string() + ": " + OsReason(errno, Wording::Shown);
    }
    if (!S_ISDIR(info.st_mode)) return Tr("not a folder: %1", {folder.string()});
    // A new file is created beside the target and renamed over it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return Tr("no permission to write in the folder %1", {folder.string()});
    }
    // A target that does not exist yet passes. One that exists must be a regular file the user may
    // write.
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return Tr("is a folder");
        if (!S_ISREG(info.st_mode)) return Tr("not a regular file");
        if (::access(target.c_str(), W_OK) != 0) return Tr("no permission");
    }
    return std::nullopt;
}

int RunDefaultsCommand(const CliArgs& args, std::ostream& /*out*/, std::ostream& err) {
    if (!Usage(args, 1, "defaults FILE", err)) return CliError;
    Images images = FreshImages();
    // The defaults go over fresh images together with what ReadDefaultSecrets gives.
    // ReadDefaultSecrets also gets err, so it can report there.
    ApplyAllDefaults(images, ReadDefaultSecrets(err));
    // Every write failure gives the same message, without a reason, and CliError.
    if (!WriteConfigFile(args[0], images).ok()) {
        err << "kvx3180-cli: " << args[0] << ": " << Tr(kCannotSave) << '\n';
        return CliError;
    }
    return CliSuccess;
}

int RunShowCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!Usage(args, 1, "show FILE", err)) return CliError;
    Images images = FreshImages();
    if (!ReadConfigFileFor("show", args[0], images, err)) return CliError;
    // The pages are described once and used twice: for printing, and for finding the bytes that no
    // field covers.
    const std::vector<PageDescription> pages = DescribePages(images);
    for (const PageDescription& page : pages) {
        out << PageHeading(page.pageType, page.caption);
        for (const FieldLine& line : page.fields) {
            out << "    " << line.label << " = " << line.value << '\n';
        }
    }
    // Only bytes outside the fields that differ from StandardImages are listed. When the list is
    // empty, no heading is printed.
    const auto raw = UncoveredDifferences(pages, images, StandardImages());
    if (!raw.empty()) {
        out << Tr("Bytes outside the fields that differ from the standard configuration:") << '\n';
        for (const RawDifference& d : raw) {
            // d.a is this file's byte and d.b is the standard's byte.
            out << "    " << ByteName(d) << " = " << HexByte(d.a) << ", "
                << Tr("standard %1", {HexByte(d.b)}) << BitsNote(d) << '\n';
        }
    }
    return CliSuccess;
}

int RunFieldsCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!Usage(args, 0, "fields", err)) return CliError;
    // No file is read here. The catalogue alone gives one tab-separated line per field.
    for (const FieldInfo& f : FieldCatalogue()) {
        out << f.key << '\t' << PageTitle(f.pageType) << '\t' << f.label << '\t' << f.kind << '\t'
            << f.accepts << '\n';
    }
    return CliSuccess;
}

int RunDiffCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!Usage(args, 2, "diff A B", err)) return CliError;
    Images a = FreshImages();
    Images b = FreshImages();
    // Both files are read before either result is checked, so one run reports the errors of both
    // files.
    const bool readA = ReadConfigFileFor("diff", args[0], a, err);
    const bool readB = ReadConfigFileFor("diff", args[1], b, err);
    if (!readA || !readB) return CliError;

    const ImagesDifference diff = DiffImages(a, b);
    out << DifferenceText(DifferenceRows(diff));
    // The difference text is printed either way. No difference gives CliSuccess (0), and any
    // difference gives CliDifferent (1).
    return diff.Empty() ? CliSuccess : CliDifferent;
}

}  // namespace kvx
