// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port operations the poller uses. The window hands over its one port object through
// ComPortPanelPort; tests can put a scripted line here. A failed call returns the port layer's
// problem; the poller ends on it unless the port closed itself (a device gone).
#include <cstddef>
#include <string>
#include <string_view>

#include "files/problem.h"
#include "link/port_problem.h"

namespace kvx {

class PanelPort {
  public:
    virtual ~PanelPort() = default;
    virtual bool Connected() const = 0;
    virtual std::string Port() const = 0;
    // Why the port is not open, for the state line; empty when there is nothing to add.
    virtual std::string AbsenceReason() const { return {}; }
    virtual Problem ClearBuffer(bool input, bool output) = 0;
    virtual PortTransfer Write(std::string_view text) = 0;
    // Returns when count characters arrived or the port's read time-out has passed.
    virtual PortTransfer Read(char* buffer, std::size_t count) = 0;
};

}  // namespace kvx
