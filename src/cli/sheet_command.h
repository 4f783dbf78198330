// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kvx3180-cli sheet FILE -o SHEET.pdf [--secrets] [--site S] [--installer I]: the configuration
// sheet the window prints, as a PDF. The tool itself stays free of Qt: it checks the arguments,
// the file and the place to write, then runs kvx3180-sheet, the small Qt GUI helper installed
// beside it, which lays the sheet out exactly as the window does.
#include <iosfwd>
#include <string>

#include "cli/file_commands.h"

namespace kvx {

// The helper: beside this program (the build folder), else where an installation puts it
// (../libexec/kvx3180 from the program's folder). Empty when neither holds it.
std::string SheetHelperPath();

int RunSheetCommand(const CliArgs& args, std::ostream& out, std::ostream& err);

}  // namespace kvx
