// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port over real pseudo-terminals: the test holds the master side and plays the
// device; the port object opens the slave like any serial device.
#include "link/com_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/serial.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "../files/temp_folder.h"
#include "link/port_choices.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Slack for a busy two-core machine on top of a time limit.
constexpr long kSlackMs = 150;

long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// A pseudo-terminal pair. The test keeps a slave descriptor of its own to look at the tty's
// shared state (settings, input queue) and to hang it up.
struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;

    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) < 0 || ::unlockpt(master) < 0) return;
        char name[128];
        if (::ptsname_r(master, name, sizeof name) != 0) return;
        path = name;
        slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Settings another program might have left, all wrong for the controller; only echo
        // and line editing are off, so that bytes sent before Open stay put and countable.
        termios t{};
        if (slave >= 0 && ::tcgetattr(slave, &t) == 0) {
            t.c_lflag &= ~(ECHO | ECHONL | ICANON);
            t.c_lflag |= ISIG | IEXTEN;
            t.c_iflag |= ICRNL | ISTRIP | IXON | IXOFF;
            t.c_oflag |= OPOST | ONLCR;
            t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
            t.c_cc[VMIN] = 0;
            t.c_cc[VTIME] = 5;
            ::cfsetspeed(&t, B9600);
            ::tcsetattr(slave, TCSANOW, &t);
        }
    }
    ~Pty() {
        CloseMaster();
        if (slave >= 0) ::close(slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return master >= 0 && slave >= 0; }
    void CloseMaster() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    void Send(const std::string& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Sends and waits until the bytes reached the slave's input queue (the pseudo-terminal
    // hands them over asynchronously); only while no one reads the slave.
    void SendSettled(const std::string& bytes) const {
        const int before = Pending();
        Send(bytes);
        const int want = before + static_cast<int>(bytes.size());
        for (int i = 0; i < 1000 && Pending() < want; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(Pending(), want);
    }
    // What the device received: up to n bytes within the time given.
    std::string Receive(std::size_t n, int timeoutMs = 1000) const {
        std::string got;
        const auto start = Clock::now();
        while (got.size() < n) {
            const long left = timeoutMs - MsSince(start);
            pollfd p{master, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            char buf[512];
            const ssize_t r = ::read(master, buf, std::min(sizeof buf, n - got.size()));
            if (r <= 0) break;
            got.append(buf, static_cast<std::size_t>(r));
        }
        return got;
    }
    // TIOCEXCL state of the tty: 1 exclusive, 0 not, -1 unknown.
    int Exclusive() const {
        int on = -1;
        ::ioctl(slave, TIOCGEXCL, &on);
        return on;
    }
    // Bytes waiting in the slave's input queue, shared by every descriptor of the tty.
    int Pending() const {
        int n = -1;
        ::ioctl(slave, FIONREAD, &n);
        return n;
    }
};

// The code of a port call, as the outcome of one names it.
constexpr int Code(PortCall call) {
    return static_cast<int>(call);
}

// The call whose message a problem of the port layer carries: 0 for none, -1 for another problem.
int CallOf(const Problem& problem) {
    if (problem.ok()) return 0;
    if (problem.code != ProblemCode::PortError) return -1;
    for (const PortCall call :
         {PortCall::Open, PortCall::Write, PortCall::Read, PortCall::Purge, PortCall::SetState,
          PortCall::Timeouts, PortCall::Setup, PortCall::Escape, PortCall::PortList}) {
        if (problem.detail.rfind(std::string(PortCallText(call)) + " (", 0) == 0) return Code(call);
    }
    return -1;
}

// Result of one port call: the count it returned or the problem it met, and how long it took.
struct Outcome {
    std::size_t count = 0;
    int code = 0;  // the failed call (Code), 0 when none failed
    int osError = 0;
    long ms = 0;
};

Outcome Timed(const std::function<PortTransfer()>& call) {
    Outcome o;
    const auto start = Clock::now();
    const PortTransfer done = call();
    o.ms = MsSince(start);
    o.count = done.count;
    o.code = CallOf(done.problem);
    o.osError = done.problem.osError;
    return o;
}

// A call that only succeeds or fails, timed as a transfer of nothing.
std::function<PortTransfer()> NoTransfer(std::function<Problem()> call) {
    return [call] { return PortTransfer{0, call()}; };
}

class ComPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok()) << "no pseudo-terminal: " << std::strerror(errno);
        Watch(port);
    }
    // Counts after-open events while keeping the default handler (DTR then RTS), so every
    // open also shows that a device without modem lines is accepted.
    void Watch(ComPort& p) {
        auto raiseLines = p.OnAfterOpen;
        p.OnAfterOpen = [this, raiseLines](ComPort& q) {
            ++afterOpen;
            return raiseLines(q);
        };
    }

    Pty pty;
    ComPort port{pty.path};
    int afterOpen = 0;
};

TEST_F(ComPortTest, OpenSetsRawLineAndDropsBytesSentBeforeIt) {
    pty.SendSettled("stale");
    port.Open();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(afterOpen, 1);
    EXPECT_EQ(pty.Pending(), 0);

    termios t{};
    ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B4800));
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B4800));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK | ICRNL | INLCR | IGNCR | ISTRIP | IGNBRK), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

// CR ends every frame, 0x11/0x13 are XON/XOFF, 0x00 is a null byte: all must pass untouched.
TEST_F(ComPortTest, EveryByteValuePassesBothWays) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    port.Open();

    EXPECT_EQ(port.Write(all).count, all.size());
    EXPECT_EQ(pty.Receive(all.size()), all);

    pty.Send(all);
    std::string got(all.size(), '?');
    const Outcome o = Timed([&] { return port.Read(got.data(), got.size()); });
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.count, all.size());
    EXPECT_EQ(got, all);
    EXPECT_LT(o.ms, kSlackMs) << "a complete reply must not wait for the time limit";
}

TEST_F(ComPortTest, OpenWhileOpenDoesNothing) {
    port.Open();
    pty.SendSettled("abc");
    port.Open();  // a reopen would flush "abc" and raise DTR/RTS again
    EXPECT_EQ(afterOpen, 1);
    char buf[3];
    EXPECT_EQ(port.Read(buf, 3).count, 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_F(ComPortTest, FailureAfterOpenReachesCallerWithPortOpen) {
    port.OnAfterOpen = [](ComPort&) { return PortProblem(PortCall::Escape, EIO); };
    const Outcome o = Timed(NoTransfer([&] { return port.Open(); }));
    EXPECT_EQ(o.code, Code(PortCall::Escape));
    EXPECT_TRUE(port.Connected());
}

TEST_F(ComPortTest, SetPortSameNameDoesNothing) {
    port.Open();
    pty.SendSettled("abc");
    port.SetPort(pty.path);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(afterOpen, 1);
    EXPECT_EQ(pty.Pending(), 3);
}

TEST_F(ComPortTest, SetPortWhileClosedOnlyStoresTheName) {
    Pty other;
    ASSERT_TRUE(other.Ok());
    port.SetPort(other.path);
    EXPECT_EQ(port.Port(), other.path);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(afterOpen, 0);
}

TEST_F(ComPortTest, SetPortWhileOpenMovesToTheNewDevice) {
    Pty other;
    ASSERT_TRUE(other.Ok());
    port.Open();
    port.SetPort(other.path);
    EXPECT_EQ(port.Port(), other.path);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(afterOpen, 2);

    port.Write("21DF\r");
    EXPECT_EQ(other.Receive(5), "21DF\r");
    EXPECT_EQ(pty.Receive(5, 50), "");

    // The old device is free again.
    ComPort next(pty.path);
    EXPECT_TRUE(next.Open().ok());
}

struct BadName {
    const char* what;
    std::function<std::string(const fs::path& dir)> make;  // returns the port name to open
    int osError;
};
void PrintTo(const BadName& c, std::ostream* os) {
    *os << c.what;
}

class ComPortBadNameTest : public ::testing::TestWithParam<BadName> {};

TEST_P(ComPortBadNameTest, OpenFailsWithCodeOneAndStaysClosed) {
    const test::TempFolder folder("kvx-port");
    const fs::path& dir = folder.path();
    ComPort port(GetParam().make(dir));
    int afterOpen = 0;
    port.OnAfterOpen = [&](ComPort&) {
        ++afterOpen;
        return Problem{};
    };
    const Problem problem = port.Open();
    EXPECT_EQ(CallOf(problem), Code(PortCall::Open)) << problem.detail;
    EXPECT_EQ(problem.osError, GetParam().osError) << problem.detail;
    EXPECT_EQ(problem.detail.rfind("Unable to open com port (error code: ", 0), 0u)
        << problem.detail;
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(afterOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ComPortBadNameTest,
    ::testing::Values(
        BadName{"Missing", [](const fs::path& d) { return (d / "ttyNONE").string(); }, ENOENT},
        BadName{"BareMissing", [](const fs::path&) { return std::string("ttyKVXNONE9"); }, ENOENT},
        BadName{"PlainFile",
                [](const fs::path& d) {
                    std::ofstream((d / "file").string()) << "not a tty";
                    return (d / "file").string();
                },
                ENOTTY},
        BadName{"Folder", [](const fs::path& d) { return d.string(); }, EISDIR}),
    [](const auto& info) { return std::string(info.param.what); });

// Root passes TIOCEXCL, so the lock must stop a second opener even in the same process,
// whatever path leads to the device.
TEST_F(ComPortTest, SecondOpenerIsRefusedUntilTheFirstCloses) {
    const test::TempFolder folder("kvx-port-link");
    const fs::path link = folder / "port";
    fs::create_symlink(pty.path, link);
    port.Open();
    EXPECT_EQ(pty.Exclusive(), 1);

    for (const std::string& name : {pty.path, link.string()}) {
        ComPort second(name);
        const Outcome o = Timed(NoTransfer([&] { return second.Open(); }));
        EXPECT_EQ(o.code, Code(PortCall::Open)) << name;
        EXPECT_EQ(o.osError, EBUSY) << name;
        EXPECT_FALSE(second.Connected());
    }
    // The refused openers must not have taken the first one's exclusivity away.
    EXPECT_EQ(pty.Exclusive(), 1);

    port.Close();
    EXPECT_EQ(pty.Exclusive(), 0);
    ComPort third(pty.path);
    EXPECT_NO_THROW(third.Open());
    EXPECT_TRUE(third.Connected());
}

struct TimedRead {
    const char* what;
    std::string arrives;  // what the device sends, then nothing more
    std::size_t asked;
};
void PrintTo(const TimedRead& c, std::ostream* os) {
    *os << c.what;
}

class ComPortTimedReadTest : public ComPortTest, public ::testing::WithParamInterface<TimedRead> {};

// The one real wait per kind: nothing at all, and a reply that stops half way.
TEST_P(ComPortTimedReadTest, ShortReplyReturnsWhatCameAtTheTimeLimit) {
    port.Open();
    const TimedRead& c = GetParam();
    pty.Send(c.arrives);
    std::string got(c.asked, '?');
    const Outcome o = Timed([&] { return port.Read(got.data(), got.size()); });
    const long limit = static_cast<long>(5 * c.asked + 300);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.count, c.arrives.size());
    EXPECT_EQ(got.substr(0, o.count), c.arrives);
    EXPECT_GE(o.ms, limit);
    EXPECT_LE(o.ms, limit + kSlackMs);
}

INSTANTIATE_TEST_SUITE_P(Replies, ComPortTimedReadTest,
                         ::testing::Values(TimedRead{"Nothing", "", 23},
                                           TimedRead{"HalfWay", "21DF01", 13}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ComPortTest, ReadEndsWhenTheLastPieceArrives) {
    port.Open();
    const std::string reply = "21DF0102030405060708090\r";
    std::thread device([&] {
        for (std::size_t i = 0; i < reply.size(); i += 6) {
            std::this_thread::sleep_for(milliseconds(30));
            pty.Send(reply.substr(i, 6));
        }
    });
    std::string got(reply.size(), '?');
    const Outcome o = Timed([&] { return port.Read(got.data(), got.size()); });
    device.join();
    EXPECT_EQ(o.count, reply.size());
    EXPECT_EQ(got, reply);
    EXPECT_LT(o.ms, 120 + kSlackMs) << "four pieces 30 ms apart, the limit is 420 ms";
}

TEST_F(ComPortTest, ClearBufferDropsWhatArrived) {
    port.Open();
    pty.SendSettled("junk");
    port.ClearBuffer(true, true);
    EXPECT_EQ(pty.Pending(), 0);
    pty.Send("ok");
    char buf[2];
    EXPECT_EQ(port.Read(buf, 2).count, 2u);
    EXPECT_EQ(std::string(buf, 2), "ok");
}

// A call that Close interrupts, and what it must report.
struct Blocked {
    const char* what;
    std::function<PortTransfer(ComPort&)> call;
    int code;
};
void PrintTo(const Blocked& c, std::ostream* os) {
    *os << c.what;
}

class ComPortBlockedTest : public ComPortTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(ComPortBlockedTest, CloseFromAnotherThreadEndsItPromptly) {
    port.Open();
    Outcome o;
    std::thread user([&] { o = Timed([&] { return GetParam().call(port); }); });
    std::this_thread::sleep_for(milliseconds(100));
    const auto closing = Clock::now();
    port.Close();
    const long closeMs = MsSince(closing);
    user.join();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(o.code, GetParam().code);
    EXPECT_EQ(o.osError, ECANCELED);
    EXPECT_LT(closeMs, kSlackMs);
    EXPECT_LT(o.ms, 100 + kSlackMs);
    // Released: another object can take the device.
    ComPort next(pty.path);
    EXPECT_TRUE(next.Open().ok());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ComPortBlockedTest,
    ::testing::Values(
        // 5 s limit, nothing comes.
        Blocked{"Read",
                [](ComPort& p) {
                    std::vector<char> buf(940);
                    return p.Read(buf.data(), buf.size());
                },
                Code(PortCall::Read)},
        // The pseudo-terminal's buffer fills up because no one reads the master.
        Blocked{"Write",
                [](ComPort& p) {
                    std::vector<char> buf(1 << 20, 'x');
                    return p.Write(buf.data(), buf.size());
                },
                Code(PortCall::Write)}),
    [](const auto& info) { return std::string(info.param.what); });

struct Vanish {
    const char* what;
    void (*cause)(Pty&);
    bool nodeStays;  // the same device node can be opened again
};
void PrintTo(const Vanish& c, std::ostream* os) {
    *os << c.what;
}

class ComPortVanishTest : public ComPortTest, public ::testing::WithParamInterface<Vanish> {};

// An unplugged adapter must end the waiting read with the port layer's error and close the port,
// so that later calls fail at once instead of spinning until their time limits, and the same
// name can be opened again.
TEST_P(ComPortVanishTest, VanishedDeviceFailsPromptly) {
    if (std::string(GetParam().what) == "Hangup") {
        // TIOCVHANGUP needs CAP_SYS_ADMIN; try it on a spare terminal first.
        Pty probe;
        if (::ioctl(probe.slave, TIOCVHANGUP) < 0 && errno == EPERM) {
            GTEST_SKIP() << "TIOCVHANGUP not permitted here";
        }
    }
    port.Open();
    Outcome o;
    std::thread user([&] {
        o = Timed([&] {
            char buf[100];
            return port.Read(buf, sizeof buf);  // 800 ms limit
        });
    });
    std::this_thread::sleep_for(milliseconds(50));
    GetParam().cause(pty);
    user.join();
    EXPECT_EQ(o.code, Code(PortCall::Read));
    EXPECT_LT(o.ms, 50 + kSlackMs);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Absence().detail, "the device is gone");

    char buf[10];
    const Outcome again = Timed([&] { return port.Read(buf, sizeof buf); });
    EXPECT_EQ(again.code, Code(PortCall::Read));
    EXPECT_LT(again.ms, 50);
    const Outcome write = Timed([&] { return port.Write("21DF\r"); });
    EXPECT_EQ(write.code, Code(PortCall::Write));
    EXPECT_LT(write.ms, 50);

    if (GetParam().nodeStays) {
        port.Open();
        EXPECT_TRUE(port.Connected());
        EXPECT_EQ(port.Absence().detail, "");
        pty.Send("x");
        char c = 0;
        EXPECT_EQ(port.Read(&c, 1).count, 1u);
        port.Close();
    } else {
        EXPECT_FALSE(port.Open().ok());
    }
    EXPECT_FALSE(port.Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ComPortVanishTest,
    ::testing::Values(Vanish{"Hangup", [](Pty& p) { ASSERT_EQ(::ioctl(p.slave, TIOCVHANGUP), 0); },
                             true},
                      Vanish{"MasterClosed", [](Pty& p) { p.CloseMaster(); }, false}),
    [](const auto& info) { return std::string(info.param.what); });

struct ClosedCall {
    const char* what;
    std::function<Problem(ComPort&)> call;
    int code;
};
void PrintTo(const ClosedCall& c, std::ostream* os) {
    *os << c.what;
}

class ComPortClosedTest : public ::testing::TestWithParam<ClosedCall> {};

TEST_P(ComPortClosedTest, FailsAtOnceOnAClosedPort) {
    ComPort port("/dev/null");
    const Outcome o = Timed(NoTransfer([&] { return GetParam().call(port); }));
    EXPECT_EQ(o.code, GetParam().code);
    EXPECT_EQ(o.osError, EBADF);
    EXPECT_LT(o.ms, 50);
    port.Close();
    EXPECT_FALSE(port.Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ComPortClosedTest,
    ::testing::Values(
        ClosedCall{"Read",
                   [](ComPort& p) {
                       char b[23];
                       return p.Read(b, sizeof b).problem;
                   },
                   Code(PortCall::Read)},
        ClosedCall{"Write", [](ComPort& p) { return p.Write("21DF\r").problem; },
                   Code(PortCall::Write)},
        ClosedCall{"ClearBuffer", [](ComPort& p) { return p.ClearBuffer(true, true); },
                   Code(PortCall::Purge)},
        ClosedCall{"SetDTR", [](ComPort& p) { return p.SetDTR(true); }, Code(PortCall::Escape)},
        ClosedCall{"SetRTS", [](ComPort& p) { return p.SetRTS(false); }, Code(PortCall::Escape)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PortProblemTest, MessageIsCodeTextWithSystemError) {
    const struct {
        int code;
        int osError;
        const char* message;
    } cases[] = {
        {1, ENOENT, "Unable to open com port (error code: 2, No such file or directory)"},
        {2, EIO, "WriteFile function failed (error code: 5, Input/output error)"},
        {3, EIO, "ReadFile function failed (error code: 5, Input/output error)"},
        {5, EIO, "PurgeComm function failed (error code: 5, Input/output error)"},
        {7, EINVAL, "SetCommState function failed (error code: 22, Invalid argument)"},
        {8, EINVAL, "SetCommTimeouts failed (error code: 22, Invalid argument)"},
        {9, EINVAL, "SetupComm function failed (error code: 22, Invalid argument)"},
        {12, EIO, "EscapeCommFunction function failed (error code: 5, Input/output error)"},
        {23, ENOENT, "Registry error (error code: 2, No such file or directory)"},
        {1, EBUSY, "Unable to open com port (error code: 16, Device or resource busy)"},
    };
    for (const auto& c : cases) {
        const Problem problem = PortProblem(static_cast<PortCall>(c.code), c.osError);
        EXPECT_EQ(problem.code, ProblemCode::PortError);
        EXPECT_EQ(problem.detail, c.message);
        EXPECT_EQ(ProblemText(problem), c.message);
        EXPECT_EQ(CallOf(problem), c.code);
        EXPECT_EQ(problem.osError, c.osError);
    }
}

// What the user is told about a port that cannot be used.
TEST(PortProblemTest, ReasonSaysWhatIsWrongInWords) {
    const struct {
        int code;
        int osError;
        const char* reason;
    } cases[] = {
        {Code(PortCall::Open), EBUSY, "used by another program"},
        {Code(PortCall::Open), ENOENT, "no such device"},
        {Code(PortCall::Open), ENXIO, "no such device"},
        {Code(PortCall::Open), ENODEV, "no such device"},
        {Code(PortCall::Open), ENOTTY, "not a serial port"},
        {Code(PortCall::Open), EISDIR, "not a serial port"},
        {Code(PortCall::Read), EIO, "the device is gone"},
        {Code(PortCall::Write), ENXIO, "the device is gone"},
        {Code(PortCall::Purge), EIO, "the device is gone"},
        {Code(PortCall::SetState), EINVAL,
         "SetCommState function failed (error code: 22, Invalid argument)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortReason(static_cast<PortCall>(c.code), c.osError), c.reason)
            << c.code << " " << c.osError;
    }
    EXPECT_EQ(PortReason(PortCall::Open, EACCES, "uucp"),
              "no permission: join uucp, sudo usermod -aG uucp $USER, log in again");
}

TEST_F(ComPortTest, AbsenceIsTheReasonTheLastOpenFailedUntilAnOpenSucceeds) {
    EXPECT_EQ(port.Absence().detail, "");
    ComPort holder(pty.path);
    holder.Open();
    const Problem busy = port.Open();
    EXPECT_EQ(busy.osError, EBUSY);
    EXPECT_EQ(port.Absence(), (Problem{ProblemCode::PortNotFound, 0, "used by another program"}));
    EXPECT_EQ(ProblemText(port.Absence()),
              "Указанный COM порт не найден (used by another program)");
    holder.Close();
    EXPECT_TRUE(port.Open().ok());
    EXPECT_TRUE(port.Absence().ok()) << "an open port is not absent";
    port.Close();
    EXPECT_EQ(port.Absence().detail, "");
    port.SetPort("/dev/ttyKVX-not-there");
    EXPECT_FALSE(port.Open().ok());
    EXPECT_EQ(port.Absence().detail, "no such device");
    port.SetPort(pty.path);
    EXPECT_EQ(port.Absence().detail, "") << "the reason belonged to the other name";
}

// The end-of-programming frame is written just before the port closes and awaits no reply: it
// must still reach the device, however late the far side reads, also when the port is opened
// again at once and the next job clears the buffers (the next run of a script).
TEST_F(ComPortTest, CloseLetsWhatWasWrittenLeave) {
    port.Open();
    for (int round = 0; round < 30; ++round) {
        const std::string frame = "36CA\r";
        ASSERT_EQ(port.Write(frame).count, frame.size());
        port.Close();
        if (round % 3 >= 1) port.Open();
        if (round % 3 == 2) port.ClearBuffer(true, true);
        EXPECT_EQ(pty.Receive(frame.size(), 200), frame) << "round " << round;
        if (!port.Connected()) port.Open();
    }
    // Input is still discarded: what arrived unread is not kept for the next opener.
    pty.SendSettled("late");
    port.Close();
    EXPECT_EQ(pty.Pending(), 0);
}

TEST(PortProblemTest, PermissionDeniedSaysWhichGroupToJoin) {
    const std::string plain = PortProblem(PortCall::Open, EACCES).detail;
    EXPECT_EQ(plain.rfind("Unable to open com port (error code: 13, Permission denied)", 0), 0u);
    EXPECT_NE(plain.find("usermod -aG dialout"), std::string::npos) << plain;
    const std::string uucp = PortProblem(PortCall::Open, EACCES, "uucp").detail;
    EXPECT_NE(uucp.find("usermod -aG uucp"), std::string::npos) << uucp;
}

// A fake /sys/class/tty and /dev with what a real machine shows.
class PortListTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(root / "dev"); }

    // hasDevice: a `device` link in sysfs; type: contents of `type`, none when empty;
    // node: 'c' a character device in /dev, 'f' a plain file, '-' nothing.
    void Add(const std::string& name, bool hasDevice, const std::string& type, char node) {
        const fs::path dir = root / "sys" / name;
        fs::create_directories(dir);
        if (hasDevice) fs::create_directory_symlink("../../devices/x", dir / "device");
        if (!type.empty()) std::ofstream(dir / "type") << type << "\n";
        std::string devName = name;
        std::replace(devName.begin(), devName.end(), '!', '/');
        const fs::path dev = root / "dev" / devName;
        fs::create_directories(dev.parent_path());
        if (node == 'c') fs::create_symlink("/dev/null", dev);  // a character device
        if (node == 'f') std::ofstream(dev) << "";
    }
    PortList Listed() {
        return ComPort::EnumComPorts((root / "sys").string(), (root / "dev").string());
    }
    std::vector<std::string> List() {
        PortList listed = Listed();
        EXPECT_TRUE(listed.problem.ok()) << listed.problem.detail;
        return listed.names;
    }

    test::TempFolder folder{"kvx-ports"};
    const fs::path root = folder.path();
};

TEST_F(PortListTest, KeepsRealSerialDevicesSortedWithoutRegardToCase) {
    Add("ttyS0", true, "4", 'c');
    Add("ttyS1", true, "0", 'c');  // a phantom 8250 port without hardware
    Add("ttyS10", true, "4", 'c');
    Add("ttyUSB0", true, "", 'c');
    Add("ttyacm1", true, "", 'c');
    Add("ttyACM0", true, "", 'c');
    Add("tty0", false, "", 'c');  // a virtual terminal
    Add("ptmx", false, "", 'c');
    Add("ttyUSB1", true, "", '-');    // unplugged: sysfs lags behind /dev
    Add("ttyAMA0", true, "", 'f');    // not a device node
    Add("usb!ttyX0", true, "", 'c');  // a device in a subfolder of /dev
    // The one in a subfolder by its whole path, which is how a name with a slash is taken.
    EXPECT_EQ(List(), (std::vector<std::string>{"/dev/usb/ttyX0", "ttyACM0", "ttyacm1", "ttyS0",
                                                "ttyS10", "ttyUSB0"}));
}

// The port dialog's list: the devices and the by-id names, with what sysfs says about them.
TEST_F(PortListTest, ChoicesAddByIdNamesWithTheirDeviceAndUsbDescription) {
    Add("ttyS0", true, "4", 'c');
    Add("ttyUSB0", true, "", 'c');
    Add("ttyACM0", true, "", 'c');
    // sysfs: tty -> interface -> the USB device, which names its maker and product.
    const fs::path usb = root / "devices/usb1/1-1";
    fs::create_directories(usb / "1-1:1.0/ttyUSB0");
    std::ofstream(usb / "product") << "FT232R USB UART\n";
    std::ofstream(usb / "manufacturer") << "FTDI\n";
    fs::remove(root / "sys/ttyUSB0/device");
    fs::create_directory_symlink(usb / "1-1:1.0/ttyUSB0", root / "sys/ttyUSB0/device");
    const fs::path byId = root / "dev/serial/by-id";
    fs::create_directories(byId);
    fs::create_symlink("../../ttyUSB0", byId / "usb-FTDI_FT232R_USB_UART_A1-if00-port0");
    fs::create_symlink("../../ttyACM0", byId / "usb-Maker_Modem-if00");
    fs::create_symlink("../../pts/3", byId / "usb-Bridge-port0");
    fs::create_symlink("/elsewhere/tty9", byId / "usb-Far-port0");  // outside /dev: as it is

    const PortChoices listed =
        ListPortChoices({(root / "sys").string(), (root / "dev").string(), byId.string()});
    ASSERT_TRUE(listed.problem.ok());
    const std::vector<PortChoice>& choices = listed.choices;
    const std::vector<PortChoice> expected = {
        {(byId / "usb-Bridge-port0").string(), "pts/3"},
        {(byId / "usb-Far-port0").string(), "/elsewhere/tty9"},
        {(byId / "usb-FTDI_FT232R_USB_UART_A1-if00-port0").string(),
         "ttyUSB0, FTDI FT232R USB UART"},
        {(byId / "usb-Maker_Modem-if00").string(), "ttyACM0"},
        {"ttyACM0", ""},
        {"ttyS0", ""},
        {"ttyUSB0", "FTDI FT232R USB UART"},
    };
    ASSERT_EQ(choices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(choices[i].name, expected[i].name) << i;
        EXPECT_EQ(choices[i].detail, expected[i].detail) << i;
    }
    // No by-id folder: no USB serial adapter, not an error.
    EXPECT_EQ(ListPortChoices(
                  {(root / "sys").string(), (root / "dev").string(), (root / "none").string()})
                  .choices.size(),
              3u);
}

// The station's list: each port once, by its stable name where it has one.
TEST_F(PortListTest, StableNamesComeFirstAndHideTheirDevices) {
    Add("ttyS0", true, "4", 'c');
    Add("ttyUSB0", true, "", 'c');
    Add("ttyUSB1", true, "", 'c');
    const fs::path byId = root / "dev/serial/by-id";
    fs::create_directories(byId);
    fs::create_symlink("../../ttyUSB1", byId / "usb-B-port0");
    fs::create_symlink("../../ttyUSB7", byId / "usb-Gone-port0");  // its device is not listed
    const std::string dev = (root / "dev").string();
    const PortChoices listed = ListPortChoices({(root / "sys").string(), dev, byId.string()});
    ASSERT_TRUE(listed.problem.ok());
    std::vector<std::string> names;
    for (const PortChoice& choice : StableNamesFirst(listed.choices, dev))
        names.push_back(choice.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{(byId / "usb-B-port0").string(),
                                        (byId / "usb-Gone-port0").string(), "ttyS0", "ttyUSB0"}));
}

TEST(SamePortTest, ALinkAndItsDeviceAreOnePort) {
    test::TempFolder folder("kvx-ports");
    const fs::path device = folder.path() / "ttyX0";
    std::ofstream(device) << "";
    fs::create_symlink(device, folder.path() / "by-id-x");
    EXPECT_TRUE(SamePort((folder.path() / "by-id-x").string(), device.string()));
    EXPECT_TRUE(SamePort("COM1", "/dev/ttyS0"));
    EXPECT_TRUE(SamePort("ttyUSB5", "/dev/ttyUSB5")) << "neither exists: the same path";
    EXPECT_FALSE(SamePort(device.string(), (folder.path() / "ttyX1").string()));
    EXPECT_FALSE(SamePort("ttyUSB5", "ttyUSB6"));
}

TEST_F(PortListTest, EmptyAndUnreadableLists) {
    fs::create_directories(root / "sys");
    EXPECT_TRUE(List().empty());
    fs::remove_all(root / "sys");
    const PortList missing = Listed();
    EXPECT_TRUE(missing.names.empty());
    EXPECT_EQ(CallOf(missing.problem), Code(PortCall::PortList))
        << "a missing list was not reported";
    EXPECT_EQ(missing.problem.osError, ENOENT);
    // The port dialog's list says the same.
    EXPECT_EQ(ListPortChoices({(root / "sys").string(), (root / "dev").string(), "/none"}).problem,
              missing.problem);
}

TEST(DevicePathTest, MapsNamesToDevices) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM2", "/dev/ttyS1"},
        {"COM8", "/dev/ttyS7"},
        {"COM9", "/dev/COM9"},
        {"COM0", "/dev/COM0"},
        {"COM10", "/dev/COM10"},
        {"com1", "/dev/com1"},
        {"ttyUSB0", "/dev/ttyUSB0"},
        // A name with a slash is a path, as a shell takes it: relative to the working folder.
        {"./port1", "./port1"},
        {"../port1", "../port1"},
        {"serial/by-id/usb-x", "serial/by-id/usb-x"},
        {"/dev/pts/3", "/dev/pts/3"},
        {"/tmp/kvx-sim", "/tmp/kvx-sim"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComPort::DevicePath(c.name), c.path) << c.name;
}

// A pseudo-terminal has no serial flags: the port goes on without low latency, and Close puts the
// line back as Open found it, so that a port that was only probed is left unchanged.
TEST_F(ComPortTest, RefusedLowLatencyStillOpensAndCloseRestoresTheLine) {
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
    before.c_lflag |= ICANON | ECHO;
    ::cfsetispeed(&before, B9600);
    ::cfsetospeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);

    ASSERT_TRUE(port.Open().ok());
    EXPECT_FALSE(port.LowLatency());
    termios open{};
    ASSERT_EQ(::tcgetattr(pty.slave, &open), 0);
    EXPECT_EQ(::cfgetospeed(&open), static_cast<speed_t>(B4800));
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(port.Write("21DF\r").count, 5u);
    EXPECT_EQ(pty.Receive(5), "21DF\r");

    port.Close();
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(::cfgetispeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
}

// A driver with serial flags, played in front of the pseudo-terminal: what it holds, whether it
// takes a change, and every change asked of it.
struct FakeDriver {
    int flags = 0;
    bool hasFlags = true;
    bool refusesChange = false;
    std::vector<int> sets;

    void Install(ComPort& port) {
        port.SerialFlags.get = [this](int, int& out) {
            if (!hasFlags) {
                errno = ENOTTY;
                return -1;
            }
            out = flags;
            return 0;
        };
        port.SerialFlags.set = [this](int, int wanted) {
            sets.push_back(wanted);
            if (refusesChange) {
                errno = EPERM;
                return -1;
            }
            flags = wanted;
            return 0;
        };
    }
};

struct LowLatencyCase {
    const char* what;
    FakeDriver driver;
    bool lowWhileOpen;
    std::vector<int> setsAfterOpen;  // what Open asked of the driver
    std::vector<int> setsAfterClose;
};
void PrintTo(const LowLatencyCase& c, std::ostream* os) {
    *os << c.what;
}

class ComPortLowLatencyTest : public ComPortTest,
                              public ::testing::WithParamInterface<LowLatencyCase> {};

TEST_P(ComPortLowLatencyTest, AskedOnOpenAndUndoneOnClose) {
    const LowLatencyCase& c = GetParam();
    FakeDriver driver = c.driver;
    const int original = driver.flags;
    driver.Install(port);

    ASSERT_TRUE(port.Open().ok());
    EXPECT_EQ(port.LowLatency(), c.lowWhileOpen);
    EXPECT_EQ(driver.sets, c.setsAfterOpen);
    // The line works either way.
    pty.Send("21DF\r");
    char got[5];
    EXPECT_EQ(port.Read(got, sizeof got).count, sizeof got);

    port.Close();
    EXPECT_FALSE(port.LowLatency());
    EXPECT_EQ(driver.sets, c.setsAfterClose);
    if (driver.hasFlags) {
        EXPECT_EQ(driver.flags, original) << "the driver's flags as found";
    }

    // Opened again, the same again: nothing is left over from the last time.
    driver.sets.clear();
    ASSERT_TRUE(port.Open().ok());
    EXPECT_EQ(driver.sets, c.setsAfterOpen);
    port.Close();
}

constexpr int kOther = ASYNC_SKIP_TEST;  // some flag of the driver's own, kept throughout

INSTANTIATE_TEST_SUITE_P(
    Drivers, ComPortLowLatencyTest,
    ::testing::Values(
        LowLatencyCase{"Grants",
                       {kOther, true, false, {}},
                       true,
                       {kOther | ASYNC_LOW_LATENCY},
                       {kOther | ASYNC_LOW_LATENCY, kOther}},
        LowLatencyCase{"AlreadyLow", {kOther | ASYNC_LOW_LATENCY, true, false, {}}, true, {}, {}},
        LowLatencyCase{"RefusesTheChange",
                       {kOther, true, true, {}},
                       false,
                       {kOther | ASYNC_LOW_LATENCY},
                       {kOther | ASYNC_LOW_LATENCY}},
        LowLatencyCase{"HasNoFlags", {0, false, false, {}}, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// A port held by another program is refused before anything of the device is touched: its owner
// keeps the driver's flags it set.
TEST_F(ComPortTest, RefusedOpenLeavesTheDriverAsFound) {
    FakeDriver driver;
    driver.Install(port);
    ComPort holder(pty.path);
    ASSERT_TRUE(holder.Open().ok());
    EXPECT_FALSE(port.Open().ok());  // busy: refused before anything was changed
    EXPECT_TRUE(driver.sets.empty());
    EXPECT_EQ(driver.flags, 0);
}

}  // namespace
}  // namespace kvx
