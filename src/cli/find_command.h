// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// find [PORT...]: which port has the controller. Probes the named ports, or the candidates (the
// serial ports present and KVX3180_PORTS), all at the same time, and prints one line a port:
// the firmware, IMEI and round trip of a controller, or why there is none. Exit codes: CliSuccess
// when at least one controller answered, CliDifferent when none did, CliError for bad arguments
// or a port list that cannot be read.
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/file_commands.h"
#include "link/controller_probe.h"

namespace kvx {

int RunFindCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

// The line find prints for one port: "PORT: firmware G.04.06, IMEI 353012345678901, 61 ms", or
// "PORT: silent", "PORT: not this device", "PORT: busy: used by another program", ...
std::string ProbeLine(const ProbeResult& result);

// --port auto: the port of the one controller among the candidates. With none or several it
// prints why and the probe's lines on err, after "kvx3180-cli COMMAND: ", and gives nothing.
std::optional<std::string> AutoPort(const char* command, std::ostream& err);

}  // namespace kvx
