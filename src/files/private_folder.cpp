// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kvx {

namespace {

constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;

std::string Reason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "no permission";
        case ENOSPC:
            return "disk full";
        case ENOTDIR:
            return "not a folder";
        default:
            return std::strerror(error);
    }
}

}  // namespace

PrivateFolderResult MakePrivateFolder(const std::filesystem::path& folder) {
    PrivateFolderResult result;
    const std::filesystem::path whole = folder.lexically_normal();
    std::filesystem::path made;
    for (const auto& part : whole) {
        made /= part;
        if (made == made.root_path()) continue;
        // mkdir's mode is narrowed by the umask, never widened: 0700 stays 0700 or less.
        if (::mkdir(made.c_str(), kFolderMode) == 0 || errno == EEXIST) continue;
        result.problem = made.string() + ": " + Reason(errno);
        return result;
    }
    struct stat info {};
    if (::lstat(whole.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::stat(whole.c_str(), &info) != 0) {
        result.problem = whole.string() + ": a symbolic link to nothing";
        return result;
    }
    if (::stat(whole.c_str(), &info) != 0) {
        result.problem = whole.string() + ": " + Reason(errno);
        return result;
    }
    if (!S_ISDIR(info.st_mode)) {
        result.problem = whole.string() + ": not a folder";
        return result;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (::chmod(whole.c_str(), info.st_mode & S_IRWXU) != 0) {
            result.problem = whole.string() + ": " + Reason(errno);
            return result;
        }
        result.tightened = true;
    }
    return result;
}

int OpenPrivateFileForAppend(const std::filesystem::path& path, std::string& problem) {
    // Look before opening: a FIFO would wait for a reader, and a device may act when opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        problem = path.string() + ": not a regular file";
        return -1;
    }
    // O_NONBLOCK: a FIFO put in its place between the look and the open ends the open at once.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        problem = path.string() + ": " + (errno == ENXIO ? "not a regular file" : Reason(errno));
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = path.string() + ": not a regular file";
        return -1;
    }
    // A file created earlier under a wider umask, or by an older version, is narrowed.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, kFileMode) != 0) {
        problem = path.string() + ": " + Reason(errno);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace kvx
