// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one serial port object of the program (raw 4800 8N1 on POSIX termios).
// Blocking calls; Read/Write/ClearBuffer are used by one thread at a time (worker or poller),
// Open/Close/SetPort by the window's thread. Close from another thread ends a blocked Read or
// Write promptly.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Error of the port layer: a code of the table below and the system's error number.
class EComPort : public std::runtime_error {
  public:
    enum Code : int {
        OpenFailed = 1,       // "Unable to open com port"
        WriteFailed = 2,      // "WriteFile function failed"
        ReadFailed = 3,       // "ReadFile function failed"
        PurgeFailed = 5,      // "PurgeComm function failed"
        SetStateFailed = 7,   // "SetCommState function failed"
        TimeoutsFailed = 8,   // "SetCommTimeouts failed"
        SetupFailed = 9,      // "SetupComm function failed"
        EscapeFailed = 12,    // "EscapeCommFunction function failed"
        PortListFailed = 23,  // "Registry error"
    };
    EComPort(int code, int osError);
    // group: the group that may use the device, named in the advice for EACCES.
    EComPort(int code, int osError, const std::string& group);
    int code() const { return code_; }
    int osError() const { return osError_; }
    static const char* CodeText(int code);
    // Why a device could not be used, in words for the user: "used by another program",
    // "no such device", the group to join for a missing permission, ...
    std::string Reason() const;

  private:
    int code_;
    int osError_;
    std::string group_;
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
    // Why the port is not open, in words for the user: the reason its last Open failed, or that
    // the device went away while in use. Empty while open and before any Open under this name.
    std::string Problem() const;

    void Open();
    // Lets what was written leave first (within the write time limit), then discards the
    // input and releases the device.
    void Close();
    void SetPort(const std::string& name);
    // The three line operations of a job are virtual so that a scripted line can stand in for
    // the device where a real one would only add its time-outs (the fuzz targets).
    virtual void ClearBuffer(bool input, bool output);
    virtual std::size_t Write(const void* data, std::size_t count);
    std::size_t Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Returns when count bytes arrived or 5*count + 300 ms after the call.
    virtual std::size_t Read(void* buffer, std::size_t count);
    void SetDTR(bool on);
    void SetRTS(bool on);

    // Runs after every successful Open; by default raises DTR, then RTS.
    std::function<void(ComPort&)> OnAfterOpen;

    // Serial devices present, sorted without regard to case. Roots are injectable for tests.
    static std::vector<std::string> EnumComPorts(const std::string& sysClassTty = "/sys/class/tty",
                                                 const std::string& devRoot = "/dev");
    // COM1..COM8 -> /dev/ttyS0..7, a bare name -> /dev/<name>, a name with a slash is a path
    // and stays as it is.
    static std::string DevicePath(const std::string& name);

  private:
    using Clock = std::chrono::steady_clock;
    class UseScope;
    // Marks the descriptor as in use so that Close waits before releasing it; throws
    // EComPort(code) when the port is not open.
    int BeginUse(int code);
    void EndUse();
    // Waits for events on the device or for Close until the deadline. Returns the device's
    // revents, 0 on time-out; throws EComPort(code, ECANCELED) when Close interrupts.
    short WaitFor(int fd, short events, Clock::time_point deadline, int code);
    void SetLine(int bit, bool on);
    void OpenDevice();
    std::size_t WriteDevice(const void* data, std::size_t count);
    std::size_t ReadDevice(void* buffer, std::size_t count);
    void ReleaseDevice(int fd);
    // Runs one call on the device; when it finds the device gone (an unplugged adapter, a hung-up
    // line), the port is closed so that it can be opened again, and the error passes on.
    template <typename Call>
    auto WhilePresent(Call call) -> decltype(call());
    void SetProblem(std::string problem);

    std::string port_ = "COM1";
    std::atomic<bool> connected_{false};
    std::atomic<int> fd_{-1};
    int wakeRead_ = -1;  // self-pipe: Close writes here to end a blocked poll()
    int wakeWrite_ = -1;
    std::mutex openCloseMutex_;      // one Open or Close at a time
    mutable std::mutex closeMutex_;  // guards fd_, connected_ changes and users_
    std::condition_variable idle_;
    int users_ = 0;        // Read/Write/... calls currently using fd_
    std::string problem_;  // guarded by closeMutex_
};

}  // namespace kvx
