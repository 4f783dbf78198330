// SPDX-License-Identifier: GPL-3.0-or-later
// apply: the file one row of a per-unit table gives, which show and diff then read; and every
// way it refuses, writing nothing.
#include "cli/apply_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../files/temp_folder.h"
#include "child_process.h"
#include "command_outcome.h"

namespace kvx {
namespace {

using test::ReadAll;
using test::TempFolder;

// The template every apply in this file starts from, taken from the folder the build names in
// KVX_TEST_DATA.
const std::string kStandard = std::string(KVX_TEST_DATA) + "/standard.cnt";

// A header of field names, then three rows separated by ';'. The quotes keep "Окно; 2" one cell
// despite its ';'. Row 3 leaves the number and PIN empty, and the table's 3 rows are what make row
// 4 past the end.
const std::string kTable =
    "imei;connection.1.number;general.pin;key.1.name;input.2.name;relay.1.switching\n"
    "356938035643809;+79161234567;1234;Иван;Дверь;уровень\n"
    "356938035643817;+79161234568;5678;Пётр;\"Окно; 2\";импульс, 5 Сек.\n"
    "356938035643825;;;Анна;Гараж;уровень\n";

using test::Command;
using test::Execute;
using test::Outcome;

// Runs argv as a child process, argv[0] being the program itself, and returns its failure text,
// exit code, standard output and standard error.
test::ChildRun RunCli(std::vector<std::string> argv) {
    test::ChildOptions options;
    options.argv = std::move(argv);
    return test::RunChild(options);
}

// The string's bytes go to the file unchanged, so the UTF-8 names reach the table as they are.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    test::WriteAll(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Row 2 through the built program, then show and diff of what it wrote: the row's values and
// nothing else.
TEST(ApplyCommand, WritesTheRowsConfigurationThatShowAndDiffRead) {
    // An empty path means the program was not built, and the test is skipped rather than failed.
    const std::string cli = test::BuiltProgram("kvx3180-cli");
    if (cli.empty()) GTEST_SKIP() << "kvx3180-cli not built";
    TempFolder folder;
    WriteText(folder / "units.csv", kTable);
    const std::string out = (folder / "unit2.cnt").string();
    // Row 2 is the second row after the header: IMEI 356938035643817, Пётр, "Окно; 2" and a
    // 5-second pulse.
    const test::ChildRun apply =
        RunCli({cli, "apply", kStandard, (folder / "units.csv").string(), "--row", "2", "-o", out});
    ASSERT_EQ(apply.failure, "");
    ASSERT_EQ(apply.code, 0) << apply.err;
    EXPECT_EQ(apply.err, "");

    const test::ChildRun show = RunCli({cli, "show", out});
    ASSERT_EQ(show.code, 0) << show.err;
    for (const char* line :
         {"[2] Connection 1\n    Number = \"+79161234568\"\n", "    Key 1: User name = \"Пётр\"\n",
          "[16] Input 2\n    Enabled = [ ]\n    Input name = \"Окно; 2\"\n",
          "    Switching = pulse, 5 sec\n"}) {
        // Each expected fragment is checked separately, so the order of sections in show's output
        // is not fixed by this test.
        EXPECT_NE(show.out.find(line), std::string::npos) << line << "\nin\n" << show.out;
    }

    const test::ChildRun diff = RunCli({cli, "diff", kStandard, out});
    // diff ends with code 1 here, as the two files differ.
    EXPECT_EQ(diff.code, 1) << diff.err;
    // The changed fields (the PIN by its name only), no raw bytes.
    EXPECT_EQ(diff.out.find("5678"), std::string::npos) << diff.out;
    // The diff lists fields by name and value, never raw main[...] bytes, and names the PIN
    // without printing it.
    EXPECT_EQ(diff.out.find("main["), std::string::npos) << diff.out;
    for (const char* shown : {"+79161234568", "Пётр", "Окно; 2", "pulse, 5 sec", "PIN code"}) {
        EXPECT_NE(diff.out.find(shown), std::string::npos) << shown << " in\n" << diff.out;
    }
}

// Only the row's fields change: the same file as the values applied to the template by hand.
TEST(ApplyCommand, TheFileEqualsTheTemplateWithTheRowsValues) {
    TempFolder folder;
    // Comma-separated with CRLF line ends this time; row 2 sets PIN 2 and key 3's code, while row
    // 1 is never read.
    WriteText(folder / "units.csv", "general.pin,key.3.code\r\n1,\r\n2,00000000000000A1\r\n");
    const std::string out = (folder / "two.cnt").string();
    // The --row=2 and --output= forms are accepted as well as the separate-argument forms.
    const Outcome run = Execute(RunApplyCommand, {kStandard, (folder / "units.csv").string(),
                                                  "--row=2", "--output=" + out});
    ASSERT_EQ(run.code, CliSuccess) << run.err;
    EXPECT_EQ(run.out, "");
    auto expected = ReadAll(kStandard);
    std::vector<std::uint8_t> actual = ReadAll(out);
    // Apply rewrites bytes in place, so the file keeps the template's size.
    ASSERT_EQ(actual.size(), expected.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) differing.push_back(i);
    }
    // The header is 35 bytes, then each block of 256 and its checksum. PIN: main 105-108 (its
    // first byte; the rest stays 0xFF); key 3: touch bytes 32-39 (the last one holds A1); the
    // two checksums.
    const std::size_t main = 35;
    // Blocks are 257 bytes, 256 of data plus a checksum, so the third block, touch, starts at 35 +
    // 2 * 257 = 549.
    const std::size_t touch = 35 + 2 * 257;
    // With main = 35 this is {140, 291, 588, 805}: one PIN byte, main's checksum, one key byte,
    // touch's checksum.
    EXPECT_EQ(differing,
              (std::vector<std::size_t>{main + 105, main + 256, touch + 39, touch + 256}));
    EXPECT_EQ(actual[main + 105], 0x2F);
    EXPECT_EQ(actual[touch + 39], 0xA1);
}

// One refusal: a test name, arguments in which "@" becomes the temporary folder, and the exact
// standard error expected.
struct ApplyFault {
    const char* name;
    CliArgs args;  // "@" stands for the test's folder
    std::string message;
};

// Lets gtest print a failing case by its name alone.
void PrintTo(const ApplyFault& c, std::ostream* os) {
    *os << c.name;
}

class ApplyFaultTest : public testing::TestWithParam<ApplyFault> {};

// Every case must exit with CliError, print nothing on standard output, create no new.cnt and
// leave old.cnt at its previous length.
TEST_P(ApplyFaultTest, ExitsWithTwoWritesNothingAndSaysWhy) {
    TempFolder folder;
    WriteText(folder / "units.csv", kTable);
    // Row 2 has a letter at position 3 of its PIN and a 4-digit key code; row 3 repeats row 1's
    // IMEI. All three problems must be reported together.
    WriteText(folder / "bad.csv",
              "imei,general.pin,key.1.code\n"
              "356938035643809,1234,0123456789ABCDEF\n"
              "356938035643817,12a4,0123\n"
              "356938035643809,,\n");
    WriteText(folder / "empty.csv", "");
    // Only the bad-values case aims -o at this file; it must survive that refusal unchanged.
    WriteText(folder / "old.cnt", "the previous file");
    CliArgs args = GetParam().args;
    // Only the first "@" of an argument is replaced, which suffices because no argument holds two.
    for (std::string& arg : args) {
        if (arg.find('@') != std::string::npos) {
            arg.replace(arg.find('@'), 1, folder.path().string());
        }
    }
    std::string message = GetParam().message;
    // The message may hold several "@", one per reported line, so every one is replaced.
    for (std::size_t at; (at = message.find('@')) != std::string::npos;) {
        message.replace(at, 1, folder.path().string());
    }
    const Outcome run = Execute(RunApplyCommand, args);
    EXPECT_EQ(run.code, CliError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, message);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.cnt"));
    EXPECT_EQ(ReadAll(folder / "old.cnt").size(), std::string("the previous file").size());
}

// Argument faults end with the usage line; file and table faults give only the reason. Each case
// is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Faults, ApplyFaultTest,
    testing::Values(
        ApplyFault{"BadValuesAndADuplicateImei",
                   {kStandard, "@/bad.csv", "--row", "1", "-o", "@/old.cnt"},
                   "kvx3180-cli apply: @/bad.csv: row 2 (line 3), column 2: general.pin = "
                   "(4 characters, hidden): not a digit at position 3\n"
                   "kvx3180-cli apply: @/bad.csv: row 2 (line 3), column 3: key.1.code = "
                   "\"0123\": 4 digits, not 16 (or none for no key)\n"
                   "kvx3180-cli apply: @/bad.csv: row 3 (line 4), column 1 \"imei\": IMEI "
                   "356938035643809 is also in row 1\n"},
        ApplyFault{"EmptyTable",
                   {kStandard, "@/empty.csv", "--row", "1", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: @/empty.csv: the table is empty: no header row, no rows\n"},
        ApplyFault{"MissingTable",
                   {kStandard, "@/none.csv", "--row", "1", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: @/none.csv: cannot read the table: no such file\n"},
        ApplyFault{"RowPastTheEnd",
                   {kStandard, "@/units.csv", "--row", "4", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: @/units.csv: no row 4: the table has 3 rows\n"},
        ApplyFault{"RowZero",
                   {kStandard, "@/units.csv", "--row", "0", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: --row takes a row number from 1 (the first row after the "
                   "header), not '0'\nusage: kvx3180-cli apply TEMPLATE TABLE --row N -o OUT\n"},
        ApplyFault{"NoRow",
                   {kStandard, "@/units.csv", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: the option --row N is missing (the table's row)\n"
                   "usage: kvx3180-cli apply TEMPLATE TABLE --row N -o OUT\n"},
        ApplyFault{"NoOutput",
                   {kStandard, "@/units.csv", "--row", "1"},
                   "kvx3180-cli apply: the option -o OUT is missing (the file to write)\n"
                   "usage: kvx3180-cli apply TEMPLATE TABLE --row N -o OUT\n"},
        ApplyFault{"NoTable",
                   {kStandard, "--row", "1", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: TEMPLATE and TABLE are needed\n"
                   "usage: kvx3180-cli apply TEMPLATE TABLE --row N -o OUT\n"},
        ApplyFault{"MissingTemplate",
                   {"@/none.cnt", "@/units.csv", "--row", "1", "-o", "@/new.cnt"},
                   "kvx3180-cli apply: @/none.cnt: Cannot open the file: no such file\n"},
        ApplyFault{"OutputFolderMissing",
                   {kStandard, "@/units.csv", "--row", "1", "-o", "@/no/new.cnt"},
                   "kvx3180-cli apply: @/no/new.cnt: Cannot save the file: no such folder: "
                   "@/no\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvx
