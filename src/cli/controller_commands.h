// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controller commands of kvx3180-cli: ports, program, read, compare, imei. They run the very
// job code of the window's transfer dialog (TransferWorker), print its step texts to err (with a
// progress bar when err is a terminal) and its result text to out, or to err for a failure.
// Exit codes: CliSuccess, CliDifferent (compare found a difference, program did not verify),
// CliError (bad arguments, bad file, no port, no controller, a transfer error).
#include <iosfwd>
#include <string>

#include "cli/file_commands.h"
#include "model/images.h"

namespace kvx {

// ports: the serial devices present, then the paths of KVX3180_PORTS, one a line.
int RunPortsCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// program FILE --port P [--changed]: --changed writes only the pieces that differ from what the
// controller holds, after reading it.
int RunProgramCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// read FILE --port P: writes FILE only after the whole configuration was read.
int RunReadCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// compare FILE --port P: after a difference, every field that differs (controller -> file).
// Read, compare and program --changed save what they read as a backup unless --no-backup.
int RunCompareCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// backups: the automatic backups, newest first: date and time, firmware, IMEI, path.
int RunBackupsCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// imei --port P
int RunImeiCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
