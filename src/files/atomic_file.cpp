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

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

Problem ReplaceFileContents(const std::filesystem::path& requested, const std::uint8_t* bytes,
                            std::size_t count) {
    const auto failed = [&requested](int error) {
        return SystemProblem(error, requested.string());
    };
    std::error_code error;
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(requested, error)) {
        target = std::filesystem::weakly_canonical(requested, error);
        if (error) return failed(error.value());
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return failed(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        return {ProblemCode::NotRegularFile, 0, requested.string()};
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) return failed(errno);

    std::filesystem::path tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) return failed(errno);
    int failure = WriteAll(fd, bytes, count) ? 0 : errno;
    // A file replaced keeps its permissions; a new one gets what the umask gives.
    if (failure == 0 && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) failure = errno;
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(tempPath.c_str());
        return failed(failure);
    }
    SyncFolder(target);
    return {};
}

int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode, Problem& problem) {
    const auto refuse = [&](const struct stat& info) {
        problem = S_ISDIR(info.st_mode) ? SystemProblem(EISDIR, path.string())
                                        : Problem{ProblemCode::NotRegularFile, 0, path.string()};
        return -1;
    };
    // Look before opening: opening a FIFO waits for the other end, and opening a device may act
    // on it (a serial port raises its modem lines).
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return refuse(info);
    } else if (errno != ENOENT || (flags & O_CREAT) == 0) {
        problem = SystemProblem(errno, path.string());
        return -1;
    }
    // O_NONBLOCK: a FIFO put in its place between the look and the open ends the open at once
    // (ENXIO for one opened to write), and fstat then refuses what was opened.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        problem = errno == ENXIO ? Problem{ProblemCode::NotRegularFile, 0, path.string()}
                                 : SystemProblem(errno, path.string());
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (S_ISREG(info.st_mode)) {
            problem = SystemProblem(error, path.string());
            return -1;
        }
        return refuse(info);
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

Problem ReadFileHead(const std::filesystem::path& source, std::size_t limit,
                     std::vector<std::uint8_t>& bytes, FileAccess access) {
    bytes.assign(limit, 0);
    std::size_t got = 0;
    Problem problem;
    const int fd =
        OpenRegularFile(source, access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR, 0, problem);
    if (fd >= 0) {
        int error = 0;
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
        if (error != 0) problem = SystemProblem(error, source.string());
    }
    bytes.resize(got);
    return problem;
}

}  // namespace kvx
