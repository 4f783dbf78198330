// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated controller at the far end of a pseudo-terminal. It answers the hex frames and the
// plain "IMEI" line the way the program expects the controller to, with memory behind the four
// blocks, and can be made to misbehave on purpose. One thread serves the line; every public
// member may be called from any thread.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "model/images.h"

namespace kvx {

// Not a frame command: the key under which faults for the plain "IMEI" line are injected and
// under which that line appears in the request log.
inline constexpr int kImeiLine = 0x100;

// What the simulator does wrong with the next matching requests. A kind that does not fit the
// request (a status for a read, a checksum for the IMEI line) leaves the reply as it is but
// still uses up one count.
enum class SimFault {
    NoReply,      // says nothing
    ShortReply,   // leaves off the last `param` characters (at least one)
    BadChecksum,  // the checksum byte is off by one
    WrongEcho,  // byte `param` of the reply (0 = the command code) is altered, checksum kept right
    WriteStatus,  // a write reply carries status `param` (0 counts as 1); the bytes are not stored
    Delay,        // the reply starts `param` ms late
};

// Date and time as the controller's clock record holds them: plain numbers, not BCD.
struct SimClock {
    std::uint8_t year = 26;  // within the century
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    bool operator==(const SimClock&) const = default;
};

// One decoded request as the simulator understood it.
struct SimRequest {
    int command = 0;            // Cmd code, or kImeiLine
    std::uint32_t address = 0;  // CmdRead/CmdWrite: 16-bit address; the Ext commands: 24-bit
    int n = 0;                  // byte count of memory commands; input number of CmdAnalog
    Bytes data;                 // request bytes after the command code, checksum left out
    std::chrono::steady_clock::time_point when{};  // when it counted as arrived
};

class Simulator {
  public:
    struct Options {
        // 4800 baud 8N1: about 2.083 ms a character in both directions. A request counts as
        // arrived only after its own line time; the reply leaves character by character on an
        // absolute schedule. The serving thread then asks for real-time priority (best effort).
        bool pace = false;
        // When not empty, a symbolic link to the slave device is made here (and removed on Stop).
        std::string symlink;
        // How long CmdRegister keeps state 3 ("registering") before state 4 ("registered").
        std::chrono::milliseconds registerTime{1000};
    };

    // 16-bit space: the whole 64 KiB; 24-bit space: addresses 0x000000-0x00FFFF. Outside these a
    // request gets no reply. Fresh memory holds FreshImages() at the block addresses, 0xFF
    // elsewhere.
    static constexpr std::size_t kSpaceSize = 0x10000;
    static constexpr std::uint16_t kMainAddress = 0x0000;
    static constexpr std::uint16_t kTextAddress = 0x0100;
    static constexpr std::uint16_t kPhoneAddress = 0x0200;
    static constexpr std::uint32_t kTouchAddress = 0x000200;  // in the 24-bit space
    static constexpr std::uint16_t kPinAddress = 0x0069;
    static constexpr double kCharSeconds = 10.0 / 4800.0;

    Simulator();
    explicit Simulator(Options options);
    ~Simulator();  // Stop()
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens a pseudo-terminal (raw mode) and starts serving it. False with Error() set on failure.
    bool Start();
    // Ends serving and closes the master: whoever holds the slave sees the device vanish.
    void Stop();
    bool Running() const { return running_.load(); }
    std::string SlavePath() const;
    std::string Error() const;

    // What an unplugged adapter looks like: every open file of the slave reads EOF/EIO from now
    // on. With the right to do so the slave is hung up (TIOCVHANGUP) and its path opens again;
    // otherwise the pseudo-terminal is replaced by a new one, so SlavePath() changes (the
    // symlink, when there is one, follows). False when neither could be done.
    bool HangUp();

    // Memory behind the four blocks.
    void LoadImages(const Images& images);
    Images ReadImages() const;  // main byte 256 is 0xFF: it never travels
    std::uint8_t Peek(std::uint16_t address) const;
    void Poke(std::uint16_t address, std::uint8_t value);
    std::uint8_t PeekExt(std::uint32_t address) const;  // 0xFF outside the 24-bit window
    void PokeExt(std::uint32_t address, std::uint8_t value);

    // Identification reply: state code (byte 1, 4 "registered" at first) and firmware version (8
    // characters, " G.04.06" at first; a shorter text is padded with zero bytes, a longer one
    // cut). CmdRegister sets state 3 and, registerTime later, 4; not with state 6 (no SIM card).
    void SetState(std::uint8_t state);
    std::uint8_t State() const;
    void SetVersion(const std::string& version);

    // The clock runs from the time set here or by CmdSetClock.
    void SetClock(const SimClock& clock);
    SimClock Clock() const;
    // Moves the running clock on without waiting (tests of the minute carry).
    void AdvanceClock(std::chrono::minutes minutes);

    // Analog level of input 0-7 (others are ignored); a fixed level ends a wave.
    void SetLevel(int input, std::uint8_t level);
    // The level of input 0-7 swings between low and high over `period`, with a little noise, as
    // a real sensor's does (demos of the input chart).
    void SetLevelWave(int input, std::uint8_t low, std::uint8_t high, std::chrono::seconds period);
    // Reported once by the next CmdTouchKey, then cleared.
    void PresentKey(const std::array<std::uint8_t, 8>& code);
    // 20 characters (shorter is padded with blanks, longer cut); the line ends CR LF, or LF CR
    // when lfCr is set (a wrong terminator, for negative tests).
    void SetImei(const std::string& imei, bool lfCr = false);
    std::string Imei() const;

    // The next `count` well-formed requests with this command (a Cmd code or kImeiLine) get the
    // fault. Faults for one command queue up in the order injected.
    void InjectFault(int command, SimFault kind, int count = 1, int param = 0);
    void ClearFaults();

    // Every well-formed request, in arrival order (also those answered with a fault).
    std::vector<SimRequest> Requests() const;
    void ClearRequests();
    // Waits until the log holds at least `count` requests; false on timeout.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Requests seen that were malformed or unknown (and got no reply).
    std::size_t Rejected() const;

    // The reply to one request line (without its carriage return) as the line would carry it,
    // for a caller that plays the line itself; empty when no reply is due. Memory, state and the
    // request log change as on the line; of the injected faults, those that shape the reply's
    // bytes apply and NoReply gives nothing, while ShortReply and Delay are the caller's to play.
    std::string Respond(const std::string& line);

  private:
    struct Fault {
        SimFault kind = SimFault::NoReply;
        int count = 0;
        int param = 0;
    };
    using SteadyClock = std::chrono::steady_clock;

    void Serve();
    void HandleLine(const std::string& line, SteadyClock::time_point arrived);
    // Logs and carries out one request line, takes its fault (if any) and builds the reply, with
    // the faults that shape its bytes applied. Empty for a rejected line.
    std::string ReplyTo(const std::string& line, SteadyClock::time_point arrived,
                        std::optional<Fault>& fault);
    // Length, count and address range of a decoded request with a good checksum.
    static bool WellFormed(const Bytes& request);
    // Carries out a well-formed request and builds its reply text (empty when none is due).
    // Runs under mutex_.
    std::string Answer(const Bytes& request, int writeStatus, SimRequest& logged);
    static std::string CorruptFrame(const std::string& reply, const Fault& fault);
    void SendReply(const std::string& reply, SteadyClock::time_point arrived);
    bool WaitForWake(std::chrono::milliseconds timeout);
    SimClock ClockLocked() const;
    std::uint8_t StateLocked() const;
    bool TakeFaultLocked(int command, Fault& fault);
    void CloseFds();
    void DoHangUp();  // serving thread only

    Options options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable logChanged_;

    std::vector<std::uint8_t> space16_;
    std::vector<std::uint8_t> space24_;
    std::uint8_t state_ = 4;
    std::array<char, 8> version_{' ', 'G', '.', '0', '4', '.', '0', '6'};
    SimClock clockBase_;
    SteadyClock::time_point clockSetAt_;
    std::array<std::uint8_t, 8> levels_{};
    struct LevelWave {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        std::chrono::seconds period{1};
        SteadyClock::time_point start;
    };
    std::array<std::optional<LevelWave>, 8> waves_{};
    std::uint32_t noise_ = 1;
    bool keyPresent_ = false;
    std::array<std::uint8_t, 8> key_{};
    std::string imei_ = "353012345678901     ";
    bool imeiLfCr_ = false;
    bool registering_ = false;
    SteadyClock::time_point registeredAt_;
    std::map<int, std::vector<Fault>> faults_;
    std::vector<SimRequest> log_;
    std::size_t rejected_ = 0;
    std::string slavePath_;
    std::string error_;

    bool hangUpWanted_ = false;
    bool hangUpOk_ = false;
    std::condition_variable hangUpDone_;

    int master_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace kvx
