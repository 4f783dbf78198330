// SPDX-License-Identifier: GPL-3.0-or-later
// sheet: what the tool refuses before it hands the work to its PDF helper. The PDF itself is
// tested with the window's tests (tests/app/sheet_pdf_test.cpp), where the helper is built.
#include "cli/sheet_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../files/temp_folder.h"
#include "command_outcome.h"

namespace kvx {
namespace {

const std::string kStandard = std::string(KVX_TEST_DATA) + "/standard.cnt";

TEST(SheetCommand, RefusesBadArgumentsAndUnusablePathsWritingNothing) {
    test::TempFolder folder;
    const std::string pdf = (folder / "sheet.pdf").string();
    const std::string missing = (folder / "none.cnt").string();
    const struct {
        CliArgs args;
        std::string said;
    } cases[] = {
        {{}, "kvx3180-cli sheet: FILE is needed\nusage: kvx3180-cli sheet FILE -o SHEET.pdf"},
        {{kStandard}, "the option -o SHEET.pdf is missing"},
        {{kStandard, "-o"}, "kvx3180-cli sheet: "},
        {{kStandard, "-o", pdf, "--site"}, "kvx3180-cli sheet: "},
        {{kStandard, "-o", pdf, "--colour"}, "unexpected argument '--colour'"},
        {{kStandard, kStandard, "-o", pdf}, "unexpected argument"},
        {{missing, "-o", pdf}, "kvx3180-cli sheet: " + missing + ": Cannot open the file"},
        {{kStandard, "-o", (folder / "no" / "sheet.pdf").string()},
         "Cannot save the file: no such folder"},
    };
    for (const auto& c : cases) {
        const test::Outcome outcome = test::Execute(RunSheetCommand, c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(outcome.code, CliError) << shown;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << shown << ": " << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << shown;
    }
}

}  // namespace
}  // namespace kvx
