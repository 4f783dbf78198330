// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame_trace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>

#include "files/private_folder.h"
#include "files/xdg_folders.h"
#include "link/frame.h"
#include "model/cp1251.h"
#include "model/field_table.h"

namespace kvx {

namespace {

// The whole text, or as much as the file takes (a full disk loses trace lines, nothing else).
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Whether the byte at this address of the 16-bit space holds a password or the PIN. The main
// block lies at address 0, so the address is the main image's offset.
bool SecretAddress(std::uint32_t address) {
    static const std::array<bool, kBlockSize> secret = [] {
        std::array<bool, kBlockSize> bytes{};
        for (const Field& f : MainFields()) {
            if (f.kind != FieldKind::DtmfPassword && f.kind != FieldKind::SmsPassword &&
                f.kind != FieldKind::Pin)
                continue;
            for (int i = 0; i < f.ByteCount(); ++i)
                bytes[f.offset + static_cast<std::size_t>(i)] = true;
        }
        return bytes;
    }();
    return address < secret.size() && secret[address];
}

// Command, address and count of a memory frame of the 16-bit space: command, address low and
// high, n.
struct MemorySpan {
    std::uint8_t command = 0;
    std::uint32_t address = 0;
    std::size_t n = 0;
};

std::uint8_t ByteAt(std::string_view text, std::size_t k) {
    return static_cast<std::uint8_t>(HexValue(text[2 * k]) << 4 | HexValue(text[2 * k + 1]));
}

std::optional<MemorySpan> MemoryFrame(std::string_view text, std::uint8_t command) {
    if (text.size() < 8) return std::nullopt;
    if (ByteAt(text, 0) != command) return std::nullopt;
    return MemorySpan{command, static_cast<std::uint32_t>(ByteAt(text, 1) | ByteAt(text, 2) << 8),
                      ByteAt(text, 3)};
}

// The frame's first four bytes say what the span says, in the controller's hex: nothing was lost
// before its data.
bool HeaderIntact(std::string_view text, const MemorySpan& span) {
    if (text.size() < 8 ||
        text.substr(0, 8).find_first_not_of(kHexDigits) != std::string_view::npos)
        return false;
    const auto header = MemoryFrame(text, span.command);
    return header && header->address == span.address && header->n == span.n;
}

// The frame is exactly what the span says: its header, its length, hex digits only and a
// checksum that fits. Only then do its characters sit where the span puts them.
bool ParsesExactly(std::string_view text, const MemorySpan& span) {
    if (text.size() != 2 * (4 + span.n + 1)) return false;
    if (text.find_first_not_of(kHexDigits) != std::string_view::npos) return false;
    if (!HeaderIntact(text, span)) return false;
    Bytes bytes(text.size() / 2);
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = ByteAt(text, k);
    return ChecksumOk(bytes);
}

// Stars over the secret data bytes of a frame `text` with this span (data from byte 4) and over
// its checksum, in `shown`, its copy. A frame that does not parse exactly may have lost or
// gained characters anywhere, so its secrets may sit anywhere in its data: everything from its
// first data character on is starred.
void MaskSecrets(std::string_view text, std::string& shown, const MemorySpan& span) {
    bool any = false;
    for (std::size_t k = 0; k < span.n && !any; ++k)
        any = SecretAddress(span.address + static_cast<std::uint32_t>(k));
    if (!any) return;
    constexpr std::size_t kFirstData = 2 * 4;
    if (!ParsesExactly(text, span)) {
        // A damaged header may have lost characters before the data: count back by what is
        // missing.
        const std::size_t expected = 2 * (4 + span.n + 1);
        const std::size_t missing = text.size() < expected ? expected - text.size() : 0;
        const std::size_t from = HeaderIntact(text, span) ? kFirstData
                                 : missing < kFirstData   ? kFirstData - missing
                                                          : 0;
        for (std::size_t c = from; c < shown.size(); ++c) shown[c] = '*';
        return;
    }
    for (std::size_t k = 0; k < span.n; ++k) {
        if (!SecretAddress(span.address + static_cast<std::uint32_t>(k))) continue;
        const std::size_t at = kFirstData + 2 * k;
        shown[at] = shown[at + 1] = '*';
    }
    const std::size_t checksum = shown.size() - 2;
    shown[checksum] = shown[checksum + 1] = '*';
}

}  // namespace

std::string TraceText(bool toController, std::string_view text, std::string_view request) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string shown(text);
    if (toController) {
        if (const auto span = MemoryFrame(text, CmdWrite)) MaskSecrets(text, shown, *span);
    } else {
        if (const auto span = MemoryFrame(text, CmdRead)) MaskSecrets(text, shown, *span);
        if (const auto span = MemoryFrame(request, CmdRead)) MaskSecrets(text, shown, *span);
    }
    return PrintableCp1251(shown);
}

std::string TraceLine(std::chrono::system_clock::time_point when, bool toController,
                      std::string_view text, std::string_view request) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03d", static_cast<int>(millis));
    return std::string(stamp) + (toController ? " PC->KVX " : " KVX->PC ") +
           TraceText(toController, text, request);
}

std::filesystem::path TraceFilePath(std::chrono::system_clock::time_point day) {
    std::filesystem::path state = XdgStateFolder();
    if (state.empty()) state = std::filesystem::temp_directory_path() / "kvx3180";
    const std::time_t seconds = std::chrono::system_clock::to_time_t(day);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[32];
    std::strftime(name, sizeof name, "trace-%Y-%m-%d.log", &local);
    return state / name;
}

void FrameTrace::OpenStream(std::ostream& out) {
    Close();
    std::lock_guard lock(mutex_);
    stream_ = &out;
}

FrameTrace::Opened FrameTrace::OpenFile(const std::filesystem::path& path, std::uintmax_t limit) {
    Close();
    std::lock_guard lock(mutex_);
    Opened opened;
    const PrivateFolderResult folder = MakePrivateFolder(path.parent_path());
    opened.tightened = folder.tightened;
    if (!folder.problem.ok()) {
        opened.problem = folder.problem;
        return opened;
    }
    file_ = OpenPrivateFileForAppend(path, opened.problem);
    if (file_ < 0) return opened;
    struct stat info {};
    size_ = ::fstat(file_, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    path_ = path;
    limit_ = limit;
    return opened;
}

void FrameTrace::Close() {
    std::lock_guard lock(mutex_);
    stream_ = nullptr;
    if (file_ >= 0) ::close(file_);
    file_ = -1;
    path_.clear();
    lastRequest_.clear();
}

bool FrameTrace::On() const {
    std::lock_guard lock(mutex_);
    return stream_ != nullptr || file_ >= 0;
}

std::filesystem::path FrameTrace::File() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void FrameTrace::Record(bool toController, std::string_view text) {
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(mutex_);
    if (stream_ == nullptr && file_ < 0) return;
    WriteLocked(
        TraceLine(now, toController, text, toController ? std::string_view{} : lastRequest_));
    if (toController) lastRequest_ = text;
}

void FrameTrace::Note(std::string_view text) {
    const auto now = std::chrono::system_clock::now();
    // The stamp of a frame line, without its direction and text.
    const std::string line = TraceLine(now, true, {});
    const std::string stamp = line.substr(0, line.find(" PC->KVX"));
    std::lock_guard lock(mutex_);
    if (stream_ == nullptr && file_ < 0) return;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        WriteLocked(stamp + " NOTE " + std::string(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

FrameTraceFn FrameTrace::Recorder() {
    return [this](bool toController, std::string_view text) { Record(toController, text); };
}

void FrameTrace::WriteLocked(const std::string& line) {
    if (stream_ != nullptr) {
        *stream_ << line << '\n' << std::flush;
        return;
    }
    if (size_ + line.size() + 1 > limit_) DropOlderHalfLocked();
    // Written line by line: the trace is wanted most when the program did not end well.
    WriteAll(file_, line + '\n');
    size_ += line.size() + 1;
}

void FrameTrace::DropOlderHalfLocked() {
    // Through the same descriptor: the path is looked at only once, when the trace is opened.
    std::string all;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(file_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        all.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    const std::size_t cut = all.find('\n', all.size() / 2);
    const std::string kept = cut != std::string::npos ? all.substr(cut + 1) : std::string();
    if (::ftruncate(file_, 0) != 0) return;
    WriteAll(file_, kept);
    size_ = kept.size();
}

}  // namespace kvx
