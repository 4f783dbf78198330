// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices serial devices appearing and disappearing, so the window can follow an adapter that is
// unplugged and plugged in again. inotify on the folders that name ports (/dev, /dev/serial/by-id
// and the folder of the port in use) rather than udev: it needs no extra library, and it also sees
// the links a simulator or a user makes outside /dev. A folder that does not exist yet (by-id
// before the first USB adapter) is watched for from its nearest existing parent.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kvx {

struct PortEvent {
    std::filesystem::path path;
    bool present = false;  // appeared (or changed) rather than vanished
    bool operator==(const PortEvent&) const = default;
};

class PortWatcher {
  public:
    PortWatcher();
    ~PortWatcher();
    PortWatcher(const PortWatcher&) = delete;
    PortWatcher& operator=(const PortWatcher&) = delete;

    // Watches the entries of `folder`, now or once it is created.
    void Watch(const std::filesystem::path& folder);
    // Readable when events are pending (for a socket notifier); -1 without inotify.
    int Descriptor() const { return fd_; }
    // The events pending now, without waiting.
    std::vector<PortEvent> Drain();
    // Waits up to `timeout` for the first event, then drains.
    std::vector<PortEvent> Wait(std::chrono::milliseconds timeout);

  private:
    bool AddWatch(const std::filesystem::path& folder);

    int fd_ = -1;
    std::map<int, std::filesystem::path> folders_;  // watch descriptor -> folder
    std::vector<std::filesystem::path> wanted_;     // folders to watch once they exist
};

}  // namespace kvx
