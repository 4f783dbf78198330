// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace kvx {

namespace {

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens a new file beside the target under a name no one else uses; mode 0666 lets the umask
// decide the permissions, as for a file created in place.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.filename().string() + ".tmp" +
                                 std::to_string(::getpid()) + "-" + std::to_string(counter++);
        tempPath = folder.empty() ? std::filesystem::path(name) : folder / name;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the save.
void SyncFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& requested, const std::uint8_t* bytes,
                         std::size_t count) {
    std::error_code error;
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(requested, error)) {
        target = std::filesystem::weakly_canonical(requested, error);
        if (error) return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        return false;
    }

    std::filesystem::path tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, count);
    // A file replaced keeps its permissions; a new one gets what the umask gives.
    if (ok && exists) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}

bool ReadFileHead(const std::filesystem::path& source, std::size_t limit,
                  std::vector<std::uint8_t>& bytes, FileAccess access, int* osError) {
    int error = 0;
    bytes.assign(limit, 0);
    std::size_t got = 0;
    // Only a regular file is opened at all: opening a FIFO waits for a writer, and opening a
    // device may act on it (a serial port raises its modem lines). O_NONBLOCK keeps a FIFO put
    // in its place between the look and the open from blocking; fstat then refuses it.
    struct stat info {};
    int fd = -1;
    if (::stat(source.c_str(), &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else {
        fd = ::open(source.c_str(),
                    (access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) error = errno;
    }
    if (fd >= 0) {
        if (::fstat(fd, &info) != 0) {
            error = errno;
        } else if (!S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        }
        while (error == 0 && got < limit) {
            const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
            if (n < 0) {
                if (errno != EINTR) error = errno;
            } else if (n == 0) {
                break;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    bytes.resize(got);
    if (osError != nullptr) *osError = error;
    return error == 0;
}

}  // namespace kvx
