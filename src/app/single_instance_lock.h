// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a second copy of the window from running beside the first. The running copy holds an
// flock on a file in the user's runtime folder; the kernel drops the lock when that process ends,
// however it ends, so a lock file left behind by a dead process never blocks a start.
#include <string>

namespace kvx {

class SingleInstanceLock {
  public:
    // path: the lock file; DefaultPath() unless a test picks another.
    explicit SingleInstanceLock(std::string path = DefaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object now holds the lock (or already held it). False only when another
    // holder has it; a lock file that cannot be opened at all does not keep the program from
    // starting.
    bool TryAcquire();
    void Release();
    bool Held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // $XDG_RUNTIME_DIR/kvx3180-programmer.lock, else a per-user name in the temporary folder.
    static std::string DefaultPath();

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace kvx
