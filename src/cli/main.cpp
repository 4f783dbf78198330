// kvx3180-cli: finds the command named by the first argument and hands it the rest.
#include <iostream>
#include <string>
#include <string_view>

#include "cli/controller_commands.h"
#include "cli/file_commands.h"

namespace {

struct Command {
    std::string_view name;
    std::string_view usage;  // the arguments, shown in the usage text
    int (*run)(const kvx::CliArgs& args, std::ostream& out, std::ostream& err);
};

constexpr Command kCommands[] = {
    {"ports", "", kvx::RunPortsCommand},
    {"program", "FILE --port P [--changed] [--no-backup]", kvx::RunProgramCommand},
    {"read", "FILE --port P [--no-backup]", kvx::RunReadCommand},
    {"compare", "FILE --port P [--no-backup]", kvx::RunCompareCommand},
    {"imei", "--port P", kvx::RunImeiCommand},
    {"backups", "", kvx::RunBackupsCommand},
    {"defaults", "FILE", kvx::RunDefaultsCommand},
    {"show", "FILE", kvx::RunShowCommand},
    {"diff", "A B", kvx::RunDiffCommand},
};

void PrintUsage(std::ostream& out) {
    out << "usage:\n";
    for (const Command& command : kCommands) {
        out << "  kvx3180-cli " << command.name;
        if (!command.usage.empty()) out << ' ' << command.usage;
        out << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string_view name = argv[1];
        for (const Command& command : kCommands) {
            if (command.name == name) {
                return command.run(kvx::CliArgs(argv + 2, argv + argc), std::cout, std::cerr);
            }
        }
        if (name == "--help" || name == "-h" || name == "help") {
            PrintUsage(std::cout);
            return kvx::CliSuccess;
        }
        std::cerr << "kvx3180-cli: unknown command '" << name << "'\n";
    }
    PrintUsage(std::cerr);
    return kvx::CliError;
}
