// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_watcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kEntryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF;

}  // namespace

PortWatcher::PortWatcher() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

PortWatcher::~PortWatcher() {
    if (fd_ >= 0) ::close(fd_);
}

void PortWatcher::Watch(const fs::path& folder) {
    const fs::path wanted = folder.lexically_normal();
    if (std::find(wanted_.begin(), wanted_.end(), wanted) == wanted_.end()) {
        wanted_.push_back(wanted);
    }
    AddWatch(wanted);
}

// The folder itself when it exists, else its nearest existing parent, so its creation is seen.
// True when the folder itself is newly watched.
bool PortWatcher::AddWatch(const fs::path& folder) {
    if (fd_ < 0) return false;
    fs::path target = folder;
    std::error_code error;
    while (!target.empty() && !fs::is_directory(target, error) && target.has_relative_path()) {
        target = target.parent_path();
    }
    if (target.empty()) return false;
    const int wd = ::inotify_add_watch(fd_, target.c_str(), kEntryEvents);
    if (wd < 0) return false;
    const bool fresh = folders_.find(wd) == folders_.end();
    folders_[wd] = target;
    return fresh && target == folder;
}

std::vector<PortEvent> PortWatcher::Drain() {
    std::vector<PortEvent> events;
    if (fd_ < 0) return events;
    alignas(inotify_event) std::array<char, 8192> buffer{};
    bool foldersChanged = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF)) {
                if (folder != folders_.end()) folders_.erase(folder);
                foldersChanged = true;
                continue;
            }
            if (folder == folders_.end() || event->len == 0) continue;
            const fs::path path = folder->second / event->name;
            const bool present = (event->mask & (IN_DELETE | IN_MOVED_FROM)) == 0;
            events.push_back({path, present});
            // A watched-for folder (or one of its parents) came into being.
            if (present && (event->mask & IN_ISDIR)) foldersChanged = true;
        }
    }
    if (foldersChanged) {
        // Re-adding a watch on a watched folder returns the same descriptor: no duplicates. What
        // a folder just created already holds was made before its watch: reported as found.
        for (const fs::path& wanted : wanted_) {
            if (!AddWatch(wanted)) continue;
            std::error_code error;
            for (fs::directory_iterator it(wanted, error), end; !error && it != end;
                 it.increment(error)) {
                events.push_back({it->path(), true});
            }
        }
    }
    return events;
}

std::vector<PortEvent> PortWatcher::Wait(std::chrono::milliseconds timeout) {
    if (fd_ < 0) return {};
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(timeout.count()));
    return ready > 0 ? Drain() : std::vector<PortEvent>{};
}

}  // namespace kvx
