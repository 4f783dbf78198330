// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace kvx {

namespace {

bool IsDirectory(const char* path) {
    struct stat info {};
    return path != nullptr && *path != '\0' && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string path) : path_(std::move(path)) {}

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

std::string SingleInstanceLock::DefaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsDirectory(runtime)) return std::string(runtime) + "/kvx3180-programmer.lock";
    // The temporary folder is shared by all users: the user id in the name keeps one user's
    // lock from refusing another user's start.
    const char* temp = std::getenv("TMPDIR");
    const std::string folder = IsDirectory(temp) ? temp : "/tmp";
    return folder + "/kvx3180-programmer-" + std::to_string(getuid()) + ".lock";
}

bool SingleInstanceLock::TryAcquire() {
    if (fd_ >= 0) return true;
    // O_NOFOLLOW: in a shared temporary folder a planted symlink must not make us create or
    // truncate some other file.
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    int result = 0;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool heldByOther = errno == EWOULDBLOCK;
        close(fd);
        return !heldByOther;
    }
    fd_ = fd;
    // The holder's process id, for whoever looks at the file; the lock itself is what counts.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = write(fd_, pid.data(), pid.size());
    }
    return true;
}

void SingleInstanceLock::Release() {
    if (fd_ < 0) return;
    // The file stays: removing it while another starting copy has it open would let two copies
    // lock two different files.
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}

}  // namespace kvx
