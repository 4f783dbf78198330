// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/doctor_command.h"

#include <ostream>
#include <string>

#include "link/system_check.h"

namespace kvx {

int RunDoctorCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    std::string port;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = args[++i];
        } else if (args[i].rfind("--port=", 0) == 0) {
            port = args[i].substr(7);
        } else {
            problem = args[i] == "--port" ? "--port needs a value (a port name)"
                                          : "unexpected argument '" + args[i] + "'";
        }
    }
    if (problem.empty() && !args.empty() && port.empty()) problem = "--port needs a value";
    if (!problem.empty()) {
        err << "kvx3180-cli doctor: " << problem << "\nusage: kvx3180-cli doctor [--port P]\n";
        return CliError;
    }
    const UserIdentity user = CurrentUser();
    const std::vector<CheckResult> results = CheckSystem(port, SystemRoots{}, user);
    out << CheckReport(results);
    if (user.uid != 0) {
        out << "(run as " << user.name
            << ": other users' processes and some udev data can be seen only by root)\n";
    }
    return AnyProblem(results) ? CliDifferent : CliSuccess;
}

}  // namespace kvx
