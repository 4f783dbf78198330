// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/com_port.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace kvx {

namespace {

using std::chrono::milliseconds;

// One character on the line at 4800 baud: start bit, 8 data bits, stop bit.
constexpr std::chrono::microseconds kCharTime{10 * 1000000 / 4800};

// The group that may read and write the device node, for the advice on EACCES. Serial ports
// belong to "dialout" on this platform; trust the node only when its group really has access.
std::string AccessGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0060) == 0060 && st.st_gid != 0) {
        group g{};
        group* found = nullptr;
        char buf[1024];
        if (getgrgid_r(st.st_gid, &g, buf, sizeof buf, &found) == 0 && found != nullptr) {
            return found->gr_name;
        }
    }
    return "dialout";
}

// Close waits this long at most for the output queue to empty: ample for any frame the protocol
// sends (the longest takes under 100 ms on the line), short enough not to hold a stuck line.
constexpr milliseconds kCloseDrainLimit{500};

bool IsUnsupportedByDevice(int err) {
    // A pseudo-terminal or a network bridge has no modem lines and may not count its output
    // queue; DTR/RTS and the wait for the queue are best effort there.
    return err == ENOTTY || err == EINVAL;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

// A call's failure as the port layer words it.
struct ComPort::Failure {
    PortCall call;
    int osError;
    std::string group = "dialout";
};

struct ComPort::Wait {
    short revents = 0;
    int error = 0;
};

// Holds the descriptor for one call so that a concurrent Close waits before releasing it.
class ComPort::UseScope {
  public:
    explicit UseScope(ComPort& port) : port_(port), fd_(port.BeginUse()) {}
    ~UseScope() {
        if (fd_ >= 0) port_.EndUse();
    }
    UseScope(const UseScope&) = delete;
    UseScope& operator=(const UseScope&) = delete;
    // -1 when the port is not open.
    int fd() const { return fd_; }

  private:
    ComPort& port_;
    int fd_;
};

ComPort::ComPort() : ComPort(std::string("COM1")) {}

ComPort::ComPort(std::string port) : port_(std::move(port)) {
    OnAfterOpen = [](ComPort& p) {
        if (Problem problem = p.SetDTR(true); !problem.ok()) return problem;
        return p.SetRTS(true);
    };
    SerialFlags.get = [](int fd, int& flags) {
        serial_struct s{};
        if (::ioctl(fd, TIOCGSERIAL, &s) < 0) return -1;
        flags = s.flags;
        return 0;
    };
    SerialFlags.set = [](int fd, int flags) {
        serial_struct s{};
        if (::ioctl(fd, TIOCGSERIAL, &s) < 0) return -1;
        s.flags = flags;
        return ::ioctl(fd, TIOCSSERIAL, &s);
    };
}

ComPort::~ComPort() {
    Close();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

int ComPort::BeginUse() {
    std::lock_guard lock(closeMutex_);
    if (!connected_) return -1;
    ++users_;
    return fd_;
}

void ComPort::EndUse() {
    std::lock_guard lock(closeMutex_);
    if (--users_ == 0) idle_.notify_all();
}

ComPort::Wait ComPort::WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd fds[2] = {{fd, events, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) return {};
        // Round up so that a wait never ends just before the deadline and loops on a 0 ms poll.
        const auto left = std::chrono::ceil<milliseconds>(deadline - now).count();
        const int r = ::poll(fds, 2, static_cast<int>(left));
        if (r < 0) {
            if (errno == EINTR) continue;
            return {0, errno};
        }
        if (fds[1].revents != 0) return {0, ECANCELED};
        if (r > 0) return {fds[0].revents, 0};
    }
}

void ComPort::RequestLowLatency(int fd) {
    int flags = 0;
    // A pseudo-terminal, a Bluetooth or network bridge has no such flags (ENOTTY, EINVAL); a
    // driver may refuse the change (EPERM): either way the line works as it is, only slower.
    if (!SerialFlags.get || SerialFlags.get(fd, flags) < 0) return;
    if ((flags & ASYNC_LOW_LATENCY) != 0) {
        lowLatency_ = true;  // already so: nothing of ours to undo
        return;
    }
    if (!SerialFlags.set || SerialFlags.set(fd, flags | ASYNC_LOW_LATENCY) < 0) return;
    found_.serialFlags = flags;
    lowLatency_ = true;
}

void ComPort::RestoreDevice(int fd) {
    if (found_.serialFlags && SerialFlags.set) SerialFlags.set(fd, *found_.serialFlags);
    if (found_.modemLines) {
        constexpr int kLines = TIOCM_DTR | TIOCM_RTS;
        int raise = *found_.modemLines & kLines;
        int drop = kLines & ~*found_.modemLines;
        if (raise != 0) ::ioctl(fd, TIOCMBIS, &raise);
        if (drop != 0) ::ioctl(fd, TIOCMBIC, &drop);
    }
    if (found_.line) ::tcsetattr(fd, TCSANOW, &*found_.line);
    found_ = {};
    lowLatency_ = false;
}

void ComPort::ReleaseDevice(int fd) {
    // Exclusivity is the tty's state, not the descriptor's: give it back before closing.
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);  // also drops the flock
}

Problem ComPort::Absence() const {
    std::lock_guard lock(closeMutex_);
    if (connected_) return {};
    return {ProblemCode::PortNotFound, 0, absence_};
}

void ComPort::SetAbsence(std::string reason) {
    std::lock_guard lock(closeMutex_);
    absence_ = std::move(reason);
}

Problem ComPort::Checked(PortCall call, Problem problem) {
    if (!problem.ok() && IsGone(problem.osError)) {
        // The reason first: whoever sees the port closed finds it there.
        SetAbsence(PortReason(call, problem.osError));
        Close();
    }
    return problem;
}

Problem ComPort::Open() {
    std::optional<Failure> failure;
    const bool opened = OpenDevice(failure);
    if (failure) {
        SetAbsence(PortReason(failure->call, failure->osError, failure->group));
        return PortProblem(failure->call, failure->osError, failure->group);
    }
    // Outside the locks: the handler uses the port itself. Its failure leaves the port open.
    return opened && OnAfterOpen ? OnAfterOpen(*this) : Problem{};
}

bool ComPort::OpenDevice(std::optional<Failure>& failure) {
    std::lock_guard oc(openCloseMutex_);
    if (connected_) return false;
    // Every way out below is a failure but the last.
    const auto failed = [&failure](Failure f) {
        failure = std::move(f);
        return false;
    };
    if (wakeRead_ < 0) {
        int p[2];
        if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) < 0) return failed({PortCall::Open, errno});
        wakeRead_ = p[0];
        wakeWrite_ = p[1];
    }
    const std::string path = DevicePath(port_);
    // O_NONBLOCK: open does not wait for carrier, and Read/Write wait in poll() instead.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == EACCES) return failed({PortCall::Open, err, AccessGroup(path)});
        return failed({PortCall::Open, err});
    }
    if (!::isatty(fd)) {
        ::close(fd);
        return failed({PortCall::Open, ENOTTY});
    }
    // TIOCEXCL keeps other users out but not root; the lock stops a second copy run as
    // root too. Lock first so that a refused open leaves the owner's TIOCEXCL alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return failed({PortCall::Open, err});
    }
    // Gives back what was changed so far (nothing before tcgetattr).
    const auto fail = [&](PortCall call) {
        const int err = errno;
        RestoreDevice(fd);
        ReleaseDevice(fd);
        return failed({call, err});
    };
    if (::ioctl(fd, TIOCEXCL) < 0) return fail(PortCall::Open);

    termios t{};
    if (::tcgetattr(fd, &t) < 0) return fail(PortCall::SetState);
    found_ = {};
    found_.line = t;
    if (int lines = 0; ::ioctl(fd, TIOCMGET, &lines) == 0) found_.modemLines = lines;
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR);
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN=1 a read() of 0 can only mean a hung-up device; Read has its own deadline.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, B4800) < 0 || ::cfsetospeed(&t, B4800) < 0 ||
        ::tcsetattr(fd, TCSANOW, &t) < 0) {
        return fail(PortCall::SetState);
    }
    RequestLowLatency(fd);
    // Bytes written to a pseudo-terminal before anyone opened it reach the first opener.
    // Input only: on a pseudo-terminal, flushing output would discard what the last user
    // wrote and the far side has not read yet (the end of programming of the run before).
    if (::tcflush(fd, TCIFLUSH) < 0) return fail(PortCall::Purge);

    std::lock_guard lock(closeMutex_);
    fd_ = fd;
    connected_ = true;
    absence_.clear();
    return true;
}

void ComPort::Close() {
    std::lock_guard oc(openCloseMutex_);
    int fd = -1;
    {
        std::unique_lock lock(closeMutex_);
        if (!connected_) return;
        connected_ = false;
        fd = fd_.exchange(-1);
        const char wake = 1;
        // EAGAIN only when a wake-up is already pending, which serves as well.
        if (::write(wakeWrite_, &wake, 1) < 0) {
        }
        idle_.wait(lock, [this] { return users_ == 0; });
    }
    // What was written must leave before the device is let go: the end-of-programming frame is
    // written just before the port closes. Only input is discarded once the queue is empty; on a
    // pseudo-terminal, discarding output would also drop what the far side has not read yet.
    // A vanished device cannot be flushed; it is released all the same, or it could never be
    // opened again.
    const auto deadline = Clock::now() + kCloseDrainLimit;
    int queued = 0;
    while (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(
            std::min<Clock::duration>(queued * kCharTime, deadline - Clock::now()));
    }
    ::tcflush(fd, queued > 0 ? TCIOFLUSH : TCIFLUSH);
    RestoreDevice(fd);
    ReleaseDevice(fd);
    char drain[16];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
}

void ComPort::CloseVanished() {
    if (!connected_) return;
    SetAbsence(PortReason(PortCall::Read, ENODEV));
    Close();
}

void ComPort::SetPort(const std::string& name) {
    if (name == port_) return;
    port_ = name;
    SetAbsence({});  // it was the old name's
    if (connected_) {
        Close();
        // Whatever stops it is the port's Absence() now, as after any Open.
        (void)Open();
    }
}

Problem ComPort::ClearBuffer(bool input, bool output) {
    const auto clear = [&]() -> Problem {
        UseScope use(*this);
        if (use.fd() < 0) return PortProblem(PortCall::Purge, EBADF);
        // Output is discarded only while the driver still holds some. A pseudo-terminal holds
        // none: what was written has reached the far side, and flushing would take it back
        // from there unread (the end of programming of a run just before).
        int queued = 1;
        if (output && ::ioctl(use.fd(), TIOCOUTQ, &queued) == 0 && queued <= 0) output = false;
        if (!input && !output) return {};
        const int queue = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
        if (::tcflush(use.fd(), queue) < 0) return PortProblem(PortCall::Purge, errno);
        return {};
    };
    return Checked(PortCall::Purge, clear());
}

PortTransfer ComPort::Write(const void* data, std::size_t count) {
    PortTransfer done = WriteDevice(data, count);
    done.problem = Checked(PortCall::Write, std::move(done.problem));
    return done;
}

PortTransfer ComPort::Read(void* buffer, std::size_t count) {
    PortTransfer done = ReadDevice(buffer, count);
    done.problem = Checked(PortCall::Read, std::move(done.problem));
    return done;
}

PortTransfer ComPort::WriteDevice(const void* data, std::size_t count) {
    const auto deadline = Clock::now() + milliseconds(15 * count + 200);
    UseScope use(*this);
    const int fd = use.fd();
    const auto failed = [](int err, std::size_t sent = 0) {
        return PortTransfer{sent, PortProblem(PortCall::Write, err)};
    };
    if (fd < 0) return failed(EBADF);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t accepted = 0;

    // Bytes still in the driver's queue, for the count of what really went out.
    const auto queued = [fd]() -> std::size_t {
        int q = 0;
        if (::ioctl(fd, TIOCOUTQ, &q) < 0 || q < 0) return 0;
        return static_cast<std::size_t>(q);
    };

    while (accepted < count) {
        const ssize_t w = ::write(fd, bytes + accepted, count - accepted);
        if (w > 0) {
            accepted += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) return failed(errno);
        const Wait wait = WaitFor(fd, POLLOUT, deadline);
        if (wait.error != 0) return failed(wait.error);
        if (wait.revents == 0) return {accepted - std::min(accepted, queued()), {}};
        if ((wait.revents & POLLOUT) == 0) return failed(EIO);
    }

    // tcdrain has no time limit: watch the output queue instead, sleeping about as long as
    // the queued characters need on the line.
    for (;;) {
        int q = 0;
        if (::ioctl(fd, TIOCOUTQ, &q) < 0) {
            if (IsUnsupportedByDevice(errno)) return {count, {}};  // cannot tell: taken as sent
            return failed(errno);
        }
        if (q <= 0) return {count, {}};
        const auto now = Clock::now();
        if (now >= deadline) return {count - std::min(count, static_cast<std::size_t>(q)), {}};
        if (const Wait wait = WaitFor(-1, 0, std::min(deadline, now + q * kCharTime));
            wait.error != 0) {
            return failed(wait.error);
        }
    }
}

PortTransfer ComPort::ReadDevice(void* buffer, std::size_t count) {
    const auto deadline = Clock::now() + milliseconds(5 * count + 300);
    UseScope use(*this);
    const int fd = use.fd();
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    const auto failed = [&got](int err) {
        return PortTransfer{got, PortProblem(PortCall::Read, err)};
    };
    if (fd < 0) return failed(EBADF);
    // Wait first: a reply is hardly ever there yet when its read begins (the request has only
    // just been written), so a read() before the first poll() would almost always be wasted.
    while (got < count) {
        const Wait wait = WaitFor(fd, POLLIN, deadline);
        if (wait.error != 0) return failed(wait.error);
        if (wait.revents == 0) return {got, {}};
        const ssize_t r = ::read(fd, bytes + got, count - got);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
            continue;
        }
        // VMIN=1: 0 is end of file, a hung-up or unplugged device, like EIO.
        if (r == 0) return failed(EIO);
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return failed(errno);
        // Reported as broken yet nothing to read: fail rather than poll the same state again.
        if (wait.revents & (POLLERR | POLLHUP | POLLNVAL)) return failed(EIO);
    }
    return {got, {}};
}

Problem ComPort::SetLine(int bit, bool on) {
    UseScope use(*this);
    if (use.fd() < 0) return PortProblem(PortCall::Escape, EBADF);
    if (::ioctl(use.fd(), on ? TIOCMBIS : TIOCMBIC, &bit) < 0 && !IsUnsupportedByDevice(errno)) {
        return PortProblem(PortCall::Escape, errno);
    }
    return {};
}

Problem ComPort::SetDTR(bool on) {
    return SetLine(TIOCM_DTR, on);
}

Problem ComPort::SetRTS(bool on) {
    return SetLine(TIOCM_RTS, on);
}

// ---------------------------------------------------------------------------------------------

bool PortNameBefore(const std::string& a, const std::string& b) {
    const int c = ::strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

PortList ComPort::EnumComPorts(const std::string& sysClassTty, const std::string& devRoot) {
    DIR* dir = ::opendir(sysClassTty.c_str());
    if (dir == nullptr) return {{}, PortProblem(PortCall::PortList, errno)};
    std::vector<std::string> ports;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            const int err = errno;
            ::closedir(dir);
            if (err != 0) return {{}, PortProblem(PortCall::PortList, err)};
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string base = sysClassTty + "/" + name;
        struct stat st {};
        // Virtual terminals and pseudo-terminals have no device behind them.
        if (::lstat((base + "/device").c_str(), &st) != 0) continue;
        // The 8250 driver lists every possible ttyS port; those without hardware have type 0.
        if (FILE* f = std::fopen((base + "/type").c_str(), "r")) {
            int type = -1;
            const bool phantom = std::fscanf(f, "%d", &type) == 1 && type == 0;
            std::fclose(f);
            if (phantom) continue;
        }
        // sysfs writes the '/' of a device in a subfolder of /dev as '!'.
        std::string devName = name;
        std::replace(devName.begin(), devName.end(), '!', '/');
        const std::string node = devRoot + "/" + devName;
        if (::stat(node.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) continue;
        // A device in a subfolder is listed by its whole path, which is how a name with a slash
        // is taken.
        ports.push_back(devName.find('/') == std::string::npos ? devName : "/dev/" + devName);
    }
    std::sort(ports.begin(), ports.end(), PortNameBefore);
    return {std::move(ports), {}};
}

std::string ComPort::DevicePath(const std::string& name) {
    // Files written for the old names keep working: COMn is the n-th on-board port.
    if (name.size() == 4 && name.compare(0, 3, "COM") == 0 && name[3] >= '1' && name[3] <= '8') {
        return "/dev/ttyS" + std::string(1, static_cast<char>(name[3] - 1));
    }
    // Any name with a slash is a path, relative ones too ("./port1").
    if (name.find('/') != std::string::npos) return name;
    return "/dev/" + name;
}

}  // namespace kvx
