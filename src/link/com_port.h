// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one serial port object of the program (raw 4800 8N1 on POSIX termios). While open it asks
// the driver for low latency; Close gives the device back as it found it (termios, DTR and RTS,
// the driver's flags).
// Blocking calls; Read/Write/ClearBuffer are used by one thread at a time (worker or poller),
// Open/Close/SetPort by the window's thread. Close from another thread ends a blocked Read or
// Write promptly.
#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/problem.h"
#include "link/port_problem.h"

namespace kvx {

// The serial devices present, or why they could not be listed.
struct PortList {
    std::vector<std::string> names;
    Problem problem;
};

// The order of port lists: by name without regard to case (COM10 before COM2), then by exact
// text so that two names never count as equal.
bool PortNameBefore(const std::string& a, const std::string& b);

class ComPort {
  public:
    ComPort();
    explicit ComPort(std::string port);
    virtual ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    const std::string& Port() const { return port_; }
    bool Connected() const { return connected_.load(); }
    // Why the port is not open: PortNotFound, its detail the reason in words for the user (why
    // its last Open failed, or that the device went away while in use), empty while open and
    // before any Open under this name.
    kvx::Problem Absence() const;

    // A failure of OnAfterOpen is returned with the port left open.
    kvx::Problem Open();
    // Lets what was written leave first (within the write time limit), then discards the
    // input and releases the device.
    void Close();
    // Close() for a device seen to go away from outside the port (its name vanished): Absence()
    // then says so, as after a read that found it gone.
    void CloseVanished();
    void SetPort(const std::string& name);
    // The three line operations of a job are virtual so that a scripted line can stand in for
    // the device where a real one would only add its time-outs (the fuzz targets).
    // A call that finds the device gone (an unplugged adapter, a hung-up line) closes the port,
    // so that it can be opened again, and returns its problem all the same.
    virtual kvx::Problem ClearBuffer(bool input, bool output);
    virtual PortTransfer Write(const void* data, std::size_t count);
    PortTransfer Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Returns when count bytes arrived or 5*count + 300 ms after the call.
    virtual PortTransfer Read(void* buffer, std::size_t count);
    kvx::Problem SetDTR(bool on);
    kvx::Problem SetRTS(bool on);

    // Runs after every successful Open; by default raises DTR, then RTS.
    std::function<kvx::Problem(ComPort&)> OnAfterOpen;

    // The driver's serial flags (TIOCGSERIAL, TIOCSSERIAL): each returns 0, or -1 with errno
    // set. Tests put a driver here that grants what a pseudo-terminal refuses.
    struct SerialFlagsAccess {
        std::function<int(int fd, int& flags)> get;
        std::function<int(int fd, int flags)> set;
    };
    SerialFlagsAccess SerialFlags;
    // Whether the driver took low-latency mode at the last Open: a USB adapter then hands each
    // reply over at once instead of holding it for its latency timer.
    bool LowLatency() const { return lowLatency_.load(); }

    // Serial devices present, sorted without regard to case. Roots are injectable for tests.
    static PortList EnumComPorts(const std::string& sysClassTty = "/sys/class/tty",
                                 const std::string& devRoot = "/dev");
    // COM1..COM8 -> /dev/ttyS0..7, a bare name -> /dev/<name>, a name with a slash is a path
    // and stays as it is.
    static std::string DevicePath(const std::string& name);

  private:
    using Clock = std::chrono::steady_clock;
    class UseScope;
    struct Failure;
    struct Wait;
    // Marks the descriptor as in use so that Close waits before releasing it; -1 when the port
    // is not open.
    int BeginUse();
    void EndUse();
    // Waits for events on the device or for Close until the deadline: the device's revents, 0 on
    // time-out; the error ECANCELED when Close interrupts.
    Wait WaitFor(int fd, short events, Clock::time_point deadline);
    kvx::Problem SetLine(int bit, bool on);
    // Opens, locks and sets up the device: true when it did, false when it was open already;
    // the failure with its call and error.
    bool OpenDevice(std::optional<Failure>& failure);
    PortTransfer WriteDevice(const void* data, std::size_t count);
    PortTransfer ReadDevice(void* buffer, std::size_t count);
    // Asks the driver for low latency, keeping what to restore; a driver that refuses is left as
    // it is.
    void RequestLowLatency(int fd);
    // Termios, DTR and RTS and the driver's flags as Open found them.
    void RestoreDevice(int fd);
    void ReleaseDevice(int fd);
    // A call's problem, after closing the port when it shows the device gone.
    kvx::Problem Checked(PortCall call, kvx::Problem problem);
    void SetAbsence(std::string reason);

    std::string port_ = "COM1";
    std::atomic<bool> connected_{false};
    std::atomic<int> fd_{-1};
    int wakeRead_ = -1;  // self-pipe: Close writes here to end a blocked poll()
    int wakeWrite_ = -1;
    std::mutex openCloseMutex_;      // one Open or Close at a time
    mutable std::mutex closeMutex_;  // guards fd_, connected_ changes and users_
    std::condition_variable idle_;
    int users_ = 0;        // Read/Write/... calls currently using fd_
    std::string absence_;  // the reason of Absence(); guarded by closeMutex_
    // What Open found, for Close to put back; set and used under openCloseMutex_.
    struct Found {
        std::optional<termios> line;
        std::optional<int> modemLines;   // TIOCM_DTR and TIOCM_RTS as they were
        std::optional<int> serialFlags;  // only when low latency was switched on
    };
    Found found_;
    std::atomic<bool> lowLatency_{false};
};

}  // namespace kvx
