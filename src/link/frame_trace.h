// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial trace: one line for every text sent to the controller or received from it, with its
// time and direction ("2026-12-13 04:30:01.250 PC->KVX 21DF"). The window writes it to a file,
// the command-line tool to standard error, both through this one writer. Bytes of the passwords
// and the PIN never appear in the clear.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

#include "files/problem.h"

namespace kvx {

// What the link and the poller call for every text that crosses the line.
using FrameTraceFn = std::function<void(bool toController, std::string_view text)>;

inline constexpr std::uintmax_t kTraceFileLimit = 10 * 1024 * 1024;

// The line's text as the trace shows it, without time and direction. The closing carriage return
// is left off; other control characters show as \xNN; the controller's bytes are read as
// Windows-1251. In a write to the passwords or the PIN (and in a read reply that brings them back)
// each of their bytes shows as "**", and so does the frame's checksum, which would give their XOR
// away. A reply is masked by its own header and by the request it answers (`request`), so a
// garbled echo cannot uncover it. A frame covering a secret that does not parse exactly (length,
// header, hex, checksum) is starred from its first data character on, wherever the secrets sit.
std::string TraceText(bool toController, std::string_view text, std::string_view request = {});

// "YYYY-MM-DD HH:MM:SS.mmm PC->KVX text" (KVX->PC for what was received), local time.
std::string TraceLine(std::chrono::system_clock::time_point when, bool toController,
                      std::string_view text, std::string_view request = {});

// $XDG_STATE_HOME/kvx3180/trace-<YYYY-MM-DD>.log for the given day (local date); without
// XDG_STATE_HOME, ~/.local/state.
std::filesystem::path TraceFilePath(std::chrono::system_clock::time_point day);

// Safe to use from several threads: the poller and the worker record, the window switches.
class FrameTrace {
  public:
    FrameTrace() = default;  // off
    ~FrameTrace() { Close(); }
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Appends to a stream that outlives the trace (the command-line tool: standard error).
    void OpenStream(std::ostream& out);
    // What OpenFile did.
    struct Opened {
        Problem problem;         // why the trace is off; none when it is on
        bool tightened = false;  // its folder was open to others and is now the user's alone
    };
    // Appends to a file, making its folder. When the file would grow past `limit` bytes, its
    // older half is dropped (at a line boundary). The frames hold the passwords' neighbours, so
    // the file is created 0600 in a 0700 folder whatever the umask; a FIFO or a device at the
    // path is refused, never opened. Off, with the problem, when it cannot be opened.
    Opened OpenFile(const std::filesystem::path& path, std::uintmax_t limit = kTraceFileLimit);
    void Close();
    bool On() const;
    // The file being written; empty when off or writing to a stream.
    std::filesystem::path File() const;

    // One line, timed now. Nothing while off.
    void Record(bool toController, std::string_view text);
    // A note about the line rather than a frame ("YYYY-MM-DD HH:MM:SS.mmm NOTE text"), each of
    // its lines so marked. Nothing while off.
    void Note(std::string_view text);
    // Record() bound to this trace, for the link and the poller.
    FrameTraceFn Recorder();

  private:
    void WriteLocked(const std::string& line);
    void DropOlderHalfLocked();

    mutable std::mutex mutex_;
    std::ostream* stream_ = nullptr;
    int file_ = -1;  // the trace file's descriptor, opened for appending
    std::filesystem::path path_;
    std::uintmax_t limit_ = kTraceFileLimit;
    std::uintmax_t size_ = 0;
    std::string lastRequest_;  // what the next reply answers
};

}  // namespace kvx
