// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_follow.h"

#include <algorithm>

#include "link/com_port.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const std::string& port) {
    return fs::path(ComPort::DevicePath(port)).lexically_normal();
}

// Links followed: a link whose device has gone is no port.
bool Exists(const std::string& port) {
    std::error_code error;
    return fs::exists(PathOf(port), error);
}

}  // namespace

PortFollow::PortFollow(std::string byIdFolder)
    : byIdFolder_(fs::path(std::move(byIdFolder)).lexically_normal()) {}

void PortFollow::Learn(const std::string& port) {
    // A new port forgets the old port's names. The same port keeps them, so they outlive the
    // device's disappearance.
    if (port != port_) {
        port_ = port;
        byId_.clear();
        device_.clear();
    }
    // Nothing is learned while the port is absent; what was known stays.
    if (!Exists(port)) return;
    std::error_code error;
    const fs::path device = fs::canonical(PathOf(port), error);
    // device_ and byId_ are overwritten only by a successful lookup, so earlier values survive a
    // failed one.
    if (!error) device_ = device;
    if (std::string byId = kvx::ByIdName(port, byIdFolder_.string()); !byId.empty()) {
        byId_ = std::move(byId);
    }
}

std::vector<fs::path> PortFollow::Folders() const {
    // The folders to watch are the by-id folder, the port name's folder and the device's folder,
    // each listed once.
    std::vector<fs::path> folders{byIdFolder_};
    const auto add = [&folders](const fs::path& path) {
        if (path.empty() || !path.has_parent_path()) return;
        if (std::find(folders.begin(), folders.end(), path.parent_path()) == folders.end())
            folders.push_back(path.parent_path());
    };
    if (!port_.empty()) add(PathOf(port_));
    add(device_);
    return folders;
}

bool PortFollow::Concerns(const std::vector<PortEvent>& events) const {
    if (port_.empty()) return false;
    // An event concerns the port when its normalized path equals the port's name, its by-id name
    // or its resolved device.
    const fs::path names[] = {PathOf(port_), byId_.empty() ? fs::path() : PathOf(byId_), device_};
    return std::any_of(events.begin(), events.end(), [&names](const PortEvent& e) {
        const fs::path path = e.path.lexically_normal();
        return std::find(std::begin(names), std::end(names), path) != std::end(names);
    });
}

PortFollow::Decision PortFollow::Decide(bool connected) const {
    if (port_.empty()) return {};
    // While connected, the only step is to close a port whose path has gone.
    if (connected) return Exists(port_) ? Decision{} : Decision{Step::Close, port_};
    // Known by its by-id name, the adapter is that one or none: a ttyUSB0 that came back is
    // another adapter when the by-id name has not.
    const std::string& wanted = byId_.empty() ? port_ : byId_;
    // When not connected, the port is reopened under wanted once that name exists again. With
    // byId_ known, a returning ttyUSB0 alone opens nothing.
    return Exists(wanted) ? Decision{Step::Open, wanted} : Decision{};
}

}  // namespace kvx
