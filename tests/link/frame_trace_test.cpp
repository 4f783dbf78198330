// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame_trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "link/frame.h"
#include "model/codecs.h"
#include "model/images.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// A main image whose passwords and PIN are set, as the hex a frame would carry them in.
MainImage WithSecrets() {
    MainImage image{};
    image.fill(0xEE);  // nothing here looks like a part of the secrets
    EncodeDtmfPassword(image, "9173");
    EncodeSmsPassword(image, "MAPLEFOX");
    EncodePin(image, "73737373");
    return image;
}

// The request and reply frames of the 16-bit space for `n` bytes of `image` from `address`.
std::string WriteRequest(const MainImage& image, std::uint16_t address, std::uint8_t n) {
    Bytes bytes{CmdWrite, static_cast<std::uint8_t>(address),
                static_cast<std::uint8_t>(address >> 8), n};
    bytes.insert(bytes.end(), image.begin() + address, image.begin() + address + n);
    return BuildFrame(bytes);
}
std::string ReadReply(const MainImage& image, std::uint16_t address, std::uint8_t n) {
    Bytes bytes{CmdRead, static_cast<std::uint8_t>(address),
                static_cast<std::uint8_t>(address >> 8), n};
    bytes.insert(bytes.end(), image.begin() + address, image.begin() + address + n);
    return BuildFrame(bytes);
}
std::string ReadRequest(std::uint16_t address, std::uint8_t n) {
    return BuildFrame(
        {CmdRead, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8), n});
}

// Hex of the secret bytes 95..108 as a frame would show them.
std::string SecretHex() {
    const MainImage image = WithSecrets();
    return EncodeFrame(Bytes(image.begin() + 95, image.begin() + 109)).substr(0, 28);
}

// Text without its secret bytes: every hex pair of bytes 95..108 is "**".
void ExpectNoSecret(const std::string& shown) {
    const std::string hex = SecretHex();
    for (std::size_t i = 0; i + 2 <= hex.size(); i += 2) {
        // Whole runs of two secret bytes would be unmistakable; single bytes may recur by chance.
        if (i + 4 <= hex.size()) {
            EXPECT_EQ(shown.find(hex.substr(i, 4)), std::string::npos) << shown;
        }
    }
}

TEST(TraceText, ShowsFramesWithoutTheirCarriageReturn) {
    EXPECT_EQ(TraceText(true, "21DF\r"), "21DF");
    EXPECT_EQ(TraceText(false, "2104204720302E30342E3036\r"), "2104204720302E30342E3036");
    // A reply cut short shows what came, nothing more.
    EXPECT_EQ(TraceText(false, "21042047"), "21042047");
    EXPECT_EQ(TraceText(false, ""), "");
}

TEST(TraceText, TheImeiLineIsShownAsReceivedWithItsControlCharactersEscaped) {
    EXPECT_EQ(TraceText(true, "IMEI\r"), "IMEI");
    EXPECT_EQ(TraceText(false, "353012345678901     \r\n"), "353012345678901     \\x0D\\x0A");
    EXPECT_EQ(TraceText(false, "35\x1B[2J\xC0\r\n"), "35\\x1B[2J\xD0\x90\\x0D\\x0A");
}

TEST(TraceText, MasksTheSecretsOfAWriteAndTheirChecksum) {
    const MainImage image = WithSecrets();
    struct Case {
        std::uint16_t address;
        std::uint8_t n;
        std::size_t firstSecret;  // data byte index of the first secret byte, n if none
        std::size_t secrets;
    };
    // The pieces of the main block that hold secrets (14 bytes from 84 and from 98), a piece
    // beside them, and the poller's PIN write.
    const std::vector<Case> cases = {
        {84, 14, 11, 3}, {98, 14, 0, 11}, {112, 14, 14, 0}, {70, 14, 14, 0}, {0x69, 4, 0, 4}};
    for (const Case& c : cases) {
        const std::string frame = WriteRequest(image, c.address, c.n);
        const std::string shown = TraceText(true, frame);
        std::string expected = frame.substr(0, frame.size() - 1);
        if (c.secrets > 0) {
            expected.replace(8 + 2 * c.firstSecret, 2 * c.secrets, 2 * c.secrets, '*');
            expected.replace(expected.size() - 2, 2, "**");
        }
        EXPECT_EQ(shown, expected) << "address " << c.address;
        ExpectNoSecret(shown);
    }
}

TEST(TraceText, TheSameBytesElsewhereAreNotSecret) {
    const MainImage image = WithSecrets();
    // The text block (0x0100) and the 24-bit space hold no secrets.
    Bytes text{CmdWrite, 0x5F, 0x01, 14};
    text.insert(text.end(), image.begin() + 95, image.begin() + 109);
    const std::string frame = BuildFrame(text);
    EXPECT_EQ(TraceText(true, frame), frame.substr(0, frame.size() - 1));
    Bytes ext{CmdWriteExt, 95, 0, 0, 13};
    ext.insert(ext.end(), image.begin() + 95, image.begin() + 108);
    const std::string extFrame = BuildFrame(ext);
    EXPECT_EQ(TraceText(true, extFrame), extFrame.substr(0, extFrame.size() - 1));
    // A write's acknowledgement carries no data.
    EXPECT_EQ(TraceText(false, "115400000E009D\r"), "115400000E009D");
}

TEST(TraceText, MasksTheSecretsOfAReadReply) {
    const MainImage image = WithSecrets();
    const std::string request = ReadRequest(0, 255);
    const std::string reply = ReadReply(image, 0, 255);
    const std::string shown = TraceText(false, reply, request);
    ASSERT_EQ(shown.size(), reply.size() - 1);
    EXPECT_EQ(shown.substr(8 + 2 * 95, 28), std::string(28, '*'));
    EXPECT_EQ(shown.substr(shown.size() - 2), "**");
    EXPECT_EQ(shown.substr(0, 8 + 2 * 95), reply.substr(0, 8 + 2 * 95));
    EXPECT_EQ(shown.substr(8 + 2 * 109, 2 * 146), reply.substr(8 + 2 * 109, 2 * 146));
    ExpectNoSecret(shown);
}

// A reply that does not parse exactly (length, header, hex, checksum) may hold the secrets
// anywhere in its data: all of it is starred, from the first data character on, counted back by
// the characters lost.
TEST(TraceText, AGarbledReplyStillHidesTheSecrets) {
    const MainImage image = WithSecrets();
    const std::string request = ReadRequest(0, 255);
    const std::string reply = ReadReply(image, 0, 255);
    struct Case {
        const char* what;
        std::string text;
        std::string request;
        std::size_t starsFrom;  // every character from here on is a star
    };
    std::string wrongEcho = reply;
    wrongEcho[2] = 'F';  // the echoed address no longer says 0
    std::string lost = reply;
    lost.erase(100, 1);  // a character lost before the secrets moves them one place
    std::string gained = reply;
    gained.insert(100, "A");
    std::string badChecksum = reply;
    badChecksum[reply.size() - 2] = badChecksum[reply.size() - 2] == '0' ? '1' : '0';
    std::string lowerCase = reply;
    lowerCase[20] = 'e';  // not the controller's hex
    const std::string secretsOnly = ReadReply(image, 95, 14);
    const std::vector<Case> cases = {
        {"wrong echo", wrongEcho, request, 8},
        {"character lost", lost, request, 8},
        {"character gained", gained, request, 8},
        {"ten characters lost at the start", reply.substr(10), request, 0},
        {"two characters lost at the start", reply.substr(2), request, 6},
        {"secrets alone, four characters lost at the start", secretsOnly.substr(4),
         ReadRequest(95, 14), 4},
        {"checksum wrong", badChecksum, request, 8},
        {"not the controller's hex", lowerCase, request, 8},
        {"cut inside the PIN", reply.substr(0, 8 + 2 * 106 + 1), request, 8},
        {"cut after the secrets", reply.substr(0, 8 + 2 * 120), request, 8},
        // Without the request, the reply's own header still marks the secrets.
        {"character lost, no request", lost, "", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = TraceText(false, c.text, c.request);
        ExpectNoSecret(shown);
        const std::size_t size = c.text.back() == '\r' ? c.text.size() - 1 : c.text.size();
        ASSERT_EQ(shown.size(), size);
        EXPECT_EQ(shown.substr(c.starsFrom), std::string(size - c.starsFrom, '*')) << shown;
        EXPECT_EQ(shown.substr(0, c.starsFrom), c.text.substr(0, c.starsFrom));
    }
}

// A reply that parses exactly keeps everything but the secrets and its checksum in the clear, and
// a read that covers no secret is shown as received, damaged or not.
TEST(TraceText, OnlyAReplyCoveringASecretIsStarred) {
    const MainImage image = WithSecrets();
    const std::string plain = ReadReply(image, 120, 16);
    EXPECT_EQ(TraceText(false, plain, ReadRequest(120, 16)), plain.substr(0, plain.size() - 1));
    const std::string cut = plain.substr(6);
    EXPECT_EQ(TraceText(false, cut, ReadRequest(120, 16)), cut.substr(0, cut.size() - 1));
}

TEST(TraceLine, TimeDirectionText) {
    const auto when = std::chrono::system_clock::now();
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (PC->KVX|KVX->PC) .*)");
    const std::string sent = TraceLine(when, true, "21DF\r");
    const std::string received = TraceLine(when, false, "");
    EXPECT_TRUE(std::regex_match(sent, line)) << sent;
    EXPECT_TRUE(std::regex_match(received, line)) << received;
    EXPECT_EQ(sent.substr(23), " PC->KVX 21DF");
    EXPECT_EQ(received.substr(23), " KVX->PC ");
}

class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(TraceFilePath, StateFolderOfTheUser) {
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 13;
    day.tm_hour = 12;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&day));
    {
        EnvVar state("XDG_STATE_HOME", "/x/state");
        EXPECT_EQ(TraceFilePath(when), fs::path("/x/state/kvx3180/trace-2026-12-13.log"));
    }
    EnvVar home("HOME", "/home/u");
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        EnvVar state("XDG_STATE_HOME", ignored);
        EXPECT_EQ(TraceFilePath(when),
                  fs::path("/home/u/.local/state/kvx3180/trace-2026-12-13.log"));
    }
}

class FrameTraceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kvx-trace-" + std::to_string(getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    fs::path dir_;
};

TEST_F(FrameTraceFile, AppendsLinesOnlyWhileOnAndMakesItsFolder) {
    FrameTrace trace;
    trace.Record(true, "21DF\r");  // off: nothing, nowhere
    const fs::path path = dir_ / "state" / "kvx3180" / "trace.log";
    ASSERT_EQ(ProblemText(trace.OpenFile(path).problem), "");
    EXPECT_TRUE(trace.On());
    EXPECT_EQ(trace.File(), path);
    trace.Record(true, "21DF\r");
    trace.Recorder()(false, "2104\r");
    trace.Close();
    EXPECT_FALSE(trace.On());
    EXPECT_TRUE(trace.File().empty());
    trace.Record(true, "36CA\r");
    ASSERT_EQ(ProblemText(trace.OpenFile(path).problem),
              "");  // switched on again the same day: appended
    trace.Record(true, "32CE\r");
    trace.Close();
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(23), " PC->KVX 21DF");
    EXPECT_EQ(lines[1].substr(23), " KVX->PC 2104");
    EXPECT_EQ(lines[2].substr(23), " PC->KVX 32CE");
}

TEST_F(FrameTraceFile, AFileThatCannotBeOpenedLeavesTheTraceOff) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "file") << "x";
    FrameTrace trace;
    EXPECT_EQ(ProblemText(trace.OpenFile(dir_ / "file" / "trace.log").problem),
              (dir_ / "file").string() + ": not a folder");
    EXPECT_FALSE(trace.On());
}

// The trace carries the frames around the secrets: its file is the user's alone whatever the
// umask, and a folder or file an earlier run left open to others is narrowed.
TEST_F(FrameTraceFile, IsPrivateWhateverTheUmask) {
    const mode_t umaskBefore = ::umask(0);
    const fs::path fresh = dir_ / "state" / "kvx3180" / "trace.log";
    FrameTrace trace;
    const FrameTrace::Opened made = trace.OpenFile(fresh);
    EXPECT_EQ(ProblemText(made.problem), "");
    EXPECT_FALSE(made.tightened);
    trace.Record(true, "21DF\r");
    trace.Close();
    const fs::path open = dir_ / "open" / "trace.log";
    fs::create_directories(open.parent_path());
    std::ofstream(open) << "old line\n";
    ::chmod(open.parent_path().c_str(), 0755);
    ::chmod(open.c_str(), 0644);
    const FrameTrace::Opened narrowed = trace.OpenFile(open);
    trace.Close();
    ::umask(umaskBefore);
    EXPECT_EQ(ProblemText(narrowed.problem), "");
    EXPECT_TRUE(narrowed.tightened);
    const auto mode = [](const fs::path& p) {
        struct stat info {};
        ::stat(p.c_str(), &info);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(dir_ / "state"), 0700u);
    EXPECT_EQ(mode(fresh.parent_path()), 0700u);
    EXPECT_EQ(mode(fresh), 0600u);
    EXPECT_EQ(mode(open.parent_path()), 0700u);
    EXPECT_EQ(mode(open), 0600u);
    EXPECT_EQ(Lines(open).front(), "old line");
}

// A FIFO at the trace's path would wait for a reader forever, and a device may act when opened:
// both are refused at once. OpenFile runs on its own thread so that a wait fails the test within
// seconds; the test then opens the FIFO's other end to let it go.
TEST_F(FrameTraceFile, AFifoOrADeviceIsRefusedWithoutWaiting) {
    fs::create_directories(dir_);
    const fs::path fifo = dir_ / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path device = dir_ / "device.log";
    fs::create_symlink("/dev/null", device);
    for (const fs::path& path : {fifo, device}) {
        SCOPED_TRACE(path.string());
        FrameTrace trace;
        auto opening = std::async(std::launch::async, [&] { return trace.OpenFile(path); });
        if (opening.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << "OpenFile waits";
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            opening.wait();
            if (reader >= 0) ::close(reader);
            continue;
        }
        EXPECT_EQ(ProblemText(opening.get().problem), path.string() + ": not a regular file");
        EXPECT_FALSE(trace.On());
    }
}

TEST_F(FrameTraceFile, KeepsUnderItsLimitByDroppingTheOlderHalf) {
    const fs::path path = dir_ / "trace.log";
    constexpr std::uintmax_t kLimit = 2000;
    FrameTrace trace;
    ASSERT_EQ(ProblemText(trace.OpenFile(path, kLimit).problem), "");
    std::uintmax_t largest = 0;
    for (int i = 0; i < 300; ++i) {
        trace.Record(i % 2 == 0, "N" + std::to_string(i) + "\r");
        largest = std::max(largest, fs::file_size(path));
    }
    trace.Close();
    EXPECT_LE(largest, kLimit);
    const auto lines = Lines(path);
    ASSERT_FALSE(lines.empty());
    // Whole lines only, the newest last and the oldest gone, about half the limit or more kept.
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (PC->KVX|KVX->PC) N\d+)");
    for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_EQ(lines.back().substr(32), "N299");
    EXPECT_NE(lines.front().substr(32), "N0");
    EXPECT_GE(fs::file_size(path), kLimit / 2 - 40);
    // The numbers run on without a gap: only the oldest were dropped.
    const int first = std::stoi(lines.front().substr(33));
    EXPECT_EQ(first + static_cast<int>(lines.size()) - 1, 299);
}

TEST(FrameTraceStream, WritesToTheStreamLikeTheFile) {
    std::ostringstream out;
    FrameTrace trace;
    trace.OpenStream(out);
    trace.Record(true, ReadRequest(0, 255));
    trace.Record(false, ReadReply(WithSecrets(), 0, 255));
    const std::string text = out.str();
    EXPECT_NE(text.find(" PC->KVX 010000FF"), std::string::npos);
    EXPECT_NE(text.find(" KVX->PC 010000FF"), std::string::npos);
    EXPECT_NE(text.find(std::string(28, '*')), std::string::npos);
    ExpectNoSecret(text);
}

}  // namespace
}  // namespace kvx
