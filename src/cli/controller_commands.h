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

// ports: the serial devices present, one a line.
int RunPortsCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// program FILE --port P
int RunProgramCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// read FILE --port P: writes FILE only after the whole configuration was read.
int RunReadCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// compare FILE --port P: after a difference, also the fields that differ.
int RunCompareCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// imei --port P
int RunImeiCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

// What differs in the first block (in the order main, text, phone, touch) in which `controller`
// and `file` differ, field by field as the pages show them, then raw bytes: the compare job
// stops at that block. Empty when the four blocks are equal (byte 256 never counts).
std::string DescribeFirstDifference(const Images& controller, const Images& file);

}  // namespace kvx
