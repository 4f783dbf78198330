// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../files/temp_folder.h"
#include "child_process.h"
#include "command_outcome.h"

namespace kvx {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

// KVX_TEST_DATA is a macro the build defines. It gives the folder of the test data files.
const std::string kData = KVX_TEST_DATA;
// The standard configuration, built from the controller's default tables by
// tests/data/make_cnt_fixtures.py; sample.cnt is it with a few fields changed.
const std::string kStandard = kData + "/standard.cnt";
const std::string kSample = kData + "/sample.cnt";

using test::Command;
using test::Execute;
using test::Outcome;

// The output is compared byte for byte with standard.cnt. These variables are unset first so that
// values left in the caller's environment have no chance to change what defaults writes.
TEST(FileCommandsTest, DefaultsWritesTheStandardConfiguration) {
    for (const char* var :
         {"KVX3180_DEFAULT_DTMF_PASSWORD", "KVX3180_DEFAULT_SMS_PASSWORD", "KVX3180_DEFAULT_PIN"}) {
        ::unsetenv(var);
    }
    TempFolder folder;
    const auto path = (folder / "x.cnt").string();
    const Outcome run = Execute(RunDefaultsCommand, {path});
    EXPECT_EQ(run.code, CliSuccess) << run.err;
    EXPECT_EQ(ReadAll(path), ReadAll(kStandard));
}

// Each piece is searched for in order rather than the whole output compared. Unchanged fields may
// print between the pieces, but the pieces must keep the page-tree order.
TEST(FileCommandsTest, ShowPrintsEveryPageThenTheBytesOutsideTheFields) {
    const Outcome run = Execute(RunShowCommand, {kSample});
    ASSERT_EQ(run.code, CliSuccess) << run.err;
    EXPECT_EQ(run.err, "");
    // In page-tree order, each line after the one before it.
    const char* expected[] = {
        "[0] KVX3180 GSM/GPS controller\n[1] General connection settings\n",
        "    Radio silence: On = [x]\n",
        "    Security: Access password for DTMF control = \"####\"\n",
        "    Security: PIN code = \"####\"\n",
        "[3] Connection 2\n    Number = \"+79161234567\"\n",
        "    Call duration = Set by DTMF control\n",
        "    Test SMS times, HH:MM - days: Point 1 = 07:05, Every day.\n",
        "    External power: Signal averaging time = 16 sec\n",
        "    Battery: Discharged at or below, % = 20 %\n",
        "    Auto-tracking period = 1 MIN\n",
        "    Key 1: TOUCH key code = \"0000000000000001\"\n",
        "    Key 1: User name = \"Иван\"\n",
        "[14] Inputs\n[15] Input 1\n    Enabled = [ ]\n    Input name = \"SENSOR1\"\n",
        "[16] Input 2\n    Enabled = [x]\n    Input name = \"ДВЕРЬ\"\n",
        "    Alarm zone limits: upper = 170\n",
        "[23] Outputs\n[24] Relay 1\n",
        "[25] Relay 2\n    Enabled = [x]\n    Relay name = \"RELE2\"\n"
        "    Switching = pulse, 5 sec\n",
        "[30] Output 5\n",
        "Bytes outside the fields that differ from the standard configuration:\n"
        "    main[123] = 00, standard C0 (bits C0)\n"
        "    main[140] = 12, standard FF\n",
    };
    // Searching from at + 1, not from the end of the match, lets a later piece start anywhere
    // after the first character of the one before it. It still fails if the pieces appear in the
    // wrong order.
    std::size_t from = 0;
    for (const char* text : expected) {
        const std::size_t at = run.out.find(text, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order:\n" << text;
        from = at + 1;
    }
    // Checking the end proves that the raw-byte listing comes last and that nothing is printed
    // after it.
    EXPECT_TRUE(run.out.ends_with("    main[140] = 12, standard FF\n"));
}

// The standard file has no byte that differs from itself, so the raw-byte section is left out
// entirely. The last field of the last page then closes the output.
TEST(FileCommandsTest, ShowOfTheStandardConfigurationHasNoRawBytes) {
    const Outcome run = Execute(RunShowCommand, {kStandard});
    ASSERT_EQ(run.code, CliSuccess) << run.err;
    EXPECT_EQ(run.out.find("Bytes"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("    Inverted output = [ ]\n"));
}

// The standard file goes first, so every line reads standard value -> sample value. Only pages
// with a change get a header, and the Bytes section lists the same two offsets that show reports.
// Each is given as old -> new, for example C0 -> 00.
TEST(FileCommandsTest, DiffPrintsOnlyWhatDiffers) {
    const Outcome run = Execute(RunDiffCommand, {kStandard, kSample});
    EXPECT_EQ(run.code, CliDifferent);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "[1] General connection settings\n"
              "    Radio silence: On = [ ] -> [x]\n"
              "    Security: PIN code = \"##\" -> \"####\"\n"
              "[3] Connection 2\n"
              "    Number = \"+7\" -> \"+79161234567\"\n"
              "    Call duration = By the message's length -> Set by DTMF control\n"
              "[10] Clock and test messages\n"
              "    Test SMS times, HH:MM - days: Point 1 = 00:00, No message. -> "
              "07:05, Every day.\n"
              "[13] Input [ARM]\n"
              "    Key 1: TOUCH key code = \"\" -> \"0000000000000001\"\n"
              "    Key 1: User name = \"\" -> \"Иван\"\n"
              "[16] Input 2\n"
              "    Enabled = [ ] -> [x]\n"
              "    Input name = \"SENSOR2\" -> \"ДВЕРЬ\"\n"
              "[25] Relay 2\n"
              "    Enabled = [ ] -> [x]\n"
              "    Switching = level -> pulse, 5 sec\n"
              "Bytes:\n"
              "    main[123] = C0 -> 00\n"
              "    main[140] = FF -> 12\n");

    // Comparing a file with itself must print nothing and exit with CliSuccess. CliDifferent
    // therefore means a real difference.
    const Outcome same = Execute(RunDiffCommand, {kSample, kSample});
    EXPECT_EQ(same.code, CliSuccess);
    EXPECT_EQ(same.out, "");
}

// One invocation that must fail: the command function, its arguments, and a piece of text that
// stderr must contain.
struct ErrorCase {
    const char* name;
    Command command;
    std::vector<std::string> args;  // "@" at the start is replaced by the test's folder
    const char* message;
};

// GoogleTest uses PrintTo to show a parameter in failure messages. Printing only the name keeps
// those messages readable.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class FileCommandsErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The fixture files are rebuilt in a fresh folder for every case. bad.cnt is the sample with one
// byte altered, and plain is a one-byte file with no configuration structure.
TEST_P(FileCommandsErrorTest, ExitsWithTwoAndSaysWhy) {
    TempFolder folder;
    auto bad = ReadAll(kSample);
    // XOR with 0x01 always changes the byte, whatever its value, so the stored checksum no longer
    // matches and the file must be refused with "bad checksum".
    bad[35 + 256] ^= 0x01;  // the main image's checksum
    WriteAll(folder / "bad.cnt", bad);
    WriteAll(folder / "plain", {'x'});
    CliArgs args = GetParam().args;
    for (std::string& arg : args) {
        // The parameters are built before any folder exists, so "@" stands in for it. For example,
        // "@/bad.cnt" becomes the folder path plus "/bad.cnt", and a bare "@" becomes the folder
        // itself, as ShowAFolder needs.
        if (arg.starts_with("@")) arg = folder.path().string() + arg.substr(1);
    }
    const Outcome run = Execute(GetParam().command, args);
    EXPECT_EQ(run.code, CliError);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// DefaultsUnwritable writes below "plain", which is a regular file, so the target's parent cannot
// be a folder. Only the start of that message is checked. The last argument names each generated
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, FileCommandsErrorTest,
    ::testing::Values(
        ErrorCase{"ShowMissing",
                  RunShowCommand,
                  {"@/missing.cnt"},
                  "missing.cnt: Cannot open the file: no such file\n"},
        ErrorCase{"ShowBadChecksum",
                  RunShowCommand,
                  {"@/bad.cnt"},
                  "bad.cnt: Unknown file format: bad checksum\n"},
        ErrorCase{"ShowNotAConfigurationFile",
                  RunShowCommand,
                  {"@/plain"},
                  "plain: Cannot open the file: not a configuration file\n"},
        ErrorCase{"ShowAFolder", RunShowCommand, {"@"}, ": Cannot open the file: is a folder\n"},
        ErrorCase{"DiffSecondMissing",
                  RunDiffCommand,
                  {kSample, "@/missing.cnt"},
                  "missing.cnt: Cannot open the file: no such file\n"},
        ErrorCase{"DiffFirstBad",
                  RunDiffCommand,
                  {"@/bad.cnt", kSample},
                  "bad.cnt: Unknown file format: bad checksum\n"},
        ErrorCase{"DefaultsUnwritable",
                  RunDefaultsCommand,
                  {"@/plain/x.cnt"},
                  "x.cnt: Cannot save the file"},
        ErrorCase{"ShowWithoutFile", RunShowCommand, {}, "usage: kvx3180-cli show FILE"},
        ErrorCase{"DiffWithOneFile", RunDiffCommand, {kSample}, "usage: kvx3180-cli diff A B"},
        ErrorCase{"DefaultsTwoFiles",
                  RunDefaultsCommand,
                  {"@/a.cnt", "@/b.cnt"},
                  "usage: kvx3180-cli defaults FILE"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the user may read but not write is read; one the user may not read says so. The child
// gets only files in a folder every user can reach, never paths into the source tree.
TEST(FileCommandsTest, ReadOnlyFilesAreReadAndUnreadableOnesSayWhy) {
    // The folder is opened to others for reading and entering. Without this, the child, which runs
    // as an ordinary user, could not reach any of the files inside it.
    TempFolder folder;
    namespace fs = std::filesystem;
    fs::permissions(folder.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const auto standard = (folder / "standard.cnt").string();
    const auto readOnly = (folder / "ro.cnt").string();
    const auto unreadable = (folder / "none.cnt").string();
    WriteAll(standard, ReadAll(kStandard));
    WriteAll(readOnly, ReadAll(kSample));
    WriteAll(unreadable, ReadAll(kSample));
    // The two readable files get read bits for owner and others but no write bit. none.cnt grants
    // nothing to anyone, so only the ordinary-user child's lack of permission decides its case.
    fs::permissions(standard, fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(unreadable, fs::perms::none);
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {"ShowReadOnly", {"show", readOnly}, CliSuccess, ""},
        {"DiffReadOnly", {"diff", standard, readOnly}, CliDifferent, ""},
        {"ShowUnreadable",
         {"show", unreadable},
         CliError,
         "kvx3180-cli show: " + unreadable + ": Cannot open the file: no permission\n"},
    };
    // Every case runs the built program as a child process, because permissions must be checked as
    // the ordinary user. stderr is compared exactly, so the cases expected to succeed must print
    // nothing there.
    for (const auto& c : cases) {
        test::ChildOptions options;
        options.argv = {test::BuiltProgram("kvx3180-cli")};
        options.argv.insert(options.argv.end(), c.args.begin(), c.args.end());
        options.asOrdinaryUser = true;
        const test::ChildRun run = test::RunChild(options);
        ASSERT_EQ(run.failure, "") << c.name;
        EXPECT_EQ(run.code, c.code) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// A FIFO where a configuration file should be would wait for a writer forever, and a device may
// act when opened: both are refused as not regular files, at once. Each run is bounded, so a
// command that waits fails within seconds instead of hanging the test.
TEST(FileCommandsTest, NonRegularFilesAreRefusedWithoutWaiting) {
    const std::string cli = test::BuiltProgram("kvx3180-cli");
    if (cli.empty()) GTEST_SKIP() << "kvx3180-cli not built";
    TempFolder folder;
    const std::string fifo = (folder / "fifo.cnt").string();
    // The FIFO is created without any writer. Opening it for reading in the ordinary way would
    // block, and the bound on each run makes such a block show up as a failure.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // The program and compare cases also point --port at a path that does not exist. The expected
    // message still names the FIFO, so the configuration file is refused before the port can
    // matter.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string refused;  // the path the tool names
    } cases[] = {
        {"ShowFifo", {"show", fifo}, fifo},
        {"DiffFifoFirst", {"diff", fifo, kSample}, fifo},
        {"DiffFifoSecond", {"diff", kSample, fifo}, fifo},
        {"ProgramFifo", {"program", fifo, "--port", (folder / "no-port").string()}, fifo},
        {"CompareFifo", {"compare", fifo, "--port", (folder / "no-port").string()}, fifo},
        {"ShowDevice", {"show", "/dev/null"}, "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ChildOptions options;
        options.argv = {cli};
        options.argv.insert(options.argv.end(), c.args.begin(), c.args.end());
        options.bound = std::chrono::seconds(5);
        const test::ChildRun run = test::RunChild(options);
        ASSERT_EQ(run.failure, "");
        EXPECT_EQ(run.code, CliError);
        EXPECT_EQ(run.out, "");
        // Only a substring of stderr is required. The tool may prefix the message, but the refused
        // path and the reason must be there.
        EXPECT_NE(run.err.find(c.refused + ": Cannot open the file: not a regular file\n"),
                  std::string::npos)
            << run.err;
    }
}

// fields: one line a field, five tab-separated columns, every key once; it takes no argument.
TEST(FileCommandsTest, FieldsListsEveryKeyOnce) {
    const Outcome run = Execute(RunFieldsCommand, {});
    ASSERT_EQ(run.code, CliSuccess) << run.err;
    std::istringstream lines(run.out);
    std::set<std::string> keys;
    std::size_t count = 0;
    // The loop's increment counts every line, including any that fail the checks below.
    for (std::string line; std::getline(lines, line); ++count) {
        SCOPED_TRACE(line);
        // Exactly four tabs means five columns. A stray tab inside any column's text would make
        // this fail.
        ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 4);
        // The key is the text before the first tab. insert().second is false when the key was
        // already seen, which flags a duplicate.
        EXPECT_TRUE(keys.insert(line.substr(0, line.find('\t'))).second);
    }
    // Without a floor, empty or truncated output would pass, because zero keys equals zero lines.
    EXPECT_GT(count, 300u);
    EXPECT_EQ(keys.size(), count);
    EXPECT_NE(run.out.find("general.pin\tGeneral connection settings\tSecurity: PIN code\tpin\t"
                           "up to 8 digits\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("connection.8.number\tConnection 8\t"), std::string::npos);

    // Any argument at all is refused, and stderr must be exactly the one usage line.
    const Outcome extra = Execute(RunFieldsCommand, {kSample});
    EXPECT_EQ(extra.code, CliError);
    EXPECT_EQ(extra.out, "");
    EXPECT_EQ(extra.err, "usage: kvx3180-cli fields\n");
}

// The unknown command must be named on stderr, and the general usage, which includes the show
// line, must follow it.
TEST(FileCommandsTest, UnknownCommandPrintsUsage) {
    const std::string cli = test::BuiltProgram("kvx3180-cli");
    if (cli.empty()) GTEST_SKIP() << "kvx3180-cli not built";
    test::ChildOptions options;
    options.argv = {cli, "frobnicate"};
    const test::ChildRun run = test::RunChild(options);
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.code, CliError);
    EXPECT_NE(run.err.find("unknown command 'frobnicate'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kvx3180-cli show FILE"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kvx
