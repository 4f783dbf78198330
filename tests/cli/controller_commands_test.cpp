// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/controller_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../files/temp_folder.h"
#include "child_process.h"
#include "files/config_file.h"
#include "link/com_port.h"
#include "link/frame.h"
#include "model/codecs.h"
#include "model/defaults.h"
#include "model/describe.h"
#include "model/difference_list.h"
#include "model/fields.h"
#include "model/russian_text.h"
#include "sim/simulator.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// Fills every image from one running byte sequence, each next byte being the last times 73 plus
// 41, modulo 256. With seed 1, for example, text[0] is 114 and text[1] is (114*73+41)%256 = 171.
// The sequence carries on from one image to the next, so the images differ from each other, and
// different seeds give different configurations.
Images Pattern(std::uint8_t seed) {
    Images images;
    std::uint8_t v = seed;
    // Each of the text, phone and touch images is filled with 256 bytes through its data pointer.
    for (auto* image : {images.text.data(), images.phone.data(), images.touch.data()})
        for (int i = 0; i < 256; ++i) image[i] = v = static_cast<std::uint8_t>(v * 73 + 41);
    // The main image goes last and continues the sequence from where the touch image stopped.
    for (auto& b : images.main) b = v = static_cast<std::uint8_t>(v * 73 + 41);
    return images;
}

// Reads the whole file as raw bytes. The tests use it to show that an existing file kept its exact
// contents.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a running simulator at the slave end of a terminal, a temporary folder of its
// own, and two string streams that capture what a command prints.
class ControllerCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These are ASSERTs, so a missing folder or a simulator that did not start stops the test
        // before any command runs.
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
        ASSERT_TRUE(sim_.Start()) << sim_.Error();
        // Backups go to the test's own folder, never to the user's.
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    // This is where the tests expect the CLI to keep backups, under the XDG_DATA_HOME that SetUp
    // points into the test's folder.
    fs::path Backups() const { return dir_ / "data" / "kvx3180" / "backups"; }
    // Lists whatever is in the backups folder. The error_code form turns a missing folder into an
    // empty list instead of an exception.
    std::vector<fs::path> BackupFiles() const {
        std::vector<fs::path> files;
        std::error_code ignored;
        // Only the constructor's error is checked, so a folder that cannot be opened also ends the
        // loop at once.
        for (fs::directory_iterator it(Backups(), ignored), end; !ignored && it != end; ++it)
            files.push_back(it->path());
        return files;
    }
    // Stops the simulator after every test, including those whose SetUp assertions failed after it
    // started.
    void TearDown() override { sim_.Stop(); }

    using Command = int (*)(const CliArgs&, std::ostream&, std::ostream&);
    // Empties both streams first, so each call's output is checked on its own and not mixed with
    // earlier calls in the same test.
    int Run(Command command, CliArgs args) {
        out_.str("");
        err_.str("");
        return command(args, out_, err_);
    }
    // Adds --port and the simulator's terminal path after the given arguments, so the port always
    // comes last.
    CliArgs WithPort(std::vector<std::string> args) {
        args.push_back("--port");
        args.push_back(sim_.SlavePath());
        return args;
    }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    // The built kvx3180-cli in a fresh process, as an ordinary user under root.
    static test::ChildRun RunAsOrdinaryUser(std::vector<std::string> args) {
        // The child is given the built program's path followed by the arguments, with the
        // ordinary-user option set. Its exit code and output come back in the ChildRun.
        test::ChildOptions options;
        options.argv = {test::BuiltProgram("kvx3180-cli")};
        options.argv.insert(options.argv.end(), args.begin(), args.end());
        options.asOrdinaryUser = true;
        return test::RunChild(options);
    }
    // Counts the requests with the given command code among all the requests the simulator has
    // seen so far.
    std::size_t RequestsOf(int command) const {
        std::size_t n = 0;
        for (const SimRequest& r : sim_.Requests()) n += r.command == command ? 1 : 0;
        return n;
    }

    // The simulator holds the controller's images and records every request, and it can inject
    // faults.
    Simulator sim_;
    // folder_ must be declared before dir_, because members are initialised in declaration order
    // and dir_ is taken from folder_.path().
    test::TempFolder folder_{"kvx-cli"};
    const fs::path dir_ = folder_.path();
    // These capture the command's out and err. Run clears them before each call.
    std::ostringstream out_;
    std::ostringstream err_;
};

// Programming prints one result line on out, while the progress lines ("Identification...",
// blocks) go to err.
TEST_F(ControllerCommandTest, ProgramWritesTheFileIntoTheController) {
    Images file = Pattern(1);
    // Byte 138 is set in the file but cleared again before the comparison at the end. The test
    // expects that byte to end up as zero in the controller whatever the file holds.
    file.main[138] = 0x33;
    ASSERT_TRUE(WriteConfigFile(File("a.cnt"), file).ok());

    EXPECT_EQ(Run(RunProgramCommand, WithPort({File("a.cnt")})), CliSuccess) << err_.str();
    EXPECT_EQ(out_.str(), "Programming completed successfully\n");
    EXPECT_NE(err_.str().find("Identification...\nProgramming [block 1] ...\n"), std::string::npos)
        << err_.str();
    file.main[138] = 0;
    // Everything else in the file must now be in the simulator's images.
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), file));
}

// After a successful read, the saved file must read back equal to what the simulator held.
TEST_F(ControllerCommandTest, ReadWritesTheFileAfterAWholeRead) {
    const Images controller = Pattern(2);
    sim_.LoadImages(controller);
    EXPECT_EQ(Run(RunReadCommand, WithPort({File("r.cnt")})), CliSuccess) << err_.str();
    EXPECT_EQ(out_.str(), "Configuration read\n");
    Images read = FreshImages();
    ASSERT_TRUE(ReadConfigFile(File("r.cnt"), read).ok());
    EXPECT_TRUE(CompareImages(read, controller));
}

// The same failing read is tried twice: once with a file name that does not exist yet, and once
// with a file that already holds text.
TEST_F(ControllerCommandTest, FailedReadWritesNothing) {
    sim_.LoadImages(Pattern(3));
    const std::string old = "not touched";
    { std::ofstream(File("old.cnt")) << old; }
    for (const char* name : {"new.cnt", "old.cnt"}) {
        // The fault is injected again before each run, so each of the two reads meets a bad
        // checksum.
        sim_.InjectFault(CmdReadExt, SimFault::BadChecksum);
        EXPECT_EQ(Run(RunReadCommand, WithPort({File(name)})), CliError) << name;
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find("Data transfer error\n"), std::string::npos) << err_.str();
    }
    // A failed read must neither create the new file nor change the old one's contents.
    EXPECT_FALSE(fs::exists(File("new.cnt")));
    EXPECT_EQ(ReadAll(File("old.cnt")), old);
}

// Describes one compare scenario, named by name: how the file's copy is changed, the exit code
// expected, the first line printed, and an optional piece of the listing.
struct CompareCase {
    const char* name;
    std::function<void(Images&)> change;  // applied to the file's copy of the controller
    int exit;
    std::string firstLine;
    std::string listed;  // must appear among the differing fields ("" for none listed)
};

// Google Test calls this to show the parameter in messages. Only the name is printed, since a
// std::function has no readable form.
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareCommandTest : public ControllerCommandTest,
                           public ::testing::WithParamInterface<CompareCase> {};

// The file starts as an exact copy of the controller's images, and c.change then alters only the
// file's side.
TEST_P(CompareCommandTest, ReportsTheResultAndTheFieldsThatDiffer) {
    const CompareCase& c = GetParam();
    // A configuration the pages can show, so that a changed field is listed by its value.
    const Images controller = StandardImages();
    sim_.LoadImages(controller);
    Images file = controller;
    c.change(file);
    ASSERT_TRUE(WriteConfigFile(File("c.cnt"), file).ok());

    EXPECT_EQ(Run(RunCompareCommand, WithPort({File("c.cnt")})), c.exit) << err_.str();
    const std::string out = out_.str();
    // Takes the first line with its newline. If no newline was printed, find gives npos, npos+1
    // wraps to 0, and the empty result fails against firstLine plus newline.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.firstLine + "\n");
    // When nothing must be listed, the output must be the first line alone, with no field listing
    // after it.
    if (c.listed.empty()) {
        EXPECT_EQ(out, c.firstLine + "\n");
    } else {
        EXPECT_NE(out.find(c.listed), std::string::npos) << out;
    }
    // Comparing only reads from the controller, so its images must be left exactly as loaded.
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), controller)) << "compare never writes";
}

// OnlyByte138 expects a match even though byte 138 differs. PhoneNumber expects CliDifferent and
// the new number shown after an arrow. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, CompareCommandTest,
    ::testing::Values(CompareCase{"Equal", [](Images&) {}, CliSuccess,
                                  "The controller's configuration matches the current one", ""},
                      CompareCase{"OnlyByte138", [](Images& i) { i.main[138] ^= 0xFF; }, CliSuccess,
                                  "The controller's configuration matches the current one", ""},
                      CompareCase{"PhoneNumber",
                                  [](Images& i) { EncodePhoneNumber(i.phone, 2, "+79001234567"); },
                                  CliDifferent,
                                  "The controller's configuration differs from the current one",
                                  "-> \"+79001234567\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line the simulator answers with, whether it ends it with lfCr, and the exit code and printed
// text expected.
struct ImeiCase {
    const char* name;
    std::string imei;
    bool lfCr;
    int exit;
    std::string shown;  // on out for a success
};

// Prints only the name, so that control bytes in the imei field never reach the test log.
void PrintTo(const ImeiCase& c, std::ostream* os) {
    *os << c.name;
}

class ImeiCommandTest : public ControllerCommandTest,
                        public ::testing::WithParamInterface<ImeiCase> {};

TEST_P(ImeiCommandTest, PrintsTheControllersLine) {
    const ImeiCase& c = GetParam();
    // The simulator is told which line to send and in which line-end order.
    sim_.SetImei(c.imei, c.lfCr);
    EXPECT_EQ(Run(RunImeiCommand, WithPort({})), c.exit);
    // On success out holds the line plus one newline. Otherwise out is empty and err says the
    // controller was not found on the port.
    if (c.exit == CliSuccess) {
        EXPECT_EQ(out_.str(), c.shown + "\n");
    } else {
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find("Controller not found on " + sim_.SlavePath() + "\n"),
                  std::string::npos);
    }
}

// In ControlCharacters, each of the three control bytes in the line is printed as '?' and the
// printable bytes are kept as they are. LfCr expects the job to fail.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImeiCommandTest,
    ::testing::Values(ImeiCase{"CrLf", "IMEI 353012345678901", false, CliSuccess,
                               "IMEI 353012345678901"},
                      ImeiCase{"LfCr", "IMEI 353012345678901", true, CliError, ""},
                      // What the controller sends never drives the terminal.
                      ImeiCase{"ControlCharacters", "\x1B]0;x\x07\x1B[2J3530123456", false,
                               CliSuccess, "?]0;x??[2J3530123456"}),
    [](const auto& info) { return std::string(info.param.name); });

// With --trace, every frame is written on err with a timestamp and direction. The PIN put in the
// file must never appear there.
TEST_F(ControllerCommandTest, TraceShowsEveryFrameWithThePinMasked) {
    Images file = Pattern(1);
    EncodePin(file.main, "43214321");
    ASSERT_TRUE(WriteConfigFile(File("a.cnt"), file).ok());
    ASSERT_EQ(Run(RunProgramCommand, WithPort({File("a.cnt"), "--trace"})), CliSuccess)
        << err_.str();

    std::vector<std::string> frames;
    std::istringstream lines(err_.str());
    // A trace line is a date and time with milliseconds, then the direction, then the frame's
    // text. Only the direction and the text are kept, joined by a space.
    const std::regex traced(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (PC->KVX|KVX->PC) (.*))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, traced)) frames.push_back(m[1].str() + " " + m[2].str());
    }
    // Every request the controller saw was traced, and the end of programming after them.
    ASSERT_FALSE(frames.empty());
    // The text of the first and last requests is fixed, which ties the trace's start and end to
    // the job's first and last steps.
    EXPECT_EQ(frames.front(), "PC->KVX 21DF");
    EXPECT_EQ(frames.back(), "PC->KVX 36CA");
    // The lines sent from PC to controller are counted, so they can be matched one for one with
    // the requests the simulator recorded.
    const auto sent = std::count_if(frames.begin(), frames.end(), [](const std::string& f) {
        return f.rfind("PC->KVX", 0) == 0;
    });
    // The last one, the end of programming, may still be on its way to the simulator.
    EXPECT_TRUE(sim_.WaitForRequests(static_cast<std::size_t>(sent), std::chrono::seconds(2)));
    // Only after waiting can the counts be compared. Equal counts mean no request went untraced
    // and no traced request was left unsent.
    EXPECT_EQ(static_cast<std::size_t>(sent), sim_.Requests().size());
    // The piece of 14 bytes from address 98 holds the SMS password's last 7 bytes and the PIN
    // (105..108), in the request and in the read-back reply.
    const std::string all = err_.str();
    // Neither the request nor any reply may show the PIN's digits anywhere in err.
    EXPECT_EQ(all.find("43214321"), std::string::npos);
    // Finds the request for the piece described above by the fixed prefix of its text.
    const auto piece = std::find_if(frames.begin(), frames.end(), [](const std::string& f) {
        return f.rfind("PC->KVX 1162000E", 0) == 0;
    });
    ASSERT_NE(piece, frames.end());
    // After the 16-character prefix come 22 stars (11 bytes: 7 password bytes plus the 4 PIN
    // bytes), then the six characters found at offset 38 of the frame, then two stars.
    EXPECT_EQ(piece->substr(std::string("PC->KVX 1162000E").size()),
              std::string(2 * 11, '*') + piece->substr(16 + 22, 6) + "**");
}

// short.cnt holds only a header line. Every case (missing port or file, a bad file, extra or
// unknown arguments) must fail before the controller is contacted.
TEST_F(ControllerCommandTest, BadArgumentsAndFilesSendNothing) {
    { std::ofstream(File("short.cnt")) << "[GSMControllerConfiguration_v02.06]"; }
    const std::vector<std::pair<Command, CliArgs>> cases = {
        {RunProgramCommand, {}},
        {RunProgramCommand, {File("short.cnt")}},
        {RunProgramCommand, WithPort({})},
        {RunProgramCommand, WithPort({File("short.cnt")})},
        {RunProgramCommand, WithPort({File("missing.cnt")})},
        {RunCompareCommand, WithPort({File("short.cnt")})},
        {RunReadCommand, WithPort({File("a.cnt"), File("b.cnt")})},
        {RunImeiCommand, {"--port"}},
        {RunImeiCommand, WithPort({"--bogus"})},
        {RunPortsCommand, {"extra"}},
    };
    for (const auto& [command, args] : cases) {
        std::string shown;
        // Joins the case's arguments with spaces so a failure message says which case it was.
        for (const auto& a : args) shown += a + ' ';
        EXPECT_EQ(Run(command, args), CliError) << shown;
        EXPECT_FALSE(err_.str().empty()) << shown;
        EXPECT_EQ(out_.str(), "") << shown;
    }
    // Checked once after all cases: no case may have sent even one request.
    EXPECT_TRUE(sim_.Requests().empty());
}

// A port that cannot be opened: the job's own words, then why, on one line and nothing else.
TEST_F(ControllerCommandTest, PortThatCannotBeOpenedSaysWhy) {
    { std::ofstream(File("plain")) << "not a tty"; }
    // The test keeps the simulator's terminal open itself, so the CLI's own open of it meets a
    // busy port.
    ComPort holder(sim_.SlavePath());
    holder.Open();
    // Each case puts a different reason in parentheses after the same opening words.
    const struct {
        const char* name;
        std::string port;
        std::string reason;
    } cases[] = {
        {"Missing", File("no-such-tty"), "no such device"},
        {"Busy", sim_.SlavePath(), "used by another program"},
        {"NotATerminal", File("plain"), "not a serial port"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(RunImeiCommand, {"--port", c.port}), CliError) << c.name;
        // err must be exactly that one line, with no usage text or progress before or after it.
        EXPECT_EQ(err_.str(), "The serial port given was not found (" + c.reason + ")\n") << c.name;
        EXPECT_EQ(out_.str(), "") << c.name;
    }
    // Releasing the port before the final check leaves the simulator's terminal free again.
    holder.Close();
    EXPECT_TRUE(sim_.Requests().empty());
}

// With no permission bits on the terminal, the ordinary user the built program runs as cannot open
// it.
TEST_F(ControllerCommandTest, PortTheUserMayNotOpenSaysWhichGroupToJoin) {
    // Root's child becomes nobody; an ordinary user's own terminal is closed to it by its mode.
    fs::permissions(sim_.SlavePath(), fs::perms::none);
    // The real program runs in its own process, so the permission check happens as that user and
    // not as root.
    const test::ChildRun run = RunAsOrdinaryUser({"imei", "--port", sim_.SlavePath()});
    // An empty failure means the child really ran, so code and err come from the program itself.
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.code, CliError);
    EXPECT_EQ(run.err,
              "The serial port given was not found (no permission: join dialout, sudo usermod -aG "
              "dialout "
              "$USER, log in again)\n");
}

// A name with a slash is a path, relative ones too.
TEST_F(ControllerCommandTest, RelativePortPathIsAPath) {
    // The link lets a relative name starting with "./" lead to the simulator's terminal.
    fs::create_symlink(sim_.SlavePath(), dir_ / "port1");
    const fs::path before = fs::current_path();
    // The working directory changes only around the call and is put back at once, so it cannot
    // leak into other tests even if a check fails.
    fs::current_path(dir_);
    const int code = Run(RunImeiCommand, {"--port", "./port1"});
    fs::current_path(before);
    EXPECT_EQ(code, CliSuccess) << err_.str();
    // Exactly one identify request proves the relative path reached the real port.
    EXPECT_EQ(RequestsOf(CmdIdentify), 1u);
}

// A controller that does not keep what was programmed: a failed job (2), told on err.
TEST_F(ControllerCommandTest, ProgramWhoseReadBackDiffersIsAnError) {
    // Programming reads each block back after writing it.
    ASSERT_TRUE(WriteConfigFile(File("a.cnt"), Pattern(4)).ok());
    sim_.InjectFault(CmdRead, SimFault::WrongEcho, 1, 6);  // a data byte of the first read-back
    // A read-back that does not match what was written ends in CliError with nothing on out.
    EXPECT_EQ(Run(RunProgramCommand, WithPort({File("a.cnt")})), CliError);
    EXPECT_EQ(out_.str(), "");
    // The error line must be the last thing written on err.
    EXPECT_TRUE(err_.str().ends_with("Error in the controller's configuration\n")) << err_.str();
}

// read FILE refuses a FILE it could not save before it talks to the controller.
TEST_F(ControllerCommandTest, ReadRefusesAnUnwritableFileFirst) {
    // folder.cnt is a folder, so a read into that name must be refused.
    fs::create_directories(dir_ / "folder.cnt");
    const struct {
        const char* name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"NoFolder", File("none/r.cnt"), "no such folder: " + File("none")},
        {"NotAFolder", File("plain/r.cnt"), "not a folder: " + File("plain")},
        {"AFolder", File("folder.cnt"), "is a folder"},
    };
    { std::ofstream(File("plain")) << "x"; }
    // Each case fails with the command, the file and the reason on one line, and nothing goes to
    // out.
    for (const auto& c : cases) {
        EXPECT_EQ(Run(RunReadCommand, WithPort({c.file})), CliError) << c.name;
        EXPECT_EQ(err_.str(),
                  "kvx3180-cli read: " + c.file + ": Cannot save the file: " + c.reason + "\n")
            << c.name;
        EXPECT_EQ(out_.str(), "") << c.name;
    }
    // A folder the user may not write in, and a file the user may not write.
    fs::create_directories(dir_ / "locked");
    // Others may read and enter the test folder but not write in it, so the ordinary user can
    // reach locked and open.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // locked gets the same mode, so the ordinary user can look in it but cannot create r.cnt
    // there.
    fs::permissions(dir_ / "locked",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(dir_ / "open");
    // open is writable by everyone, so here only the file's own mode stops the write.
    fs::permissions(dir_ / "open", fs::perms::all);
    { std::ofstream(File("open/mine.cnt")) << "x"; }
    // mine.cnt becomes read-only for everyone, so saving over it gives the shorter "no
    // permission".
    fs::permissions(File("open/mine.cnt"), fs::perms::owner_read | fs::perms::others_read);
    const struct {
        std::string file;
        std::string reason;
    } locked[] = {
        {File("locked/r.cnt"), "no permission to write in the folder " + File("locked")},
        {File("open/mine.cnt"), "no permission"},
    };
    for (const auto& c : locked) {
        // These cases need the built program as an ordinary user, since file modes do not limit
        // root.
        const test::ChildRun run = RunAsOrdinaryUser({"read", c.file, "--port", sim_.SlavePath()});
        ASSERT_EQ(run.failure, "") << c.file;
        EXPECT_EQ(run.code, CliError) << c.file;
        EXPECT_EQ(run.err,
                  "kvx3180-cli read: " + c.file + ": Cannot save the file: " + c.reason + "\n");
    }
    // None of the refusals, in-process or in a child, may have sent a request.
    EXPECT_TRUE(sim_.Requests().empty());
}

// The success of a read is told only once its file is on the disk: a file that cannot be saved
// after all (the folder went away, a full disk) gives the error alone.
TEST_F(ControllerCommandTest, ReadTellsSuccessOnlyAfterTheFileIsSaved) {
    // The read itself succeeds. Only the save after it fails, because its folder is gone by then.
    sim_.LoadImages(Pattern(5));
    fs::create_directories(dir_ / "out");
    // Delays the first extended read, giving the remover thread time to act while the read is
    // still going.
    sim_.InjectFault(CmdReadExt, SimFault::Delay, 1, 600);  // time to take the folder away
    // The folder is removed as soon as the simulator has seen its first request, so it exists when
    // the job starts and is gone when the file is saved.
    std::thread remover([this] {
        if (sim_.WaitForRequests(1, std::chrono::seconds(5))) fs::remove_all(dir_ / "out");
    });
    const int code = Run(RunReadCommand, WithPort({File("out/r.cnt")}));
    // Joined before any check, so the thread never outlives the test.
    remover.join();
    EXPECT_EQ(code, CliError);
    EXPECT_EQ(out_.str(), "");
    // The error ends without a reason in parentheses, and out stays empty: success is never
    // reported.
    EXPECT_TRUE(
        err_.str().ends_with("kvx3180-cli read: " + File("out/r.cnt") + ": Cannot save the file\n"))
        << err_.str();
}

// The command to run, its arguments, and the exact first line expected on err.
struct ArgumentCase {
    const char* name;
    int (*command)(const CliArgs&, std::ostream&, std::ostream&);
    CliArgs args;
    std::string problem;  // the first line on err
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class ArgumentErrorTest : public ControllerCommandTest,
                          public ::testing::WithParamInterface<ArgumentCase> {};

// Every argument error puts the problem on err's first line and the usage after it, and prints
// nothing on out.
TEST_P(ArgumentErrorTest, NamesTheProblemThenShowsTheUsage) {
    const ArgumentCase& c = GetParam();
    EXPECT_EQ(Run(c.command, c.args), CliError);
    const std::string err = err_.str();
    EXPECT_EQ(err.substr(0, err.find('\n')), c.problem) << err;
    // The leading newline requires the usage to start on a line of its own.
    EXPECT_NE(err.find("\nusage: kvx3180-cli "), std::string::npos) << err;
    EXPECT_EQ(out_.str(), "");
}

// "--port=" with an empty value counts the same as a missing value. Each case names the command in
// its message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentErrorTest,
    ::testing::Values(ArgumentCase{"PortWithoutValue",
                                   RunImeiCommand,
                                   {"--port"},
                                   "kvx3180-cli imei: --port needs a value (a port name)"},
                      ArgumentCase{"PortWithEmptyValue",
                                   RunImeiCommand,
                                   {"--port="},
                                   "kvx3180-cli imei: --port needs a value (a port name)"},
                      ArgumentCase{"PortValueMissingAfterFile",
                                   RunProgramCommand,
                                   {"a.cnt", "--port"},
                                   "kvx3180-cli program: --port needs a value (a port name)"},
                      ArgumentCase{
                          "NoPort",
                          RunReadCommand,
                          {"a.cnt"},
                          "kvx3180-cli read: the option --port P is missing (the serial port)"},
                      ArgumentCase{"NoFile",
                                   RunCompareCommand,
                                   {"--port", "ttyS0"},
                                   "kvx3180-cli compare: the FILE is missing"},
                      ArgumentCase{"Unknown",
                                   RunImeiCommand,
                                   {"--port", "ttyS0", "--bogus"},
                                   "kvx3180-cli imei: unexpected argument '--bogus'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes one field in the main image and one byte in the touch image, then expects both to be
// listed.
TEST_F(ControllerCommandTest, CompareListsEveryBlockThatDiffers) {
    // A field of the main image and a byte of the touch keys: both are listed, the touch keys of
    // the last block too, controller first.
    const Images controller = StandardImages();
    sim_.LoadImages(controller);
    Images file = controller;
    // The field shown as average time on page 17. Its caption and page title are expected in the
    // listing.
    const Field average = fields::kAverageTime.OnPage(17).field;
    // Flipping the lowest bit gives a value that must differ from the controller's.
    SetField(file, average, GetField(controller, average) ^ 1);
    file.touch[200] ^= 0x80;
    ASSERT_TRUE(WriteConfigFile(File("c.cnt"), file).ok());

    EXPECT_EQ(Run(RunCompareCommand, WithPort({File("c.cnt")})), CliDifferent) << err_.str();
    const std::string out = out_.str();
    // rfind with position 0 is a starts-with check: the output must begin with the result line,
    // the direction line and page 17's heading.
    EXPECT_EQ(out.rfind("The controller's configuration differs from the current one\ncontroller "
                        "-> file:\n[17] " +
                            PageTitle(17) + "\n",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find(TrRussian(average.caption)), std::string::npos) << out;
    EXPECT_NE(out.find("touch[200]"), std::string::npos) << out;
    // Every block is compared, so nothing may be reported as left out.
    EXPECT_EQ(out.find("not compared"), std::string::npos) << out;
}

// Each of read, compare and program --changed reads the controller and leaves exactly one more
// backup file, and says where on err.
TEST_F(ControllerCommandTest, JobsThatReadKeepABackupAndSayWhere) {
    Images controller = Pattern(4);
    sim_.LoadImages(controller);
    ASSERT_TRUE(WriteConfigFile(File("c.cnt"), controller).ok());
    const std::vector<std::pair<Command, CliArgs>> jobs = {
        {RunReadCommand, WithPort({File("r.cnt")})},
        {RunCompareCommand, WithPort({File("c.cnt")})},
        {RunProgramCommand, WithPort({File("c.cnt"), "--changed"})},
    };
    // Counts the backups expected so far, one per successful job.
    std::size_t expected = 0;
    for (const auto& [command, args] : jobs) {
        EXPECT_EQ(Run(command, args), CliSuccess) << err_.str();
        ++expected;
        const auto files = BackupFiles();
        ASSERT_EQ(files.size(), expected);
        EXPECT_NE(err_.str().find("kvx3180-cli: backup saved to " + Backups().string() + "/"),
                  std::string::npos)
            << err_.str();
        for (const fs::path& f : files) {
            // Each backup's name carries the version and IMEI text that the listing shows later.
            EXPECT_NE(f.filename().string().find("_G.04.06_353012345678901"), std::string::npos);
            Images saved = FreshImages();
            ASSERT_TRUE(ReadConfigFile(f, saved).ok());
            // Every backup, old and new, must hold exactly the controller's images.
            EXPECT_TRUE(CompareImages(saved, controller));
        }
        // Backups of one second get their own names: wait for the next second for the order.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }

    // The full program, the IMEI, --no-backup and a failed read keep none.
    struct None {
        Command command;
        CliArgs args;
        bool failRead;
    };
    // A full program, an imei, a read that fails, and read or compare with --no-backup must each
    // leave no backup and print no word "backup".
    const std::vector<None> none = {
        {RunProgramCommand, WithPort({File("c.cnt")}), false},
        {RunImeiCommand, WithPort({}), false},
        {RunReadCommand, WithPort({File("r2.cnt")}), true},
        {RunReadCommand, WithPort({File("r3.cnt"), "--no-backup"}), false},
        {RunCompareCommand, WithPort({File("c.cnt"), "--no-backup"}), false},
    };
    for (const auto& [command, args, failRead] : none) {
        // Only the failing read gets a bad checksum on its extended read.
        if (failRead) sim_.InjectFault(CmdReadExt, SimFault::BadChecksum);
        // The exit code is not checked here. Only the absence of any backup message matters.
        Run(command, args);
        EXPECT_EQ(err_.str().find("backup"), std::string::npos) << err_.str();
    }
    // The count of files is still the three from the first loop.
    EXPECT_EQ(BackupFiles().size(), expected);

    // Listing the backups prints one line per file, with version, IMEI and full path in columns.
    EXPECT_EQ(Run(RunBackupsCommand, {}), CliSuccess);
    std::istringstream lines(out_.str());
    std::string line;
    std::vector<std::string> listed;
    while (std::getline(lines, line)) listed.push_back(line);
    ASSERT_EQ(listed.size(), expected) << out_.str();
    for (const std::string& l : listed)
        EXPECT_NE(l.find("  G.04.06  353012345678901  " + Backups().string()), std::string::npos)
            << l;
    // Lines start with the time, so a newer backup sorts after an older one as text. listed[1] <
    // listed[0] therefore means newest first.
    EXPECT_LT(listed[1], listed[0]) << "newest first";
}

// A file at data/kvx3180 keeps the backups folder from being made.
TEST_F(ControllerCommandTest, ABackupThatCannotBeWrittenDoesNotFailTheRead) {
    sim_.LoadImages(Pattern(5));
    fs::create_directories(dir_ / "data");
    { std::ofstream(dir_ / "data" / "kvx3180") << "a file in the way"; }
    // The read still succeeds and saves its file. The backup failure is only reported on err.
    EXPECT_EQ(Run(RunReadCommand, WithPort({File("r.cnt")})), CliSuccess);
    EXPECT_EQ(out_.str(), "Configuration read\n");
    EXPECT_NE(err_.str().find("kvx3180-cli: backup not saved: "), std::string::npos) << err_.str();
    EXPECT_TRUE(fs::exists(File("r.cnt")));
}

// Writing only what changed must leave the controller as a full program of the same file would.
TEST_F(ControllerCommandTest, ProgramChangedLeavesWhatTheFullProgramWould) {
    Images controller = StandardImages();
    sim_.LoadImages(controller);
    Images file = controller;
    EncodePhoneNumber(file.phone, 2, "+79001234567");
    ASSERT_TRUE(WriteConfigFile(File("p.cnt"), file).ok());
    EXPECT_EQ(Run(RunProgramCommand, WithPort({File("p.cnt"), "--changed", "--no-backup"})),
              CliSuccess)
        << err_.str();
    // The result line with --changed also reports the number of bytes written.
    EXPECT_EQ(out_.str().rfind("Programming completed successfully, bytes written: ", 0), 0u)
        << out_.str();
    // Byte 138 comes back as zero here too, as after a full program.
    file.main[138] = 0;
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), file));
    EXPECT_TRUE(BackupFiles().empty());
}

// What program --changed is about to overwrite exists only in what it read: without its backup
// it writes nothing, unless --no-backup says that no backup is wanted.
TEST_F(ControllerCommandTest, ProgramChangedWritesNothingWithoutItsBackup) {
    // The file differs from the controller in one phone number, so --changed has something to
    // write.
    const Images controller = StandardImages();
    Images file = controller;
    EncodePhoneNumber(file.phone, 2, "+79001234567");
    ASSERT_TRUE(WriteConfigFile(File("p.cnt"), file).ok());
    fs::create_directories(dir_ / "data");
    { std::ofstream(dir_ / "data" / "kvx3180") << "a file in the way"; }
    // The same job runs twice against a blocked backups folder: first without --no-backup, then
    // with it.
    for (const bool noBackup : {false, true}) {
        // Each pass starts from the same controller and an empty request list, so the write count
        // below covers that pass alone.
        sim_.LoadImages(controller);
        sim_.ClearRequests();
        CliArgs args = WithPort({File("p.cnt"), "--changed"});
        if (noBackup) args.push_back("--no-backup");
        const int code = Run(RunProgramCommand, args);
        // With --no-backup the missing folder does not matter, and the controller ends up with the
        // file, except byte 138.
        if (noBackup) {
            EXPECT_EQ(code, CliSuccess) << err_.str();
            Images wanted = file;
            wanted.main[138] = 0;
            EXPECT_TRUE(CompareImages(sim_.ReadImages(), wanted));
            continue;
        }
        // Without --no-backup the job stops after reading: no write requests, the controller
        // unchanged, and err naming the folder and why.
        EXPECT_EQ(code, CliError);
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find("The backup was not saved: " + (dir_ / "data").string()),
                  std::string::npos)
            << err_.str();
        EXPECT_NE(err_.str().find("not a folder"), std::string::npos) << err_.str();
        EXPECT_EQ(RequestsOf(CmdWrite) + RequestsOf(CmdWriteExt), 0u);
        EXPECT_TRUE(CompareImages(sim_.ReadImages(), controller));
    }
}

// Each case blocks the backups listing in its own way and expects the matching reason on err.
TEST_F(ControllerCommandTest, BackupsOnAnUnusableFolderNamesTheProblem) {
    // HOME is saved so it can be restored after the case that unsets it.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* problem;
    };
    const fs::path data = dir_ / "data" / "kvx3180";
    // A file where the folder should be, a link to a missing path, and no HOME or XDG_DATA_HOME at
    // all.
    const std::vector<Case> cases = {
        {"a file", [&] { std::ofstream(Backups()) << "x"; }, "not a folder"},
        {"a dangling link", [&] { fs::create_symlink(dir_ / "gone", Backups()); },
         "which does not exist"},
        {"no home",
         [] {
             ::unsetenv("XDG_DATA_HOME");
             ::unsetenv("HOME");
         },
         "neither XDG_DATA_HOME nor HOME"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // The data folder is rebuilt before each case, so one case's arrangement never affects the
        // next.
        fs::remove_all(dir_ / "data", ignored);
        fs::create_directories(data);
        c.arrange();
        EXPECT_EQ(Run(RunBackupsCommand, {}), CliError) << c.name;
        EXPECT_EQ(out_.str(), "") << c.name;
        EXPECT_NE(err_.str().find(c.problem), std::string::npos) << c.name << ": " << err_.str();
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    // No backup made yet is no problem.
    std::error_code ignored;
    // With no data folder at all, the listing succeeds and prints nothing.
    fs::remove_all(dir_ / "data", ignored);
    EXPECT_EQ(Run(RunBackupsCommand, {}), CliSuccess) << err_.str();
    EXPECT_EQ(out_.str(), "");
}

TEST_F(ControllerCommandTest, BackupsListsStrangeNamesSafely) {
    fs::create_directories(Backups());
    // The name mixes control bytes and a two-byte sequence into an otherwise well-formed backup
    // name.
    const std::string hostile = "20261213-043012_G\x1B]0;owned\x07\xC2\x9B_35.cnt";
    { std::ofstream(Backups() / hostile) << "x"; }
    { std::ofstream(Backups() / "20261213-053012_G.04.06_3530.cnt") << "x"; }
    EXPECT_EQ(Run(RunBackupsCommand, {}), CliSuccess) << err_.str();
    const std::string listed = out_.str();
    // Every byte printed must be 0x20 or above, or a newline.
    for (const char c : listed) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\n') << "control byte " << int(u) << " in " << listed;
    }
    // The two-byte sequence in the name must not appear in the output in any form.
    EXPECT_EQ(listed.find("\xC2\x9B"), std::string::npos) << listed;
    // The time is still taken from the name, unreadable fields become "?", and the path is printed
    // with each control byte as '?'.
    EXPECT_NE(listed.find("2026-12-13 04:30:12  ?  ?  " + Backups().string() +
                          "/20261213-043012_G?]0;owned??_35.cnt\n"),
              std::string::npos)
        << listed;
    // A well-formed name next to it is still split into its time, version and IMEI columns.
    EXPECT_NE(listed.find("2026-12-13 05:30:12  G.04.06  3530  "), std::string::npos) << listed;
}

}  // namespace
}  // namespace kvx
