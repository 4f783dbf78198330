// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/doctor_command.h"

#include <optional>
#include <ostream>
#include <string>

#include "cli/option_value.h"
#include "link/system_check.h"
#include "model/text_catalogue.h"

namespace kvx {

int RunDoctorCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    std::string port;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        // Only --port is accepted; given twice, the last value wins.
        if (std::optional<std::string> value = OptionValue(args, i, {"--port"}, problem)) {
            port = *value;
            // An empty value is a problem unless OptionValue already reported one.
            if (port.empty() && problem.empty()) problem = Tr("--port needs a value");
        } else {
            problem = Tr("unexpected argument '%1'", {args[i]});
        }
    }
    if (!problem.empty()) {
        err << "kvx3180-cli doctor: " << problem << '\n'
            << Tr("usage:") << " kvx3180-cli doctor [--port P]\n";
        return CliError;
    }
    const UserIdentity user = CurrentUser();
    // The checks run for the current user; its uid decides the note below.
    const std::vector<CheckResult> results = CheckSystem(port, SystemRoots{}, user);
    out << CheckReport(results);
    // Anyone but root is told that some processes and udev data stay hidden, so a passing check
    // may be incomplete.
    if (user.uid != 0) {
        out << Tr("(run as %1: other users' processes and some udev data can be seen only by root)",
                  {user.name})
            << '\n';
    }
    // CliDifferent when any check finds a problem, CliSuccess otherwise; bad arguments have
    // already returned CliError.
    return AnyProblem(results) ? CliDifferent : CliSuccess;
}

}  // namespace kvx
