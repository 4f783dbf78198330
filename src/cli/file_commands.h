// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file commands of kvx3180-cli: defaults, show, diff, fields. Each takes the arguments after
// the command name, prints its result to out and its errors to err, and returns the exit code.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/images.h"

namespace kvx {

// Exit codes shared by every command of the tool.
enum CliExit : int {
    CliSuccess = 0,
    CliDifferent = 1,  // a negative result: the files or the controller differ
    CliError = 2,      // bad arguments, an unreadable or unwritable file, no controller
};

using CliArgs = std::vector<std::string>;

// The window's message for a file it cannot save.
inline constexpr char kCannotSave[] = "Невозможно сохранить файл";

// Reads a configuration file that the command only reads (a read-only file will do). On failure
// says on err what went wrong and why ("...: Невозможно открыть файл: no permission").
bool ReadConfigFileFor(const std::string& command, const std::string& path, Images& images,
                       std::ostream& err);

// Why path cannot be written as a configuration file (a missing or unwritable folder, a folder
// in its place, a file the user may not write), or nothing when it looks writable. Lets a command
// refuse before it does any work for a file it could not save.
std::optional<std::string> CannotWrite(const std::string& path);

// defaults FILE: writes the standard configuration (every image's defaults over a fresh image).
int RunDefaultsCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// show FILE: every field of every page, then the bytes no field covers that differ from the
// standard configuration.
int RunShowCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// fields: every field by its key, one a line, tab-separated: key, page, caption, kind, what it
// accepts.
int RunFieldsCommand(const CliArgs& args, std::ostream& out, std::ostream& err);
// diff A B: only what differs, field by field, then raw bytes; 0 equal, 1 different.
int RunDiffCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
