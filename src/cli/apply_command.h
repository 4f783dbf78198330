// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// apply TEMPLATE TABLE --row N -o OUT: the configuration one row of a per-unit table gives,
// written to a file so that it can be looked at (show, diff) before it reaches a controller.
#include <iosfwd>

#include "cli/file_commands.h"

namespace kvx {

// The whole table is checked first; any problem (each on its own line, naming the row and the
// column) writes nothing and exits with CliError, as do bad arguments and unreadable files.
int RunApplyCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
