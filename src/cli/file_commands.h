// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file commands of kvx3180-cli: defaults, show, diff. Each takes the arguments after the
// command name, prints its result to out and its errors to err, and returns the exit code.
#include <iosfwd>
#include <string>
#include <vector>

namespace kvx {

// Exit codes shared by every command of the tool.
enum CliExit : int {
    CliSuccess = 0,
    CliDifferent = 1,  // a negative result: the files or the controller differ
    CliError = 2,      // bad arguments, an unreadable or unwritable file, no controller
};

using CliArgs = std::vector<std::string>;

// defaults FILE: writes the standard configuration (every image's defaults over a fresh image).
int RunDefaultsCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// show FILE: every field of every page, then the bytes no field covers that differ from the
// standard configuration.
int RunShowCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// diff A B: only what differs, field by field, then raw bytes; 0 equal, 1 different.
int RunDiffCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
