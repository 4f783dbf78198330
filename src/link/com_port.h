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

  private:
    int code_;
    int osError_;
};

class ComPort {
  public:
    ComPort();
    explicit ComPort(std::string port);
    virtual ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    const std::string& Port() const { return port_; }
    bool Connected() const { return connected_.load(); }

    void Open();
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
    // COM1..COM8 -> /dev/ttyS0..7, a bare name -> /dev/<name>, a path stays as it is.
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
    void ReleaseDevice(int fd);

    std::string port_ = "COM1";
    std::atomic<bool> connected_{false};
    std::atomic<int> fd_{-1};
    int wakeRead_ = -1;  // self-pipe: Close writes here to end a blocked poll()
    int wakeWrite_ = -1;
    std::mutex openCloseMutex_;  // one Open or Close at a time
    std::mutex closeMutex_;      // guards fd_, connected_ changes and users_
    std::condition_variable idle_;
    int users_ = 0;  // Read/Write/... calls currently using fd_
};

}  // namespace kvx
