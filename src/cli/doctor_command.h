// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// doctor [--port P]: whether a serial port can work on this machine, check by check, each
// problem with its fix. Exit 0 when every check passes, 1 when one fails, 2 on bad arguments.
#include <iosfwd>

#include "cli/file_commands.h"

namespace kvx {

int RunDoctorCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
