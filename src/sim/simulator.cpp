// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "model/text_catalogue.h"

namespace kvx {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The time of one character on the line as a steady-clock duration; it spaces both the paced
// arrival of request characters and the sending of reply characters.
const auto kCharTime = std::chrono::duration_cast<SteadyClock::duration>(
    std::chrono::duration<double>(Simulator::kCharSeconds));

// Longest line kept while waiting for its carriage return; the longest request is 39 characters.
constexpr std::size_t kMaxLine = 1024;

// Lower-case hex digits fail this test, so a request written in lower case is rejected as a whole.
bool IsUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Example: month 2 of year 24 gives 29 days, of year 23 gives 28; year 0 also counts as a leap
// year because 0 % 4 is 0.
int DaysIn(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return year % 4 == 0 ? 29 : 28;  // two-digit year: every fourth year in this century
        default:
            return 31;  // also for the out-of-range months a clock set may carry
    }
}

// One minute on. Works on raw values too (a set clock may hold month 0 or minute 75): every
// field that is out of range carries at its next step, so the clock never sticks.
void AddMinute(SimClock& c) {
    // Example: 99-12-31 23:59 becomes 00-01-01 00:00: minute 60 carries to hour 24, which carries
    // to day 32, beyond 31, then month 13 and year 100, which wraps to 0.
    if (++c.minute < 60) return;
    c.minute = 0;
    if (++c.hour < 24) return;
    c.hour = 0;
    if (++c.day <= DaysIn(c.month, c.year)) return;
    c.day = 1;
    if (++c.month <= 12) return;
    c.month = 1;
    if (++c.year > 99) c.year = 0;
}

// Reads errno when called, so callers must call it before anything else that can change errno;
// OpenMaster calls it before close().
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + Tr(std::strerror(errno));
}

// A new pseudo-terminal master, its slave unlocked and raw. -1 with error set on failure.
int OpenMaster(std::string& slavePath, std::string& error) {
    // Non-blocking, so the read loops in Serve and DoHangUp end with EAGAIN instead of waiting;
    // O_NOCTTY keeps the master from becoming this process's controlling terminal.
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("posix_openpt");
        return -1;
    }
    char name[128] = {};
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0) {
        error = ErrnoText("pseudo-terminal setup");
        close(fd);
        return -1;
    }
    slavePath = name;
    // Settings made through the master apply to the slave, so the line is raw even for a reader
    // that does not set it up itself; no slave descriptor is kept, so hang-ups stay visible.
    termios tio{};
    // When the attributes cannot be read, the master is still returned with the line left as it
    // was.
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&tio, B4800);
        cfsetospeed(&tio, B4800);
        tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

// Makes link point at target, replacing an old link in one step; never replaces a real file.
bool PointLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat st {};
    // lstat looks at the link itself, so a dangling old link can be replaced while a regular file
    // or directory is refused; a path that does not exist passes.
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = Tr("%1 exists and is not a symbolic link", {link});
        return false;
    }
    // The process id keeps two simulators apart, and rename() swaps the new link in at once, so a
    // reader never finds the path missing.
    const std::string temporary = link + ".new" + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), link.c_str()) != 0) {
        error = ErrnoText(("symlink " + link).c_str());
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

Simulator::Simulator() : Simulator(Options{}) {}

// Both spaces start as all 0xFF; the fresh images then fill only their blocks, so every other
// address reads 0xFF.
Simulator::Simulator(Options options)
    : options_(std::move(options)),
      space16_(kSpaceSize, 0xFF),
      space24_(kSpaceSize, 0xFF),
      clockSetAt_(SteadyClock::now()) {
    LoadImages(FreshImages());
}

Simulator::~Simulator() {
    Stop();
}

bool Simulator::Start() {
    // A second Start while running changes nothing and reports success.
    if (running_.load()) return true;
    std::lock_guard lock(mutex_);
    error_.clear();
    master_ = OpenMaster(slavePath_, error_);
    if (master_ < 0) return false;
    int pipeFds[2];
    // The wake pipe lets Stop and HangUp interrupt the serving thread's poll(), which would
    // otherwise wait forever.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = ErrnoText("pipe");
        CloseFds();
        return false;
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    if (!options_.symlink.empty() && !PointLink(options_.symlink, slavePath_, error_)) {
        CloseFds();
        return false;
    }
    // These are reset before the thread starts, so a Start after a Stop does not see an old stop
    // or hang-up request.
    stopping_ = false;
    hangUpWanted_ = false;
    running_ = true;
    thread_ = std::thread(&Simulator::Serve, this);
    return true;
}

void Simulator::Stop() {
    // Stop wakes the thread and joins it before taking the mutex, so Serve and DoHangUp can still
    // lock it while finishing.
    if (!running_.load()) return;
    stopping_ = true;
    if (wakeWrite_ >= 0) {
        const char c = 'x';
        [[maybe_unused]] ssize_t n = write(wakeWrite_, &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    if (!options_.symlink.empty()) {
        char target[256] = {};
        // readlink does not add a terminating zero, so only len bytes are compared; the link is
        // removed only while it still names this simulator's terminal, leaving one repointed by
        // another run alone.
        const ssize_t len = readlink(options_.symlink.c_str(), target, sizeof target - 1);
        if (len > 0 && slavePath_ == std::string(target, static_cast<std::size_t>(len)))
            unlink(options_.symlink.c_str());
    }
    CloseFds();  // closing the master hangs up every open file of the slave
    running_ = false;
    hangUpWanted_ = false;
    // A HangUp still waiting sees running_ false in its predicate and returns.
    hangUpDone_.notify_all();
}

void Simulator::CloseFds() {
    // Each descriptor is set to -1, so a later CloseFds, Stop or destructor never closes a number
    // twice.
    for (int* fd : {&master_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

std::string Simulator::SlavePath() const {
    std::lock_guard lock(mutex_);
    return slavePath_;
}

std::string Simulator::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// wait_for releases the mutex while waiting, which lets the serving thread lock it in DoHangUp;
// the result is false when not running, after 2 s without an answer, or when the hang-up failed.
bool Simulator::HangUp() {
    // Done by the serving thread, so that nothing it has half read survives the hang-up.
    std::unique_lock lock(mutex_);
    if (!running_.load()) return false;
    hangUpWanted_ = true;
    hangUpOk_ = false;
    const char c = 'h';
    [[maybe_unused]] ssize_t n = write(wakeWrite_, &c, 1);
    const bool done = hangUpDone_.wait_for(lock, std::chrono::seconds(2),
                                           [&] { return !hangUpWanted_ || !running_.load(); });
    return done && hangUpOk_;
}

// Runs on the serving thread without the mutex held: SlavePath() locks it itself, and the lock is
// taken below only once the descriptors are ready to be swapped.
void Simulator::DoHangUp() {
    const std::string path = SlavePath();
    bool ok = false;
    // The same device node, hung up under its users: needs the right to open it (a port opened
    // exclusively keeps others out) and CAP_SYS_ADMIN.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ok = ioctl(fd, TIOCVHANGUP) == 0;
        close(fd);
    }
    std::string newPath, error;
    int newMaster = -1;
    if (!ok) {
        // Otherwise the adapter is unplugged and another one plugged in: closing the master makes
        // the device vanish under its users, and a new pseudo-terminal takes its place.
        newMaster = OpenMaster(newPath, error);
        ok = newMaster >= 0;
    }
    // What was on its way is lost with the line.
    char drain[512];
    // The master is non-blocking, so this reads until nothing is left and then stops.
    while (read(master_, drain, sizeof drain) > 0) {
    }
    std::lock_guard lock(mutex_);
    // Closing the old master makes the old slave vanish; the symbolic link, if one is kept, is
    // moved to the new device.
    if (newMaster >= 0) {
        close(master_);
        master_ = newMaster;
        slavePath_ = newPath;
        if (!options_.symlink.empty()) ok = PointLink(options_.symlink, newPath, error);
    }
    // error_ changes only on failure, preferring the message from OpenMaster or PointLink.
    if (!ok) error_ = error.empty() ? ErrnoText("hang-up") : error;
    hangUpWanted_ = false;
    hangUpOk_ = ok;
    hangUpDone_.notify_all();
}

// ---- memory and settings ------------------------------------------------------------------

void Simulator::LoadImages(const Images& images) {
    std::lock_guard lock(mutex_);
    // Each image is copied whole to its fixed address; main, text and phone go to the 16-bit
    // space, touch to the 24-bit space.
    std::copy_n(images.main.begin(), kBlockSize, space16_.begin() + kMainAddress);
    std::copy_n(images.text.begin(), kBlockSize, space16_.begin() + kTextAddress);
    std::copy_n(images.phone.begin(), kBlockSize, space16_.begin() + kPhoneAddress);
    std::copy_n(images.touch.begin(), kBlockSize, space24_.begin() + kTouchAddress);
}

Images Simulator::ReadImages() const {
    std::lock_guard lock(mutex_);
    Images images = FreshImages();
    std::copy_n(space16_.begin() + kMainAddress, kBlockSize, images.main.begin());
    std::copy_n(space16_.begin() + kTextAddress, kBlockSize, images.text.begin());
    std::copy_n(space16_.begin() + kPhoneAddress, kBlockSize, images.phone.begin());
    std::copy_n(space24_.begin() + kTouchAddress, kBlockSize, images.touch.begin());
    return images;
}

std::uint8_t Simulator::Peek(std::uint16_t address) const {
    std::lock_guard lock(mutex_);
    return space16_[address];
}

void Simulator::Poke(std::uint16_t address, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    space16_[address] = value;
}

std::uint8_t Simulator::PeekExt(std::uint32_t address) const {
    std::lock_guard lock(mutex_);
    // Extended addresses outside the space read as 0xFF, and writes there are dropped below.
    return address < kSpaceSize ? space24_[address] : 0xFF;
}

void Simulator::PokeExt(std::uint32_t address, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    if (address < kSpaceSize) space24_[address] = value;
}

void Simulator::SetState(std::uint8_t state) {
    std::lock_guard lock(mutex_);
    state_ = state;
    // Clearing registering_ cancels a registration in progress, so the state set here is the one
    // reported.
    registering_ = false;
}

std::uint8_t Simulator::State() const {
    std::lock_guard lock(mutex_);
    return StateLocked();
}

std::uint8_t Simulator::StateLocked() const {
    // Registration ends by itself once its time is up.
    return registering_ && SteadyClock::now() >= registeredAt_ ? 4 : state_;
}

void Simulator::SetVersion(const std::string& version) {
    std::lock_guard lock(mutex_);
    version_.fill(0);
    // A longer version is cut to the field's size; a shorter one is padded with zero bytes.
    std::copy_n(version.begin(), std::min(version.size(), version_.size()), version_.begin());
}

void Simulator::SetClock(const SimClock& clock) {
    std::lock_guard lock(mutex_);
    clockBase_ = clock;
    // The clock is kept as a base plus the moment it was set; ClockLocked adds the whole minutes
    // elapsed since then.
    clockSetAt_ = SteadyClock::now();
}

SimClock Simulator::Clock() const {
    std::lock_guard lock(mutex_);
    return ClockLocked();
}

SimClock Simulator::ClockLocked() const {
    SimClock c = clockBase_;
    const auto minutes =
        std::chrono::duration_cast<std::chrono::minutes>(SteadyClock::now() - clockSetAt_).count();
    // Example: a base of 10:58 read 3 min 59 s after being set gives three steps, 11:01; the loop
    // runs once for every elapsed minute.
    for (long long i = 0; i < minutes; ++i) AddMinute(c);
    return c;
}

void Simulator::AdvanceClock(std::chrono::minutes minutes) {
    std::lock_guard lock(mutex_);
    // Moving the setting moment back makes the clock read that many minutes later without touching
    // the base.
    clockSetAt_ -= minutes;
}

void Simulator::SetLevel(int input, std::uint8_t level) {
    std::lock_guard lock(mutex_);
    if (input >= 0 && input < static_cast<int>(levels_.size())) {
        levels_[static_cast<std::size_t>(input)] = level;
        // A fixed level ends any wave on that input.
        waves_[static_cast<std::size_t>(input)].reset();
    }
}

void Simulator::SetLevelWave(int input, std::uint8_t low, std::uint8_t high,
                             std::chrono::seconds period) {
    std::lock_guard lock(mutex_);
    if (input < 0 || input >= static_cast<int>(waves_.size())) return;
    // Bounds given the wrong way round are swapped, the period is at least 1 s, and the wave
    // starts now at phase 0, its middle value.
    waves_[static_cast<std::size_t>(input)] =
        LevelWave{std::min(low, high), std::max(low, high),
                  std::max(period, std::chrono::seconds(1)), SteadyClock::now()};
}

void Simulator::PresentKey(const std::array<std::uint8_t, 8>& code) {
    std::lock_guard lock(mutex_);
    key_ = code;
    keyPresent_ = true;
}

void Simulator::SetImei(const std::string& imei, bool lfCr) {
    std::lock_guard lock(mutex_);
    // The IMEI is always 20 characters: longer text is cut, shorter text is padded with spaces.
    imei_ = imei.substr(0, 20);
    imei_.resize(20, ' ');
    imeiLfCr_ = lfCr;
}

std::string Simulator::Imei() const {
    std::lock_guard lock(mutex_);
    return imei_;
}

void Simulator::InjectFault(int command, SimFault kind, int count, int param) {
    // A count of zero or less adds nothing.
    if (count <= 0) return;
    std::lock_guard lock(mutex_);
    // Faults for one command queue in order; the first is used up before the next applies.
    faults_[command].push_back(Fault{kind, count, param});
}

void Simulator::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// The copy keeps the count before it is decremented; the entry is removed when it reaches zero, so
// a fault injected with count 2 spoils exactly two replies.
bool Simulator::TakeFaultLocked(int command, Fault& fault) {
    auto it = faults_.find(command);
    if (it == faults_.end() || it->second.empty()) return false;
    Fault& front = it->second.front();
    fault = front;
    if (--front.count <= 0) it->second.erase(it->second.begin());
    return true;
}

std::vector<SimRequest> Simulator::Requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void Simulator::ClearRequests() {
    std::lock_guard lock(mutex_);
    log_.clear();
    rejected_ = 0;
}

bool Simulator::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // count is the total logged since the last ClearRequests; false when the timeout passes first.
    return logChanged_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

std::size_t Simulator::Rejected() const {
    std::lock_guard lock(mutex_);
    return rejected_;
}

// ---- the line -----------------------------------------------------------------------------

bool Simulator::WaitForWake(std::chrono::milliseconds timeout) {
    // True on stop or on a wake byte, which is left unread so the serving thread's next poll()
    // still sees it; false once the timeout has passed.
    pollfd p{wakeRead_, POLLIN, 0};
    const auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        if (stopping_.load()) return true;
        // Rounded up: a wait may end late by the scheduler, never early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return false;
        // A timeout or EINTR goes round again with the time left recomputed.
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r > 0) return true;
    }
}

void Simulator::Serve() {
    if (options_.pace) {
        // A paced reply is only as punctual as the wake-ups of this thread; on a busy machine a
        // real-time priority keeps them on time. Best effort: without the right it stays normal.
        sched_param param{};
        param.sched_priority = 1;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    }
    std::string line;
    bool overlong = false;
    SteadyClock::time_point lastArrival{};
    char buffer[512];
    while (!stopping_.load()) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const int r = poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Wake bytes are handled before any input, so a hang-up happens before data waiting on the
        // master is read; that data is then drained by DoHangUp.
        if (fds[1].revents != 0) {
            if (stopping_.load()) break;
            char drain[16];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
            bool hangUp;
            {
                std::lock_guard lock(mutex_);
                hangUp = hangUpWanted_;
            }
            if (hangUp) {
                DoHangUp();
                // A half-received request does not survive the hang-up.
                line.clear();
                overlong = false;
            }
            continue;
        }
        // A hang-up reported together with data counts only after the data is read, so the last
        // request before the hang-up is still answered.
        bool hungUp = (fds[0].revents & (POLLHUP | POLLERR)) != 0 && !(fds[0].revents & POLLIN);
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            // On a pseudo-terminal master, EIO means no slave is open any more.
            if (n < 0 && errno == EIO) hungUp = true;
            const auto now = SteadyClock::now();
            for (ssize_t i = 0; i < n; ++i) {
                // Paced, the characters arrive one line time after another, never sooner.
                SteadyClock::time_point arrival = now;
                if (options_.pace) {
                    // Example: three characters read together at t, with the previous one already
                    // in the past, arrive at t+T, t+2T and t+3T; a read before t+3T continues
                    // after t+3T.
                    arrival = std::max(now, lastArrival) + kCharTime;
                    lastArrival = arrival;
                }
                const char c = buffer[i];
                // Only the carriage return ends a request; a line feed stays in the line and makes
                // it fail the hex test.
                if (c == '\r') {
                    if (overlong) {
                        std::lock_guard lock(mutex_);
                        ++rejected_;
                    } else {
                        HandleLine(line, arrival);
                    }
                    line.clear();
                    overlong = false;
                } else if (line.size() < kMaxLine) {
                    line.push_back(c);
                } else {
                    overlong = true;
                }
            }
        }
        if (hungUp) {
            // Nobody holds the slave: what was half received is lost with the line. Wait, do
            // not spin on the hang-up that poll() keeps reporting.
            line.clear();
            overlong = false;
            // Waits up to 10 ms, less if Stop or HangUp writes a wake byte.
            WaitForWake(std::chrono::milliseconds(10));
        }
    }
}

std::string Simulator::ReplyTo(const std::string& line, SteadyClock::time_point arrived,
                               std::optional<Fault>& fault) {
    // Rejected lines are only counted; every accepted request is logged, even one whose reply a
    // fault suppresses.
    std::lock_guard lock(mutex_);
    SimRequest logged;
    logged.when = arrived;
    std::string reply;
    Fault taken;
    bool faulty = false;
    if (line == "IMEI") {
        logged.command = kImeiLine;
        faulty = TakeFaultLocked(kImeiLine, taken);
        // The IMEI request is plain text and is matched before the hex test; its reply line ends
        // CR LF, or LF CR when so set.
        reply = imei_ + (imeiLfCr_ ? "\n\r" : "\r\n");
    } else {
        // An even number of upper-case hex digits: "0ABC" passes, "0abc" and "ABC" are rejected.
        const bool hex = !line.empty() && line.size() % 2 == 0 &&
                         std::all_of(line.begin(), line.end(), IsUpperHex);
        const Bytes request = hex ? DecodeFrame(line + '\r') : Bytes{};
        if (!hex || !ChecksumOk(request) || !WellFormed(request)) {
            ++rejected_;
            return {};
        }
        // Faults are taken only for well-formed requests, so a rejected request does not use one
        // up.
        faulty = TakeFaultLocked(request[0], taken);
        const bool badStatus = faulty && taken.kind == SimFault::WriteStatus;
        // With a write-status fault of param 5 the reply carries status 5; Answer then skips the
        // copy, so memory keeps its old bytes.
        reply = Answer(request, badStatus ? std::max(taken.param, 1) & 0xFF : 0, logged);
        // Corruption applies only to a reply that exists; the finish command gets none.
        if (faulty && !reply.empty()) reply = CorruptFrame(reply, taken);
    }
    log_.push_back(std::move(logged));
    logChanged_.notify_all();
    if (faulty) fault = taken;
    return reply;
}

std::string Simulator::Respond(const std::string& line) {
    std::optional<Fault> fault;
    std::string reply = ReplyTo(line, SteadyClock::now(), fault);
    // Only NoReply is applied here; ShortReply and Delay take effect in HandleLine alone.
    return fault && fault->kind == SimFault::NoReply ? std::string() : reply;
}

void Simulator::HandleLine(const std::string& line, SteadyClock::time_point arrived) {
    // Paced, the answer waits for the moment the carriage return would have fully arrived.
    if (options_.pace) {
        while (SteadyClock::now() < arrived && !stopping_.load())
            std::this_thread::sleep_until(arrived);
    }
    std::optional<Fault> fault;
    std::string reply = ReplyTo(line, arrived, fault);
    if (fault) {
        switch (fault->kind) {
            case SimFault::NoReply:
                return;
            case SimFault::ShortReply: {
                // At least one character is cut: a 10-character reply with param 3 keeps 7, and a
                // param larger than the reply leaves nothing, so nothing is sent.
                const auto cut = static_cast<std::size_t>(std::max(fault->param, 1));
                reply.resize(reply.size() - std::min(reply.size(), cut));
                break;
            }
            case SimFault::Delay:
                // A stop or hang-up during the delay drops the reply; afterwards a paced reply is
                // scheduled from the end of the delay.
                if (WaitForWake(std::chrono::milliseconds(fault->param))) return;
                arrived = SteadyClock::now();
                break;
            default:
                break;
        }
    }
    if (!reply.empty()) SendReply(reply, arrived);
}

std::string Simulator::CorruptFrame(const std::string& reply, const Fault& fault) {
    Bytes bytes = DecodeFrame(reply);
    switch (fault.kind) {
        case SimFault::BadChecksum:
            // The last byte is the checksum; adding 1 wraps at 256, and the bytes are encoded as
            // they are so it stays wrong.
            bytes.back() = static_cast<std::uint8_t>(bytes.back() + 1);
            return EncodeFrame(bytes);
        case SimFault::WrongEcho: {
            // Only the chosen byte is wrong: the checksum is made to match it again.
            const std::size_t last = bytes.size() >= 2 ? bytes.size() - 2 : 0;
            const auto at = std::min(static_cast<std::size_t>(std::max(fault.param, 0)), last);
            bytes[at] ^= 0x01;
            bytes.pop_back();
            return BuildFrame(bytes);
        }
        default:
            return reply;
    }
}

bool Simulator::WellFormed(const Bytes& r) {
    // r holds the checksum as its last byte.
    const std::size_t size = r.size();
    // The size counts the checksum, so 2 is a command alone and a read is command, two address
    // bytes, n and checksum.
    if (size < 2) return false;
    // The sum is done in 32 bits, so a read at 0xFFFF does not wrap round to address 0.
    auto fits = [](std::uint32_t address, std::size_t n) { return address + n <= kSpaceSize; };
    switch (r[0]) {
        case CmdIdentify:
        case CmdFinish:
        case CmdRegister:
        case CmdReadClock:
        case CmdTouchKey:
            return size == 2;
        case CmdSetClock:
            return size == 7;
        case CmdAnalog:
            return size == 3 && r[1] < 8;
        case CmdRead:
            // The address is little-endian: bytes 0x34 0x12 give 0x1234.
            return size == 5 && r[3] >= 1 && fits(r[1] | r[2] << 8, r[3]);
        case CmdWrite:
            // A write carries 1 to 14 data bytes, and the frame must be exactly as long as n says.
            return size >= 5 && r[3] >= 1 && r[3] <= 14 && size == 5u + r[3] &&
                   fits(r[1] | r[2] << 8, r[3]);
        case CmdReadExt:
            return size == 6 && r[4] >= 1 && fits(r[1] | r[2] << 8 | r[3] << 16, r[4]);
        case CmdWriteExt:
            return size >= 6 && r[4] >= 1 && r[4] <= 13 && size == 6u + r[4] &&
                   fits(r[1] | r[2] << 8 | r[3] << 16, r[4]);
        default:
            return false;
    }
}

std::string Simulator::Answer(const Bytes& r, int writeStatus, SimRequest& logged) {
    // The logged data leaves out the command byte and the checksum.
    logged.command = r[0];
    logged.data.assign(r.begin() + 1, r.end() - 1);
    Bytes out{r[0]};
    switch (r[0]) {
        case CmdIdentify:
            out.push_back(StateLocked());
            out.insert(out.end(), version_.begin(), version_.end());
            break;
        case CmdRead:
        case CmdReadExt:
        case CmdWrite:
        case CmdWriteExt: {
            const bool ext = r[0] == CmdReadExt || r[0] == CmdWriteExt;
            const bool write = r[0] == CmdWrite || r[0] == CmdWriteExt;
            const std::size_t head = ext ? 5 : 4;  // command, address bytes, n
            logged.address = r[1] | r[2] << 8 | (ext ? r[3] << 16 : 0);
            logged.n = r[head - 1];
            auto& space = ext ? space24_ : space16_;
            const auto from = space.begin() + logged.address;
            // The reply echoes the command, address and n, then either the read bytes or the
            // status byte of a write.
            out.assign(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(head));
            if (write) {
                if (writeStatus == 0)
                    std::copy_n(r.begin() + static_cast<std::ptrdiff_t>(head), logged.n, from);
                out.push_back(static_cast<std::uint8_t>(writeStatus));
            } else {
                out.insert(out.end(), from, from + logged.n);
            }
            break;
        }
        case CmdFinish:
            return {};
        case CmdRegister:
            // No SIM card, no registration; otherwise "registering" for a while, then registered.
            if (state_ != 6) {
                state_ = 3;
                registering_ = true;
                registeredAt_ = SteadyClock::now() + options_.registerTime;
            }
            break;
        case CmdSetClock:
            // The fields are taken raw, without range checks; AddMinute copes with any values.
            clockBase_ = SimClock{r[1], r[2], r[3], r[4], r[5]};
            clockSetAt_ = SteadyClock::now();
            [[fallthrough]];
        case CmdReadClock: {
            // Both replies are the clock record, which begins with the set command's code.
            const SimClock c = ClockLocked();
            out = {CmdSetClock, c.year, c.month, c.day, c.hour, c.minute};
            break;
        }
        case CmdAnalog:
            logged.n = r[1];
            out.push_back(r[1]);
            // Example: low 100, high 250, period 4 s, read 1 s after the start: phase 0.25, sin 1,
            // so 175 + 75 = 250, plus jitter of -2 to 2, clamped to 0-255.
            if (const auto& wave = waves_[r[1]]) {
                const double phase =
                    std::chrono::duration<double>(SteadyClock::now() - wave->start) / wave->period;
                const double middle = (wave->low + wave->high) / 2.0;
                const double swing = (wave->high - wave->low) / 2.0;
                // A linear congruential step; bits 16 and up, taken modulo 5 and less 2, give the
                // jitter from -2 to 2.
                noise_ = noise_ * 1103515245u + 12345u;
                const int jitter = static_cast<int>((noise_ >> 16) % 5) - 2;
                const int level = static_cast<int>(std::lround(
                                      middle + swing * std::sin(2 * std::numbers::pi * phase))) +
                                  jitter;
                out.push_back(static_cast<std::uint8_t>(std::clamp(level, 0, 255)));
            } else {
                out.push_back(levels_[r[1]]);
            }
            break;
        case CmdTouchKey:
            // A key is reported once; the reader then waits for the next touch.
            out.push_back(keyPresent_ ? 1 : 0);
            if (keyPresent_)
                out.insert(out.end(), key_.begin(), key_.end());
            else
                out.insert(out.end(), 8, 0);
            // Cleared even when no key was present, so each touch is reported to one request only.
            keyPresent_ = false;
            break;
        default:
            return {};
    }
    return BuildFrame(out);
}

void Simulator::SendReply(const std::string& reply, SteadyClock::time_point arrived) {
    // Paced, character i leaves so that it has fully arrived (i + 1) line times after the
    // request did; the schedule is absolute, so late wake-ups do not add up.
    std::size_t sent = 0;
    // A stop ends the sending midway; what was not written is lost.
    while (sent < reply.size() && !stopping_.load()) {
        std::size_t chunk = reply.size() - sent;
        if (options_.pace) {
            // Example: a 4-character reply to a request that arrived at t leaves its characters by
            // t+T, t+2T, t+3T and t+4T, one write each.
            const auto due = arrived + kCharTime * static_cast<long>(sent + 1);
            if (SteadyClock::now() < due) std::this_thread::sleep_until(due);
            chunk = 1;
        }
        const ssize_t n = write(master_, reply.data() + sent, chunk);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd fds[2] = {{master_, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
            if (poll(fds, 2, 100) > 0 && fds[1].revents != 0) return;
        } else {
            return;  // nobody at the other end any more: the reply is lost like on a cut line
        }
    }
}

}  // namespace kvx
