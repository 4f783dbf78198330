// SPDX-License-Identifier: GPL-3.0-or-later
// kvx3180-cli: finds the command named by the first argument and hands it the rest.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/apply_command.h"
#include "cli/controller_commands.h"
#include "cli/doctor_command.h"
#include "cli/file_commands.h"
#include "cli/find_command.h"
#include "cli/sheet_command.h"
#include "kvx_version.h"
#include "model/language.h"
#include "model/text_catalogue.h"

namespace {

// One entry of the command table. main compares name with the first argument exactly, and calls
// run with the arguments after it, std::cout as out and std::cerr as err.
struct Command {
    std::string_view name;
    std::string_view usage;  // the arguments, shown in the usage text
    std::string_view what;   // one line for --help
    // run's return value becomes the process's exit status, one of CliSuccess, CliDifferent or
    // CliError.
    int (*run)(const kvx::CliArgs& args, std::ostream& out, std::ostream& err);
};

// The order here is the order of the usage and help listings. main searches this table from the
// start, so if a name appeared twice, only its first entry could ever run.
constexpr Command kCommands[] = {
    {"ports", "", "list the serial ports present and those of KVX3180_PORTS", kvx::RunPortsCommand},
    {"find", "[PORT...]",
     "probe the named ports, or every port that ports lists, for the controller: its firmware, "
     "IMEI and round trip, or why a port has none",
     kvx::RunFindCommand},
    {"program", "FILE --port P... [--values TABLE] [--changed] [--no-backup] [--log LOG] [--watch]",
     "program the controller with FILE and verify it; with --changed, write only the pieces that "
     "differ from what the controller holds; with several ports or a table, program a batch: "
     "each port's controller at the same time, each with its own row of TABLE, one line a unit",
     kvx::RunProgramCommand},
    {"read", "FILE --port P [--no-backup]", "read the controller's configuration into FILE",
     kvx::RunReadCommand},
    {"compare", "FILE --port P [--no-backup]",
     "compare the controller's configuration with FILE and list every difference",
     kvx::RunCompareCommand},
    {"imei", "--port P", "show the controller's IMEI", kvx::RunImeiCommand},
    {"backups", "", "list the automatic backups, newest first", kvx::RunBackupsCommand},
    {"doctor", "[--port P]",
     "check what decides whether a serial port can work here (groups, ModemManager, brltty, the "
     "device, another program holding it), each problem with its fix; exit 1 when one fails",
     kvx::RunDoctorCommand},
    {"defaults", "FILE", "write the standard configuration to FILE", kvx::RunDefaultsCommand},
    {"show", "FILE", "list every field of FILE, page by page", kvx::RunShowCommand},
    {"sheet", "FILE -o SHEET.pdf [--secrets] [--site S] [--installer I]",
     "write the configuration sheet of FILE for the client as a PDF (A4), as the window prints "
     "it: every page that holds settings, unused connections, inputs and keys in one line, the "
     "passwords and the PIN masked unless --secrets",
     kvx::RunSheetCommand},
    {"diff", "A B", "list the fields in which A and B differ", kvx::RunDiffCommand},
    {"fields", "", "list every field by its key, with its page, caption, kind and what it accepts",
     kvx::RunFieldsCommand},
    {"apply", "TEMPLATE TABLE --row N -o OUT",
     "write to OUT the configuration that row N of the per-unit table TABLE (CSV) gives over "
     "TEMPLATE",
     kvx::RunApplyCommand},
};

// Each command is listed with its argument pattern. The separating space is left out for commands
// that take no arguments, such as ports.
void PrintUsage(std::ostream& out) {
    out << kvx::Tr("usage:") << '\n';
    for (const Command& command : kCommands) {
        out << "  kvx3180-cli " << command.name;
        if (!command.usage.empty()) out << ' ' << command.usage;
        out << '\n';
    }
    out << "  kvx3180-cli --help | --version\n";
}

// Each paragraph is one text to translate, its layout included.
void PrintHelp(std::ostream& out) {
    out << kvx::Tr(
               "kvx3180-cli: programs, reads and compares a KVX3180 controller on a serial port, "
               "and\n"
               "shows and compares configuration files (*.cnt).\n")
        << '\n';
    PrintUsage(out);
    out << '\n' << kvx::Tr("Commands:") << '\n';
    for (const Command& command : kCommands) {
        // head is the command's name followed by its usage, and it is printed as the first column
        // of the help listing.
        std::string head = std::string(command.name);
        if (!command.usage.empty()) head += ' ' + std::string(command.usage);
        // head is padded to 24 columns so that the descriptions line up. A head of 24 characters
        // or more gets one space. For example, "diff A B" (8 characters) gets 16 spaces, while the
        // long program head gets one.
        out << "  " << head << std::string(head.size() < 24 ? 24 - head.size() : 1, ' ')
            << kvx::Tr(command.what) << '\n';
    }
    out << '\n'
        << kvx::Tr("Options:") << '\n'
        << kvx::Tr(
               "  --port P, --port=P      the controller's serial port: ttyUSB0, ttyS0, COM1 to\n"
               "                          COM8 (/dev/ttyS0 to /dev/ttyS7), or any path with a\n"
               "                          slash (/dev/serial/by-id/..., /dev/pts/3, ./port);\n"
               "                          auto: the one controller that find finds\n"
               "  --trace                 show every frame sent and received on standard error\n"
               "  --changed               program: write only what differs from the controller\n"
               "  --no-backup             program --changed, read, compare: keep no backup of "
               "what\n"
               "                          was read from the controller (otherwise kept in\n"
               "                          $XDG_DATA_HOME/kvx3180/backups)\n"
               "  --values TABLE          program: the per-unit table (CSV): a row for each unit, "
               "by\n"
               "                          its imei column or in order from where the last run "
               "stopped\n"
               "  --log LOG               program a batch: the production log (default\n"
               "                          $XDG_DATA_HOME/kvx3180/production-log.csv)\n"
               "  --watch                 program a batch: after a unit, wait on its port for the\n"
               "                          next controller, until Ctrl+C\n"
               "  --row N                 apply: the table's row, 1 being the first after the "
               "header\n"
               "  -o OUT, --output OUT    apply: the configuration file to write; sheet: the PDF\n"
               "  --secrets               sheet: print the passwords and the PIN (the sheet then\n"
               "                          holds them: keep it as you keep them)\n"
               "  --site S                sheet: the site, printed in the header\n"
               "  --installer I           sheet: the installer, printed in the header\n"
               "  --lang ru|en            the language of what is printed (default: the system's,\n"
               "                          from LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
               "  --help, -h              show this help and exit\n"
               "  --version               show the version and exit\n")
        << '\n'
        << kvx::Tr("Exit status:") << '\n'
        << kvx::Tr(
               "  0  success\n"
               "  1  a difference: compare or diff found the configurations differ; doctor found "
               "a\n"
               "     problem; find found no controller\n"
               "  2  an error: bad arguments, a file that cannot be read or written, a table that\n"
               "     fails its check, a port that cannot be opened, no controller, a transfer\n"
               "     error, a programmed controller that does not read back what was written, or\n"
               "     a unit of a batch that failed\n")
        << '\n'
        << kvx::Tr("Environment:") << '\n'
        << kvx::Tr(
               "  KVX3180_PORTS           more ports for ports, find and --port auto, separated "
               "by\n"
               "                          colons (/dev/pts/3:/dev/ttyFOO)\n")
        << '\n'
        << kvx::Tr(
               "Opening a serial port needs membership in its group (usually dialout); when a "
               "port\n"
               "will not work, 'kvx3180-cli doctor --port P' says why and how to fix it.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // all holds every argument after the program name.
    kvx::CliArgs all(argv + 1, argv + argc);
    // The language first: every text below is printed in it.
    std::string badLanguage;
    // TakeLanguageOption gets all and reports an unusable language value through badLanguage.
    // SetTextLanguage runs before that report, so the message itself goes through Tr. A non-empty
    // badLanguage ends the run with CliError.
    kvx::SetTextLanguage(kvx::TakeLanguageOption(all, badLanguage));
    if (!badLanguage.empty()) {
        std::cerr << "kvx3180-cli: " << kvx::Tr(badLanguage) << '\n';
        return kvx::CliError;
    }
    // Asked for anywhere, help and the version come before any work.
    const auto has = [&all](std::string_view option) {
        return std::find(all.begin(), all.end(), option) != all.end();
    };
    // Help is checked before the version, so it wins when both are given.
    if (has("--help") || has("-h") || (!all.empty() && all.front() == "help")) {
        PrintHelp(std::cout);
        return kvx::CliSuccess;
    }
    if (has("--version")) {
        std::cout << "kvx3180-cli " << KVX_VERSION << '\n';
        return kvx::CliSuccess;
    }
    // The first table entry whose name equals the first argument runs, and its return value is the
    // exit status.
    if (!all.empty()) {
        const std::string_view name = all.front();
        for (const Command& command : kCommands) {
            if (command.name == name) {
                return command.run(kvx::CliArgs(all.begin() + 1, all.end()), std::cout, std::cerr);
            }
        }
        // An unknown command and a missing one both end with the usage on cerr and CliError.
        std::cerr << "kvx3180-cli: " << kvx::Tr("unknown command '%1'", {name}) << '\n';
    } else {
        std::cerr << "kvx3180-cli: " << kvx::Tr("a command is missing") << '\n';
    }
    PrintUsage(std::cerr);
    std::cerr << kvx::Tr("Try 'kvx3180-cli --help' for more.") << '\n';
    return kvx::CliError;
}
