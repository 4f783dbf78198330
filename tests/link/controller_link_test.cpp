// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/controller_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "sim_link_fixture.h"

namespace kvx {
namespace {

// Start of the message for a missing controller; the tests append the port path to it, so only the
// port name differs between such failures.
const std::string kNotFound = "Контроллер не найден на ";
// Plain transfer failure message; some block cases below expect it with a suffix, such as "1" or
// an error code, appended.
const std::string kTransferError = "Ошибка передачи данных";

class ControllerLinkTest : public SimLinkTest {
  protected:
    // Base subobjects are constructed before derived members, so the fixture's port_ and reporter_
    // already exist when the link is built around them.
    ControllerLink link_{port_, reporter_};
};

// One Identify scenario: the change to apply to the simulator, whether Identify should succeed,
// the expected failure text, the version the reporter should hold afterwards and how many identify
// requests the simulator should see.
struct IdentifyCase {
    const char* name;
    std::function<void(Simulator&)> setUp;
    bool ok;
    std::string label;  // red result text; "NOT_FOUND" stands for the text with the port name
    std::string version;
    std::size_t requests;
};

// Lets gtest print a failing parameter by its case name instead of its raw contents.
void PrintTo(const IdentifyCase& c, std::ostream* os) {
    *os << c.name;
}

class IdentifyTest : public ControllerLinkTest,
                     public ::testing::WithParamInterface<IdentifyCase> {};

TEST_P(IdentifyTest, ChecksReplyAndVersion) {
    const IdentifyCase& c = GetParam();
    c.setUp(sim_);
    const Problem problem = link_.Identify();
    EXPECT_EQ(problem.ok(), c.ok);
    // The link shows no result: the job's caller does, once.
    EXPECT_TRUE(reporter_.Labels().empty());
    EXPECT_EQ(reporter_.Colour(), LabelColour::Default);
    // Failure text is checked only for failing cases; the "NOT_FOUND" marker expands to kNotFound
    // plus this fixture's port name, which is not known when the case table is built.
    if (!c.ok) {
        EXPECT_EQ(ProblemText(problem),
                  c.label == "NOT_FOUND" ? kNotFound + port_.Port() : c.label);
    }
    // The version is checked in every case: an unsupported version is still reported as received,
    // while a controller that is not found leaves a single blank.
    EXPECT_EQ(reporter_.Version(), c.version);
    // A reply of the right length is never asked for again.
    EXPECT_EQ(RequestsOf(CmdIdentify).size(), c.requests);
}

// The accepted replies have a leading blank, an upper-case G, version 04 or 02 ending in 06, and
// any state code. A changed last digit, a missing blank or a lower-case letter is refused. Only a
// short reply is asked for again (two requests); a bad checksum or a wrong echo fails on the first
// request.
INSTANTIATE_TEST_SUITE_P(
    Replies, IdentifyTest,
    ::testing::Values(
        IdentifyCase{"Version4", [](Simulator&) {}, true, "", " G.04.06", 1},
        IdentifyCase{"Version2", [](Simulator& s) { s.SetVersion(" G.02.06"); }, true, "",
                     " G.02.06", 1},
        IdentifyCase{"AnyStateCode", [](Simulator& s) { s.SetState(0xA5); }, true, "", " G.04.06",
                     1},
        IdentifyCase{"ShortThenGood",
                     [](Simulator& s) { s.InjectFault(CmdIdentify, SimFault::ShortReply, 1, 1); },
                     true, "", " G.04.06", 2},
        IdentifyCase{"BadChecksum",
                     [](Simulator& s) { s.InjectFault(CmdIdentify, SimFault::BadChecksum); }, false,
                     "NOT_FOUND", " ", 1},
        IdentifyCase{"WrongEcho",
                     [](Simulator& s) { s.InjectFault(CmdIdentify, SimFault::WrongEcho, 1, 0); },
                     false, "NOT_FOUND", " ", 1},
        IdentifyCase{"OtherDigit", [](Simulator& s) { s.SetVersion(" G.04.07"); }, false,
                     "Контроллер версии  G.04.07 не поддерживается", " G.04.07", 1},
        IdentifyCase{"NoLeadingBlank", [](Simulator& s) { s.SetVersion("G.04.06"); }, false,
                     "Контроллер версии G.04.06 не поддерживается", "G.04.06", 1},
        IdentifyCase{"LowerCase", [](Simulator& s) { s.SetVersion(" g.04.06"); }, false,
                     "Контроллер версии  g.04.06 не поддерживается", " g.04.06", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits out the time limits three times over: worth having once.
TEST_F(ControllerLinkTest, NoControllerAfterThreeAttempts) {
    // All three identify attempts go unanswered, so Identify has to wait out each time limit
    // before it gives up.
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 3);
    const auto start = std::chrono::steady_clock::now();
    const Problem problem = link_.Identify();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ProblemText(problem), kNotFound + port_.Port());
    EXPECT_EQ(reporter_.Version(), " ");
    EXPECT_EQ(RequestsOf(CmdIdentify).size(), 3u);
    // Each attempt is expected to wait about 415 ms. Over the three attempts the bounds allow 30
    // ms early and 600 ms late, so 1245 ms must land between 1215 ms and 1845 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(3 * 415 - 30));
    EXPECT_LT(elapsed, std::chrono::milliseconds(3 * 415 + 600));
}

// A device that answers every line with the same text: replies the simulator never sends.
class ScriptedDevice {
  public:
    explicit ScriptedDevice(std::string reply) : reply_(std::move(reply)) {
        // A pseudo-terminal master stands in for the device; its slave path, stored in path_, is
        // what the ComPort opens.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        // On any setup failure the constructor returns early with path_ empty and no thread
        // started, which the test catches by asserting that the path is not empty.
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        termios t{};
        tcgetattr(master_, &t);
        // Raw mode stops the terminal from translating or echoing the carriage returns and line
        // feeds that the test depends on.
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
        path_ = ptsname(master_);
        // The thread starts last, once master_ and path_ are set, because Serve reads master_.
        thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
    }
    ~ScriptedDevice() {
        // The thread is stopped and joined before the descriptor is closed, so Serve never polls
        // or writes a closed descriptor.
        thread_.request_stop();
        if (thread_.joinable()) thread_.join();
        if (master_ >= 0) close(master_);
    }
    const std::string& Path() const { return path_; }
    // Number of carriage returns received, that is, how many requests the link sent.
    int Lines() const { return lines_.load(); }

  private:
    void Serve(std::stop_token stop) {
        char c;
        while (!stop.stop_requested()) {
            pollfd p{master_, POLLIN, 0};
            // The 20 ms poll timeout bounds how long a stop request can go unnoticed; a timeout or
            // an event without input just loops again.
            if (poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) continue;
            if (read(master_, &c, 1) != 1) continue;
            // Only a carriage return ends a request; every other character is read and dropped, so
            // each request gets exactly one reply.
            if (c != '\r') continue;
            ++lines_;
            // A failed write ends the thread; the destructor still joins it.
            if (write(master_, reply_.data(), reply_.size()) < 0) return;
        }
    }

    std::string reply_;
    int master_ = -1;
    std::string path_;
    // Atomic because Serve increments it on its own thread while the test reads it through
    // Lines().
    std::atomic<int> lines_{0};
    std::jthread thread_;
};

TEST(IdentifyReply, WholeLengthWithoutCarriageReturnFailsAtOnce) {
    // The right reply but a line feed in place of the carriage return.
    std::string reply = BuildFrame({0x21, 0x04, ' ', 'G', '.', '0', '4', '.', '0', '6'});
    // Ten bytes plus one checksum byte give 22 hex digits, and the carriage return makes 23, the
    // full reply length.
    ASSERT_EQ(reply.size(), 23u);
    // Swapping the carriage return keeps the length right but breaks the line ending, which must
    // fail with the not-found text rather than cause a second request.
    reply.back() = '\n';
    ScriptedDevice device(reply);
    ASSERT_FALSE(device.Path().empty());
    ComPort port(device.Path());
    port.Open();
    RecordingReporter reporter;
    ControllerLink link(port, reporter);
    EXPECT_EQ(ProblemText(link.Identify()), "Контроллер не найден на " + device.Path());
    EXPECT_EQ(device.Lines(), 1) << "a reply of full length is not asked for again";
}

enum class Routine { Write, Read, WriteExt, ReadExt };

// One failing transfer: the routine, the simulator fault with its count and parameter, the
// expected failure text and the expected number of requests for that routine's command.
struct BlockFaultCase {
    const char* name;
    Routine routine;
    SimFault fault;
    int count;
    int param;
    std::string message;
    std::size_t requests;
};

void PrintTo(const BlockFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockFaultTest : public ControllerLinkTest,
                       public ::testing::WithParamInterface<BlockFaultCase> {
  protected:
    // One piece of two bytes at the block's address.
    Problem Transfer(Routine routine) {
        switch (routine) {
            case Routine::Write:
                // The 16-bit routines use address 0x0100 and the extended ones the 24-bit address
                // 0x000200; both move the two bytes of data_.
                return link_.WriteBlock(0x0100, 2, data_);
            case Routine::Read:
                return link_.ReadBlock(0x0100, 2, data_);
            case Routine::WriteExt:
                return link_.WriteBlockExt(0x000200, 2, data_);
            case Routine::ReadExt:
                return link_.ReadBlockExt(0x000200, 2, data_);
        }
        // Reached only for a value outside the enumerators, and it gives a failure instead of
        // falling off the end.
        return {ProblemCode::Unexpected, 0, "no such routine"};
    }
    // Maps a routine to the simulator command it uses, so a fault can be injected on that command
    // and its requests counted.
    static int Command(Routine routine) {
        switch (routine) {
            case Routine::Write:
                return CmdWrite;
            case Routine::Read:
                return CmdRead;
            case Routine::WriteExt:
                return CmdWriteExt;
            case Routine::ReadExt:
                return CmdReadExt;
        }
        return 0;
    }
    // Two distinct, non-zero bytes to move.
    std::uint8_t data_[2] = {0x5A, 0xA5};
};

TEST_P(BlockFaultTest, FailsWithItsMessage) {
    const BlockFaultCase& c = GetParam();
    sim_.InjectFault(Command(c.routine), c.fault, c.count, c.param);
    EXPECT_EQ(ProblemText(Transfer(c.routine)), c.message);
    EXPECT_TRUE(reporter_.Labels().empty());
    EXPECT_EQ(RequestsOf(Command(c.routine)).size(), c.requests);
}

// Extended writes append ", код ошибки" and the status code, which is 0 for a bad echo. A short
// read that fails three times appends "1" to the plain message, and every other failure gives the
// plain message. In this table only short replies are retried, with three requests in all.
INSTANTIATE_TEST_SUITE_P(
    Replies, BlockFaultTest,
    ::testing::Values(BlockFaultCase{"WriteChecksum", Routine::Write, SimFault::BadChecksum, 1, 0,
                                     kTransferError, 1},
                      BlockFaultCase{"WriteEchoCode", Routine::Write, SimFault::WrongEcho, 1, 0,
                                     kTransferError, 1},
                      BlockFaultCase{"WriteEchoCount", Routine::Write, SimFault::WrongEcho, 1, 3,
                                     kTransferError, 1},
                      BlockFaultCase{"WriteStatus5", Routine::Write, SimFault::WriteStatus, 1, 5,
                                     kTransferError, 1},
                      BlockFaultCase{"ReadChecksum", Routine::Read, SimFault::BadChecksum, 1, 0,
                                     kTransferError, 1},
                      BlockFaultCase{"ReadEchoAddress", Routine::Read, SimFault::WrongEcho, 1, 2,
                                     kTransferError, 1},
                      BlockFaultCase{"ReadShortThreeTimes", Routine::Read, SimFault::ShortReply, 3,
                                     1, kTransferError + "1", 3},
                      BlockFaultCase{"WriteExtChecksum", Routine::WriteExt, SimFault::BadChecksum,
                                     1, 0, kTransferError, 1},
                      BlockFaultCase{"WriteExtEchoAddress", Routine::WriteExt, SimFault::WrongEcho,
                                     1, 3, kTransferError + ", код ошибки 0", 1},
                      BlockFaultCase{"WriteExtStatus5", Routine::WriteExt, SimFault::WriteStatus, 1,
                                     5, kTransferError + ", код ошибки 5", 1},
                      BlockFaultCase{"WriteExtStatus200", Routine::WriteExt, SimFault::WriteStatus,
                                     1, 200, kTransferError + ", код ошибки 200", 1},
                      BlockFaultCase{"ReadExtChecksum", Routine::ReadExt, SimFault::BadChecksum, 1,
                                     0, kTransferError, 1},
                      BlockFaultCase{"ReadExtEchoCount", Routine::ReadExt, SimFault::WrongEcho, 1,
                                     4, kTransferError, 1},
                      BlockFaultCase{"ReadExtShortThreeTimes", Routine::ReadExt,
                                     SimFault::ShortReply, 3, 1, kTransferError, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerLinkTest, ShortReplyIsAskedForAgainAndThenUsed) {
    sim_.PokeExt(0x000300, 0x42);
    // One short reply is injected, so the first request fails and the repeated one succeeds.
    sim_.InjectFault(CmdReadExt, SimFault::ShortReply, 1, 5);
    std::uint8_t byte = 0;
    ASSERT_TRUE(link_.ReadBlockExt(0x000300, 1, &byte).ok());
    EXPECT_EQ(byte, 0x42);
    EXPECT_TRUE(reporter_.Labels().empty());
    const auto requests = RequestsOf(CmdReadExt);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].data, requests[1].data) << "the same request goes out again";
}

TEST_F(ControllerLinkTest, BlockRoutinesMoveBytesAndDriveTheProgressBar) {
    std::uint8_t out[40];
    // 200 - i gives 40 distinct values from 200 down to 161, so a misplaced or missing byte shows
    // up.
    for (int i = 0; i < 40; ++i) out[i] = static_cast<std::uint8_t>(200 - i);
    ASSERT_TRUE(link_.WriteBlock(0x1234, 40, out).ok());
    EXPECT_EQ(reporter_.Maxima(), std::vector<int>{40});
    // Positions 0, 14, 28 and 40 against a maximum of 40 fit pieces of at most 14 bytes: 14 + 14 +
    // 12 = 40.
    EXPECT_EQ(reporter_.Positions(), (std::vector<int>{0, 14, 28, 40}));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(sim_.Peek(static_cast<std::uint16_t>(0x1234 + i)), out[i]);

    std::uint8_t in[40] = {};
    ASSERT_TRUE(link_.ReadBlock(0x1234, 40, in).ok());
    EXPECT_TRUE(std::equal(in, in + 40, out));

    // The extended address 0x00ABCD has the same low 16 bits as address 0xABCD in the 16-bit
    // space, which the last check relies on.
    ASSERT_TRUE(link_.WriteBlockExt(0x00ABCD, 40, out).ok());
    for (int i = 0; i < 40; ++i) ASSERT_EQ(sim_.PeekExt(0x00ABCD + i), out[i]);
    std::uint8_t inExt[40] = {};
    ASSERT_TRUE(link_.ReadBlockExt(0x00ABCD, 40, inExt).ok());
    EXPECT_TRUE(std::equal(inExt, inExt + 40, out));
    // 16-bit and 24-bit spaces are separate.
    EXPECT_NE(sim_.Peek(0xABCD), out[0]);
}

}  // namespace
}  // namespace kvx
