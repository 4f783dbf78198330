// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ports that `ports`, `find` and `--port auto` consider: the serial devices present, then the
// paths that KVX3180_PORTS adds (adapters under unusual names, a simulator in tests and demos).
#include <string>
#include <string_view>
#include <vector>

#include "link/com_port.h"

namespace kvx {

inline constexpr char kExtraPortsVariable[] = "KVX3180_PORTS";

// The paths of a colon-separated list, empty ones left out.
std::vector<std::string> SplitPortPaths(std::string_view list);

// devices followed by the paths of extra that it does not name already; a devices list that
// could not be read stays a problem.
PortList WithExtraPorts(PortList devices, std::string_view extra);

// ComPort::EnumComPorts with the paths of KVX3180_PORTS.
PortList CandidatePorts();

}  // namespace kvx
