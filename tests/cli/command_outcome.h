// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command of kvx3180-cli run in the test's own process: its exit code and what it printed.
#include <sstream>
#include <string>

#include "cli/file_commands.h"

namespace kvx::test {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

using Command = int (*)(const CliArgs&, std::ostream&, std::ostream&);

inline Outcome Execute(Command command, const CliArgs& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace kvx::test
