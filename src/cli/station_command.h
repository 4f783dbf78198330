// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// program TEMPLATE --port A --port B ... [--values TABLE] [--changed] [--no-backup] [--log FILE]
// [--watch]: the batch station on the command line. One line a finished unit on out (port, IMEI,
// row, result, seconds), then one line counting the units that succeeded and failed. The table
// is checked whole before any controller is touched. Ctrl+C ends the station once the units in
// progress are done (a second one ends the tool at once).
#include <iosfwd>

#include "cli/file_commands.h"

namespace kvx {

// Whether these arguments of program ask for the station: more than one --port, or --values,
// --log or --watch. Otherwise program serves one controller as it always has.
bool WantsStation(const CliArgs& args);

// CliSuccess when every unit succeeded, CliError otherwise (bad arguments, a table that fails its
// check, a unit that failed).
int RunStationCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
