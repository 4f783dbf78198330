// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_candidates.h"

#include <algorithm>
#include <cstdlib>

namespace kvx {

std::vector<std::string> SplitPortPaths(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty()) {
        // Consecutive, leading or trailing colons give empty pieces, which are skipped: "a::b:"
        // gives {"a", "b"}.
        const std::size_t colon = list.find(':');
        const std::string_view path = list.substr(0, colon);
        if (!path.empty()) paths.emplace_back(path);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return paths;
}

PortList WithExtraPorts(PortList devices, std::string_view extra) {
    // A device list that failed is returned as it is, so the extra paths cannot hide the problem.
    if (!devices.problem.ok()) return devices;
    for (std::string& path : SplitPortPaths(extra)) {
        // Paths already present are skipped, including repeats within extra itself, since the list
        // grows as it goes.
        if (std::find(devices.names.begin(), devices.names.end(), path) == devices.names.end())
            devices.names.push_back(std::move(path));
    }
    return devices;
}

PortList CandidatePorts() {
    // An unset variable counts as an empty list.
    const char* extra = std::getenv(kExtraPortsVariable);
    return WithExtraPorts(ComPort::EnumComPorts(), extra != nullptr ? extra : "");
}

}  // namespace kvx
