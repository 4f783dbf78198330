// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace kvx {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The PC's end of the line, opened with plain termios the way a serial port is.
class Line {
  public:
    // Opens the path non-blocking, so read never waits and poll in Receive does all the waiting.
    // It sets the line raw at 4800 baud with CLOCAL so modem lines are ignored, then flushes both
    // directions so nothing queued before the test can reach a later Receive. If open fails, fd_
    // stays -1 and the constructor returns early, so callers must check IsOpen before use.
    explicit Line(const std::string& path) {
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        cfsetspeed(&tio, B4800);
        tcsetattr(fd_, TCSANOW, &tio);
        tcflush(fd_, TCIOFLUSH);
    }
    // Only a descriptor that actually opened is closed, so a failed open is harmless to destroy.
    ~Line() {
        if (fd_ >= 0) close(fd_);
    }
    // Copying is deleted because two copies would close the same descriptor twice.
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // A short write fails the assertion, so each request reaches the simulator whole or the
    // failure is reported.
    void Send(const std::string& text) {
        ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Up to max characters, or what came before the timeout. gone is set when the device vanished.
    std::string Receive(std::size_t max, std::chrono::milliseconds timeout, bool* gone = nullptr) {
        // The deadline is fixed once, so the timeout covers the whole call and not each poll.
        std::string text;
        const auto deadline = SteadyClock::now() + timeout;
        while (text.size() < max) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - SteadyClock::now());
            // Recomputing the time left on each pass means a poll that times out or is interrupted
            // just loops back here and ends the call once the deadline has passed.
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            // 600 bytes holds the longest reply the tests read in one go, which is 521 characters
            // for a 255-byte read.
            char buffer[600];
            // Asks for no more than is still wanted, so with max 23 a read never takes characters
            // that belong to the next reply.
            const ssize_t n = read(fd_, buffer, std::min(sizeof buffer, max - text.size()));
            if (n > 0) {
                text.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (gone) *gone = true;
                break;
            }
        }
        return text;
    }

    // Sends the request, then collects up to replyLength characters. Asking for exactly the
    // expected length lets a correct reply return at once, instead of waiting out the timeout.
    std::string Exchange(const std::string& request, std::size_t replyLength,
                         std::chrono::milliseconds timeout = 1500ms) {
        Send(request);
        return Receive(replyLength, timeout);
    }

  private:
    int fd_ = -1;
};

// Gives each block its own byte pattern, so any read shows which block and offset it came from.
// For example main[0x10] is 0x10, text[1] is 0x81, phone[0xFF] is 0 and touch[2] is 0x58.
Images PatternImages() {
    Images images = FreshImages();
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        images.main[i] = static_cast<std::uint8_t>(i);
        images.text[i] = static_cast<std::uint8_t>(0x80 ^ i);
        images.phone[i] = static_cast<std::uint8_t>(255 - i);
        images.touch[i] = static_cast<std::uint8_t>(0x5A ^ i);
    }
    return images;
}

// Every test starts with a running simulator holding the pattern images and an open PC end of its
// line.
class SimulatorTest : public ::testing::Test {
  protected:
    void SetUp() override { StartWith(Simulator::Options{}); }

    // The old Line is reset first so the PC end is closed before the assignment on the next line
    // destroys the simulator it belongs to. The Line is opened only after Start, because SlavePath
    // comes from the running simulator.
    void StartWith(Simulator::Options options) {
        line_.reset();
        sim_ = std::make_unique<Simulator>(std::move(options));
        sim_->LoadImages(PatternImages());
        ASSERT_TRUE(sim_->Start()) << sim_->Error();
        line_ = std::make_unique<Line>(sim_->SlavePath());
        ASSERT_TRUE(line_->IsOpen());
    }

    // The simulator is declared before the line, so members are destroyed in reverse order and the
    // line closes before the simulator goes.
    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<Line> line_;
};

// ---- every request kind -----------------------------------------------------------------

struct RequestCase {
    const char* name;
    // The frame carries these bytes as upper-case hex, followed by a checksum and a carriage
    // return, as BuildFrame produces them.
    Bytes request;  // before the checksum
    Bytes reply;    // expected, before the checksum
};

// Gives each parameterised case a readable name in test output, instead of a byte dump.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestKinds : public SimulatorTest, public ::testing::WithParamInterface<RequestCase> {};

// State 5, level 200 on input 3 and the clock set here are the values that the Identify, Analog
// and ReadClock cases expect to see echoed back.
TEST_P(RequestKinds, AnswersWithEchoLengthAndChecksum) {
    sim_->SetState(5);
    sim_->SetLevel(3, 200);
    sim_->SetClock(SimClock{26, 12, 6, 18, 5});
    const RequestCase& c = GetParam();
    const std::string expected = BuildFrame(c.reply);
    const std::string got = line_->Exchange(BuildFrame(c.request), expected.size());
    EXPECT_EQ(got, expected);
    // A further 50 ms of silence shows that the reply was not followed by extra characters.
    EXPECT_EQ(line_->Receive(1, 50ms), "") << "nothing may follow the reply";
    const Bytes decoded = DecodeFrame(got);
    EXPECT_TRUE(ChecksumOk(decoded));
}

// Identify's eight version bytes follow the command code and the state byte.
const Bytes kVersion{' ', 'G', '.', '0', '4', '.', '0', '6'};

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Addresses are sent low byte first. ReadMain at 0x0010 gets 0x10..0x12, ReadPhone at 0x02FF gets
// 255-255 = 0, and ReadTouchExt at 0x000201 gets touch[1] and touch[2], which places the touch
// block at 0x000200 in the extended space. Write statuses are 0, and ReadClock is answered under
// the SetClock code 0x31.
INSTANTIATE_TEST_SUITE_P(
    Simulator, RequestKinds,
    ::testing::Values(
        RequestCase{"Identify", {0x21}, Join({0x21, 5}, kVersion)},
        RequestCase{"ReadMain", {0x01, 0x10, 0x00, 3}, {0x01, 0x10, 0x00, 3, 0x10, 0x11, 0x12}},
        RequestCase{"ReadText", {0x01, 0x00, 0x01, 2}, {0x01, 0x00, 0x01, 2, 0x80, 0x81}},
        RequestCase{"ReadPhone", {0x01, 0xFF, 0x02, 1}, {0x01, 0xFF, 0x02, 1, 0x00}},
        RequestCase{
            "ReadTouchExt", {0x02, 0x01, 0x02, 0x00, 2}, {0x02, 0x01, 0x02, 0x00, 2, 0x5B, 0x58}},
        RequestCase{"Write", {0x11, 0x00, 0x00, 2, 0x41, 0x42}, {0x11, 0x00, 0x00, 2, 0}},
        RequestCase{"WriteExt", {0x12, 0x00, 0x02, 0x00, 1, 0x00}, {0x12, 0x00, 0x02, 0x00, 1, 0}},
        RequestCase{"Register", {0x30}, {0x30}},
        RequestCase{"SetClock", {0x31, 27, 1, 2, 3, 4}, {0x31, 27, 1, 2, 3, 4}},
        RequestCase{"ReadClockAnswersWithSetCode", {0x32}, {0x31, 26, 12, 6, 18, 5}},
        RequestCase{"Analog", {0x34, 3}, {0x34, 3, 200}},
        RequestCase{"TouchKeyNoneWaiting", {0x35}, {0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each reply byte is two hex characters and the line ends with one carriage return. A 255-byte
// read returns command, two address bytes, count, 255 data bytes and checksum: (255 + 5) × 2 + 1 =
// 2 × 255 + 11. A write returns six bytes, giving 13 characters. Writes of 14 and extended writes
// of 13 data bytes are the largest accepted; one more is rejected in the malformed-request cases.
TEST_F(SimulatorTest, ReplyLengthsAreThoseTheProgramReads) {
    struct Case {
        std::string request;
        std::size_t length;
    };
    const Case cases[] = {
        {BuildFrame({0x21}), 23},
        {BuildFrame({0x01, 0x00, 0x00, 255}), 2 * 255 + 11},
        {BuildFrame({0x02, 0x00, 0x02, 0x00, 255}), 2 * 255 + 13},
        {BuildFrame({0x11, 0x00, 0x00, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), 13},
        {BuildFrame({0x12, 0x00, 0x02, 0x00, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), 15},
        {BuildFrame({0x30}), 5},
        {BuildFrame({0x32}), 15},
        {BuildFrame({0x34, 7}), 9},
        {BuildFrame({0x35}), 23},
        {"IMEI\r", 22},
    };
    for (const Case& c : cases) {
        const std::string got = line_->Exchange(c.request, c.length);
        EXPECT_EQ(got.size(), c.length) << c.request;
        EXPECT_EQ(line_->Receive(1, 30ms), "") << c.request;
        // The IMEI reply is not a hex frame, so only the frame checks are skipped for it.
        if (c.request != "IMEI\r") {
            EXPECT_EQ(got.back(), '\r') << c.request;
            EXPECT_TRUE(ChecksumOk(DecodeFrame(got))) << c.request;
            // The first hex pair of the reply echoes the request's command, except that ReadClock
            // (32) is answered as 31.
            EXPECT_EQ(got.substr(0, 2),
                      c.request.substr(0, 2) == "32" ? "31" : c.request.substr(0, 2));
        }
    }
}

// A short IMEI is padded with spaces to 20 characters, and a long one is cut to 20. Passing true
// to SetImei gives LF CR in place of CR LF, so both forms are 22 characters long.
TEST_F(SimulatorTest, ImeiLineEndsCrLfOrLfCrAsChosen) {
    sim_->SetImei("351234567890123");
    EXPECT_EQ(line_->Exchange("IMEI\r", 22), "351234567890123     \r\n");
    sim_->SetImei("12345678901234567890EXTRA", true);
    EXPECT_EQ(line_->Exchange("IMEI\r", 22), "12345678901234567890\n\r");
    EXPECT_EQ(line_->Receive(1, 50ms), "");
}

TEST_F(SimulatorTest, ALevelWaveSwingsWithinItsBandUntilAFixedLevelIsSet) {
    // The band is 100 to 200 even though the higher end is given first.
    sim_->SetLevelWave(5, 200, 100, std::chrono::seconds(1));  // the order of the ends is free
    std::set<int> seen;
    // 40 samples 25 ms apart, plus the time each exchange takes, span at least a second of the
    // wave.
    for (int i = 0; i < 40; ++i) {
        const Bytes reply = DecodeFrame(line_->Exchange(BuildFrame({CmdAnalog, 5}), 9));
        ASSERT_EQ(reply.size(), 4u);
        EXPECT_GE(reply[2], 98);  // the noise reaches two steps past the ends
        EXPECT_LE(reply[2], 202);
        seen.insert(reply[2]);
        std::this_thread::sleep_for(25ms);
    }
    // A second of swinging: far more than the noise alone.
    EXPECT_GE(*seen.rbegin() - *seen.begin(), 60);
    // A fixed level replaces the wave, so the very next read returns exactly 17 with no noise.
    sim_->SetLevel(5, 17);
    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame({CmdAnalog, 5}), 9))[2], 17);
}

// " G.02" has five bytes, so three zero bytes fill the eight-byte version field. The whole reply
// stays 11 bytes (23 characters), the same as for a full version.
TEST_F(SimulatorTest, ShortVersionIsPaddedWithZeroBytes) {
    sim_->SetVersion(" G.02");
    const Bytes reply = DecodeFrame(line_->Exchange(BuildFrame({0x21}), 23));
    ASSERT_EQ(reply.size(), 11u);
    EXPECT_EQ(Bytes(reply.begin() + 2, reply.begin() + 10),
              (Bytes{' ', 'G', '.', '0', '2', 0, 0, 0}));
}

// Waiting until the log holds one request ensures Finish has been handled before the
// identification is sent. Otherwise the two requests could race and the log check would be
// unreliable.
TEST_F(SimulatorTest, FinishIsLoggedAndNotAnswered) {
    line_->Send(BuildFrame({0x36}));
    ASSERT_TRUE(sim_->WaitForRequests(1, 1000ms));
    // Replies come in request order, so an identification right after shows any stray reply.
    EXPECT_EQ(line_->Exchange(BuildFrame({0x21}), 23).substr(0, 2), "21");
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].command, CmdFinish);
}

// ---- memory -------------------------------------------------------------------------------

TEST_F(SimulatorTest, WrittenBytesAreReadBackAndShowInTheImages) {
    // Fourteen bytes is the largest write, and 0x01F8 + 14 runs past the end of the text block at
    // 0x01FF into the phone block at 0x0200.
    const Bytes data{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xAA, 0xBB, 0xCC, 0xDD};
    Bytes write{0x11, 0xF8, 0x01, 14};  // last 8 bytes of the text block and 6 of the phone block
    write.insert(write.end(), data.begin(), data.end());
    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame(write), 13))[4], 0);
    // A 14-byte read returns 4 + 14 + 1 = 19 bytes, which is 39 characters. Dropping the first
    // four bytes and the checksum leaves just the data.
    const Bytes reply = DecodeFrame(line_->Exchange(BuildFrame({0x01, 0xF8, 0x01, 14}), 39));
    ASSERT_EQ(reply.size(), 19u);
    EXPECT_EQ(Bytes(reply.begin() + 4, reply.end() - 1), data);

    const Images images = sim_->ReadImages();
    EXPECT_EQ(images.text[0xF8], 9);
    EXPECT_EQ(images.text[0xFF], 2);
    EXPECT_EQ(images.phone[0x00], 1);
    EXPECT_EQ(images.phone[0x05], 0xDD);
    // phone[6] is the first byte past the write, so it must still hold its pattern value.
    EXPECT_EQ(images.phone[0x06], PatternImages().phone[0x06]);
}

// 0x69 is 105. Bytes 104 and 109 on either side keep the main pattern value equal to their index,
// which shows the write touched exactly four bytes.
TEST_F(SimulatorTest, PinWriteChangesMainImageBytes105To108) {
    const std::string reply =
        line_->Exchange(BuildFrame({0x11, 0x69, 0x00, 4, 0x12, 0x34, 0xFF, 0xFF}), 13);
    // The whole decoded reply is compared, including the checksum computed here, not just the
    // status byte.
    EXPECT_EQ(DecodeFrame(reply),
              (Bytes{0x11, 0x69, 0x00, 4, 0, FrameChecksum({0x11, 0x69, 0, 4, 0})}));
    const Images images = sim_->ReadImages();
    EXPECT_EQ(Bytes(images.main.begin() + 104, images.main.begin() + 110),
              (Bytes{104, 0x12, 0x34, 0xFF, 0xFF, 109}));
}

// An extended write at 0x000200 must leave 16-bit address 0x0200 (phone[0]) alone. A 16-bit write
// there must likewise leave the extended byte alone. Each side is then checked both with Peek and
// over the line.
TEST_F(SimulatorTest, ExtendedSpaceIsSeparateFromTheSixteenBitSpace) {
    EXPECT_EQ(
        DecodeFrame(line_->Exchange(BuildFrame({0x12, 0x00, 0x02, 0x00, 2, 0xDE, 0xAD}), 15))[5],
        0);
    EXPECT_EQ(sim_->PeekExt(0x000200), 0xDE);
    EXPECT_EQ(sim_->PeekExt(0x000201), 0xAD);
    EXPECT_EQ(sim_->Peek(0x0200), PatternImages().phone[0]);  // same number, other space
    EXPECT_EQ(sim_->Peek(0x0201), PatternImages().phone[1]);

    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame({0x11, 0x00, 0x02, 1, 0x77}), 13))[4], 0);
    EXPECT_EQ(sim_->PeekExt(0x000200), 0xDE);
    const Bytes ext = DecodeFrame(line_->Exchange(BuildFrame({0x02, 0x00, 0x02, 0x00, 1}), 15));
    EXPECT_EQ(ext[5], 0xDE);
}

// Each block is read as 255 bytes from offset 0 and then 1 byte at low address 0xFF, so the test
// takes every block to be 256 bytes long.
TEST_F(SimulatorTest, BlocksReadInTwoPiecesGiveTheLoadedImages) {
    const Images expected = PatternImages();
    Images got = FreshImages();
    struct Block {
        Bytes head;  // command and address of the first piece
        std::uint8_t* into;
    };
    const Block blocks[] = {{{0x01, 0x00, 0x00}, got.main.data()},
                            {{0x01, 0x00, 0x01}, got.text.data()},
                            {{0x01, 0x00, 0x02}, got.phone.data()},
                            {{0x02, 0x00, 0x02, 0x00}, got.touch.data()}};
    for (const Block& b : blocks) {
        const std::size_t head = b.head.size();
        Bytes first = b.head;
        first.push_back(255);
        Bytes second = b.head;
        // Only the low address byte changes to 0xFF, so the second piece stays in the same block
        // and the same address space.
        second[1] = 0xFF;
        second.push_back(1);
        // The reply holds head + 1 + 255 + 1 bytes. With head 3 that is 2 × 260 + 1 = 521
        // characters; the extended head of 4 adds two characters.
        const Bytes r1 = DecodeFrame(line_->Exchange(BuildFrame(first), 2 * 255 + 2 * head + 5));
        const Bytes r2 = DecodeFrame(line_->Exchange(BuildFrame(second), 2 * head + 7));
        ASSERT_EQ(r1.size(), 255 + head + 2);
        ASSERT_EQ(r2.size(), head + 3);
        // The data starts after the head and the count byte and stops before the checksum.
        std::copy(r1.begin() + static_cast<long>(head) + 1, r1.end() - 1, b.into);
        b.into[255] = r2[head + 1];
    }
    EXPECT_TRUE(CompareMainImages(got.main, expected.main));
    EXPECT_EQ(got.text, expected.text);
    EXPECT_EQ(got.phone, expected.phone);
    EXPECT_EQ(got.touch, expected.touch);
}

// ---- what gets no reply -------------------------------------------------------------------

TEST_F(SimulatorTest, MalformedOrUnknownRequestsGetNoReply) {
    // The uint8_t cast wraps a checksum of 0xFF to 0, so the appended byte is always wrong.
    auto withBadChecksum = [](Bytes b) {
        b.push_back(static_cast<std::uint8_t>(FrameChecksum(b) + 1));
        return EncodeFrame(b);
    };
    const std::string cases[] = {
        withBadChecksum({0x21}),
        "21df\r",  // lower case hex
        "21D\r",   // odd length
        "\r",      // empty line
        "imei\r",  // the IMEI line is upper case
        "IMEI \r",
        BuildFrame({0x99}),                       // unknown command
        BuildFrame({0x21, 0x00}),                 // extra byte
        BuildFrame({0x01, 0x00, 0x00, 0}),        // read of nothing
        BuildFrame({0x01, 0xFF, 0xFF, 2}),        // beyond the 16-bit space
        BuildFrame({0x02, 0x00, 0x00, 0x01, 1}),  // beyond the 24-bit window
        BuildFrame({0x11, 0x00, 0x00, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
        BuildFrame({0x11, 0x00, 0x00, 3, 1, 2}),  // fewer data bytes than n
        BuildFrame({0x12, 0x00, 0x02, 0x00, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
        BuildFrame({0x34, 8}),          // inputs are 0-7
        std::string(2000, '0') + "\r",  // overlong line
    };
    const Images before = sim_->ReadImages();
    // The log and rejected count are cleared per case. The checks below rely on ClearRequests also
    // zeroing Rejected, since the expected count is 1 every time.
    for (const std::string& request : cases) {
        sim_->ClearRequests();
        // Any reply to the bad request would come before the identification's.
        line_->Send(request);
        const std::string got = line_->Exchange(BuildFrame({0x21}), 23);
        EXPECT_EQ(line_->Receive(1, 30ms), "") << request;
        EXPECT_EQ(got.substr(0, 2), "21") << request;
        EXPECT_EQ(got.size(), 23u) << request;
        // One rejection (the bad request) and one logged request (the identification) per case
        // show the bad request was dropped and not logged.
        EXPECT_EQ(sim_->Rejected(), 1u) << request;
        EXPECT_EQ(sim_->Requests().size(), 1u) << request;
    }
    // Main and touch are compared; the rejected writes in the list all start at address 0.
    const Images after = sim_->ReadImages();
    EXPECT_EQ(after.main, before.main);
    EXPECT_EQ(after.touch, before.touch);
}

// ---- faults -------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    int command;
    SimFault kind;
    int param;
    // An empty request selects the IMEI line "IMEI\r", which is not a frame and cannot be built
    // with BuildFrame.
    Bytes request;       // empty: the IMEI line
    std::size_t length;  // of the normal reply
    // Checks the faulty reply against the normal one.
    void (*check)(const std::string& normal, const std::string& faulty);
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class Faults : public SimulatorTest, public ::testing::WithParamInterface<FaultCase> {};

// The fault is armed for two requests of one command. Each case checks that a different command
// passes untouched, that both faulty replies differ from the normal one in the way its check
// expects, and that the third request gets the normal reply again.
TEST_P(Faults, HitTheChosenCommandForCountRequestsOnly) {
    const FaultCase& c = GetParam();
    const std::string request = c.request.empty() ? "IMEI\r" : BuildFrame(c.request);
    const std::string normal = line_->Exchange(request, c.length, 700ms);
    ASSERT_EQ(normal.size(), c.length);
    // The count of 2 here matches the two faulty exchanges below; param's meaning depends on the
    // fault kind.
    sim_->InjectFault(c.command, c.kind, 2, c.param);
    // Another command passes untouched.
    const bool identify = c.command == CmdIdentify;
    // When Identify is the command under fault, an Analog request on input 0 is the bystander
    // instead. Asking for 30 characters, more than either reply holds, makes Receive wait the full
    // 300 ms, so any extra characters would be caught. With no SetState the identification carries
    // state 4.
    EXPECT_EQ(line_->Exchange(BuildFrame(identify ? Bytes{0x34, 0} : Bytes{0x21}), 30, 300ms),
              BuildFrame(identify ? Bytes{0x34, 0, 0} : Join({0x21, 4}, kVersion)));
    for (int i = 0; i < 2; ++i) c.check(normal, line_->Exchange(request, c.length, 400ms));
    // Used up; and nothing of a faulty reply is left over to spoil this one.
    EXPECT_EQ(line_->Exchange(request, c.length + 1, 400ms), normal);
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, Faults,
    ::testing::Values(
        FaultCase{"NoReply",
                  CmdIdentify,
                  SimFault::NoReply,
                  0,
                  {0x21},
                  23,
                  [](const std::string&, const std::string& faulty) { EXPECT_EQ(faulty, ""); }},
        FaultCase{"ShortReply",
                  CmdReadClock,
                  SimFault::ShortReply,
                  3,
                  {0x32},
                  15,
                  [](const std::string& normal, const std::string& faulty) {
                      // Param 3 removes the last three characters of the 15-character reply.
                      EXPECT_EQ(faulty, normal.substr(0, normal.size() - 3));
                  }},
        FaultCase{"ShortImei",
                  kImeiLine,
                  SimFault::ShortReply,
                  1,
                  {},
                  22,
                  [](const std::string& normal, const std::string& faulty) {
                      // Param 1 removes one character, leaving 21 of the 22.
                      EXPECT_EQ(faulty, normal.substr(0, 21));
                  }},
        FaultCase{"NoImei",
                  kImeiLine,
                  SimFault::NoReply,
                  0,
                  {},
                  22,
                  [](const std::string&, const std::string& faulty) { EXPECT_EQ(faulty, ""); }},
        FaultCase{"BadChecksum",
                  CmdRead,
                  SimFault::BadChecksum,
                  0,
                  {0x01, 0x00, 0x00, 4},
                  19,
                  [](const std::string& normal, const std::string& faulty) {
                      ASSERT_EQ(faulty.size(), normal.size());
                      // Only the last three characters (two checksum digits and the carriage
                      // return) may differ.
                      EXPECT_EQ(faulty.substr(0, faulty.size() - 3),
                                normal.substr(0, normal.size() - 3));
                      EXPECT_FALSE(ChecksumOk(DecodeFrame(faulty)));
                  }},
        FaultCase{"WrongEchoOfCount",
                  CmdReadExt,
                  SimFault::WrongEcho,
                  4,
                  {0x02, 0x00, 0x02, 0x00, 4},
                  21,
                  [](const std::string& normal, const std::string& faulty) {
                      // Param 4 picks byte 4 of the ReadExt reply, the count echo. The test
                      // expects only that byte to change, with the checksum recomputed so it stays
                      // valid.
                      const Bytes good = DecodeFrame(normal);
                      const Bytes bad = DecodeFrame(faulty);
                      ASSERT_EQ(bad.size(), good.size());
                      EXPECT_TRUE(ChecksumOk(bad));
                      EXPECT_NE(bad[4], good[4]);
                      EXPECT_EQ(Bytes(bad.begin(), bad.begin() + 4),
                                Bytes(good.begin(), good.begin() + 4));
                      EXPECT_EQ(Bytes(bad.begin() + 5, bad.end() - 1),
                                Bytes(good.begin() + 5, good.end() - 1));
                  }},
        FaultCase{"WrongEchoOfCode",
                  CmdTouchKey,
                  SimFault::WrongEcho,
                  0,
                  {0x35},
                  23,
                  [](const std::string&, const std::string& faulty) {
                      // Param 0 picks byte 0, the command code, while the length and a valid
                      // checksum stay the same.
                      const Bytes bad = DecodeFrame(faulty);
                      ASSERT_EQ(bad.size(), 11u);
                      EXPECT_TRUE(ChecksumOk(bad));
                      EXPECT_NE(bad[0], 0x35);
                  }},
        FaultCase{"WriteStatus",
                  CmdWriteExt,
                  SimFault::WriteStatus,
                  5,
                  {0x12, 0x10, 0x02, 0x00, 1, 0xEE},
                  15,
                  [](const std::string& normal, const std::string& faulty) {
                      // Param 5 becomes the status in byte 5 of the extended-write reply, and the
                      // echoed head before it is unchanged.
                      const Bytes good = DecodeFrame(normal);
                      const Bytes bad = DecodeFrame(faulty);
                      ASSERT_EQ(bad.size(), 7u);
                      EXPECT_TRUE(ChecksumOk(bad));
                      EXPECT_EQ(bad[5], 5);
                      EXPECT_EQ(Bytes(bad.begin(), bad.begin() + 5),
                                Bytes(good.begin(), good.begin() + 5));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Param 400 delays the reply by 400 ms. The 1000 ms ceiling allows for scheduling, and the 2000 ms
// timeout leaves room for both.
TEST_F(SimulatorTest, DelayedReplyStillArrivesAfterTheDelay) {
    sim_->InjectFault(CmdIdentify, SimFault::Delay, 1, 400);
    const auto start = SteadyClock::now();
    const std::string got = line_->Exchange(BuildFrame({0x21}), 23, 2000ms);
    const auto took = SteadyClock::now() - start;
    EXPECT_EQ(got.size(), 23u);
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 1000ms);
}

// A write refused with status 7 is still logged as a write, but text[0] at 0x0100 keeps its
// pattern value.
TEST_F(SimulatorTest, RefusedWriteLeavesMemoryUnchanged) {
    sim_->InjectFault(CmdWrite, SimFault::WriteStatus, 1, 7);
    const Bytes reply = DecodeFrame(line_->Exchange(BuildFrame({0x11, 0x00, 0x01, 1, 0x00}), 13));
    ASSERT_EQ(reply.size(), 6u);
    EXPECT_EQ(reply[4], 7);
    EXPECT_EQ(sim_->Peek(0x0100), PatternImages().text[0]);
    EXPECT_EQ(sim_->Requests().back().command, CmdWrite);
}

// ---- live state ---------------------------------------------------------------------------

TEST_F(SimulatorTest, PresentedKeyIsReportedOnce) {
    // The first touch-key query reports one key and its eight bytes. The second reports none, so a
    // presented key is handed out only once.
    sim_->PresentKey({0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71});
    EXPECT_EQ(line_->Exchange(BuildFrame({0x35}), 23),
              BuildFrame({0x35, 1, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}));
    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame({0x35}), 23))[1], 0);
}

TEST_F(SimulatorTest, RegisterShowsRegisteringThenRegistered) {
    // The default simulator is destroyed before StartWith builds one with a 200 ms register time.
    sim_.reset();
    Simulator::Options options;
    options.registerTime = 200ms;
    StartWith(options);
    sim_->SetState(5);
    // From state 5, registering shows state 3 right away and state 4 once 200 ms have passed; the
    // 250 ms sleep covers that.
    EXPECT_EQ(line_->Exchange(BuildFrame({0x30}), 5), "30D0\r");
    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame({0x21}), 23))[1], 3);
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame({0x21}), 23))[1], 4);
    EXPECT_EQ(sim_->State(), 4);

    // In state 6 the register request is still answered, but the state does not move.
    sim_->SetState(6);  // no SIM card: nothing to register with
    line_->Exchange(BuildFrame({0x30}), 5);
    EXPECT_EQ(DecodeFrame(line_->Exchange(BuildFrame({0x21}), 23))[1], 6);
}

// SimClock fields are year (two digits), month, day, hour and minute. Year 24 gets February 29 and
// year 25 does not. Year 99 rolls over to 0. Minute 75 plus one carries only into the hour, and
// month 13 rolls into January of the next year.
TEST(SimulatorClock, RunsWithCarryIntoEveryField) {
    struct Case {
        SimClock from;
        int minutes;
        SimClock to;
    };
    const Case cases[] = {
        {{26, 12, 6, 18, 5}, 0, {26, 12, 6, 18, 5}},
        {{26, 12, 6, 18, 5}, 61, {26, 12, 6, 19, 6}},
        {{26, 12, 31, 23, 59}, 1, {27, 1, 1, 0, 0}},
        {{24, 2, 28, 23, 59}, 1, {24, 2, 29, 0, 0}},
        {{25, 2, 28, 23, 59}, 1, {25, 3, 1, 0, 0}},
        {{26, 4, 30, 23, 59}, 1, {26, 5, 1, 0, 0}},
        {{99, 12, 31, 23, 59}, 1, {0, 1, 1, 0, 0}},
        {{26, 0, 0, 10, 75}, 1, {26, 0, 0, 11, 0}},  // a raw out-of-range set still runs
        {{26, 13, 31, 23, 59}, 1, {27, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // A simulator that was never started is enough here, since only the clock is used.
        Simulator sim;
        sim.SetClock(c.from);
        sim.AdvanceClock(std::chrono::minutes(c.minutes));
        const SimClock got = sim.Clock();
        EXPECT_EQ(got, c.to) << int(c.from.year) << '-' << int(c.from.month) << '-'
                             << int(c.from.day) << ' ' << int(c.from.hour) << ':'
                             << int(c.from.minute) << " + " << c.minutes;
    }
}

TEST_F(SimulatorTest, ClockSetOverTheLineRunsOn) {
    // Setting the clock is answered with an echo of the request.
    EXPECT_EQ(line_->Exchange(BuildFrame({0x31, 26, 12, 31, 23, 59}), 15),
              BuildFrame({0x31, 26, 12, 31, 23, 59}));
    // 23:59 on 31 December plus two minutes gives 00:01 on 1 January of year 27.
    sim_->AdvanceClock(2min);
    EXPECT_EQ(line_->Exchange(BuildFrame({0x32}), 15), BuildFrame({0x31, 27, 1, 1, 0, 1}));
}

// ---- the log ------------------------------------------------------------------------------

TEST_F(SimulatorTest, LogHoldsCommandAddressAndCount) {
    // The write's little-endian address bytes 0x0E, 0x01 are logged as 0x010E. Its data field
    // keeps the bytes after the command code: address, count and data, with no checksum.
    line_->Exchange(BuildFrame({0x11, 0x0E, 0x01, 2, 1, 2}), 13);
    line_->Exchange(BuildFrame({0x02, 0xFF, 0x02, 0x00, 1}), 15);
    line_->Exchange(BuildFrame({0x34, 6}), 9);
    line_->Exchange("IMEI\r", 22);
    const auto log = sim_->Requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].command, CmdWrite);
    EXPECT_EQ(log[0].address, 0x010Eu);
    EXPECT_EQ(log[0].n, 2);
    EXPECT_EQ(log[0].data, (Bytes{0x0E, 0x01, 2, 1, 2}));
    EXPECT_EQ(log[1].command, CmdReadExt);
    EXPECT_EQ(log[1].address, 0x0002FFu);
    EXPECT_EQ(log[1].n, 1);
    EXPECT_EQ(log[2].command, CmdAnalog);
    // For Analog the input number 6 is logged in n.
    EXPECT_EQ(log[2].n, 6);
    EXPECT_EQ(log[3].command, kImeiLine);
}

// ---- pacing -------------------------------------------------------------------------------

TEST_F(SimulatorTest, PacedExchangesTakeTheLineTime) {
    sim_.reset();
    Simulator::Options options;
    options.pace = true;
    StartWith(options);
    struct Case {
        std::string request;
        std::size_t reply;
    };
    const Case cases[] = {{BuildFrame({0x21}), 23}, {BuildFrame({0x01, 0x00, 0x00, 255}), 521}};
    for (const Case& c : cases) {
        // Both directions count. Identify is 5 characters out and 23 back, 28 in all; the 255-byte
        // read is 11 out and 521 back, 532 in all.
        const double chars = static_cast<double>(c.request.size() + c.reply);
        const auto start = SteadyClock::now();
        const std::string got = line_->Exchange(c.request, c.reply, 3000ms);
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        EXPECT_EQ(got.size(), c.reply);
        const double line = chars * Simulator::kCharSeconds;
        EXPECT_GE(seconds, line * 0.99) << c.request;
        // The lower bound allows 1% early, and the upper bound 5% plus 30 ms of scheduling delay.
        EXPECT_LE(seconds, line * 1.05 + 0.03) << c.request;  // loose: the machine is shared
    }
}

TEST_F(SimulatorTest, PacedReplyTricklesOut) {
    sim_.reset();
    Simulator::Options options;
    options.pace = true;
    StartWith(options);
    line_->Send(BuildFrame({0x01, 0x00, 0x00, 255}));
    // 11 characters in, then 521 out at 2.08 ms each: after 300 ms about 140 have arrived.
    const std::string part = line_->Receive(600, 300ms);
    EXPECT_GT(part.size(), 100u);
    EXPECT_LT(part.size(), 150u);
}

// ---- the device going away ----------------------------------------------------------------

TEST_F(SimulatorTest, StopMakesTheReaderSeeTheDeviceGone) {
    // Stop runs on a separate thread while this thread is blocked in Receive, which shows the
    // waiting reader is woken and not left until its 2000 ms timeout.
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        sim_->Stop();
    });
    bool gone = false;
    const auto start = SteadyClock::now();
    line_->Receive(1, 2000ms, &gone);
    stopper.join();
    EXPECT_TRUE(gone);
    EXPECT_LT(SteadyClock::now() - start, 1000ms);
    EXPECT_FALSE(sim_->Running());
}

TEST_F(SimulatorTest, HangUpLooksLikeAnUnpluggedAdapterAndTheLinkOpensAgain) {
    // Root hangs the same node up; anyone else gets a new pseudo-terminal behind the link.
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("kvx-sim-hup-" + std::to_string(getpid()));
    Simulator::Options options;
    options.symlink = link.string();
    StartWith(options);
    // "2100" has no carriage return. If it survived the hang-up it would corrupt the
    // identification sent after reopening, which must come back as a full 23 characters.
    line_->Send("2100");  // a partial line must not survive
    ASSERT_TRUE(sim_->HangUp()) << sim_->Error();
    bool gone = false;
    line_->Receive(1, 1000ms, &gone);
    EXPECT_TRUE(gone);
    // The link must name the current SlavePath, which can be a new node after the hang-up.
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim_->SlavePath());
    line_ = std::make_unique<Line>(link.string());
    ASSERT_TRUE(line_->IsOpen());
    EXPECT_EQ(line_->Exchange(BuildFrame({0x21}), 23).size(), 23u);
    sim_->Stop();
}

TEST(SimulatorIdle, WaitsWithoutSpinningWhileNobodyHoldsTheSlave) {
    Simulator sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    // User and system time are added together; the microsecond parts may sum past a second, which
    // the chrono addition absorbs.
    auto cpu = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return std::chrono::seconds(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               std::chrono::microseconds(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    };
    const auto before = cpu();
    // With no one holding the slave open, half a second may cost under 100 ms of CPU.
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(cpu() - before, 100ms);
    {
        Line line(sim.SlavePath());  // open and close once: the hang-up after the close too
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(line.Exchange(BuildFrame({0x21}), 23).size(), 23u);
    }
    // Measured again after the slave was opened and closed, because the hang-up that closing
    // causes must not start a busy loop either.
    const auto after = cpu();
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(cpu() - after, 100ms);
    // A second open after the close must still work.
    Line again(sim.SlavePath());
    EXPECT_EQ(again.Exchange(BuildFrame({0x21}), 23).size(), 23u);
}

TEST(SimulatorLink, SymlinkPointsAtTheSlaveUntilStop) {
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("kvx-sim-link-" + std::to_string(getpid()));
    Simulator::Options options;
    options.symlink = link.string();
    Simulator sim(options);
    ASSERT_TRUE(sim.Start()) << sim.Error();
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.SlavePath());
    Line line(link.string());
    EXPECT_EQ(line.Exchange(BuildFrame({0x21}), 23).size(), 23u);
    sim.Stop();
    // symlink_status checks the link itself, so a dangling link would still count as existing. The
    // test passes only if Stop removed it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

}  // namespace
}  // namespace kvx
