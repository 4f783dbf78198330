// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port operations the poller uses. The window hands over its one port object through
// ComPortPanelPort; tests can put a scripted line here. Errors of the port layer (EComPort) pass
// through to the poller, which ends on them.
#include <cstddef>
#include <string>
#include <string_view>

namespace kvx {

class PanelPort {
  public:
    virtual ~PanelPort() = default;
    virtual bool Connected() const = 0;
    virtual std::string Port() const = 0;
    // Why the port is not open, for the state line; empty when there is nothing to add.
    virtual std::string Problem() const { return {}; }
    virtual void ClearBuffer(bool input, bool output) = 0;
    virtual std::size_t Write(std::string_view text) = 0;
    // Returns when count characters arrived or the port's read time-out has passed.
    virtual std::size_t Read(char* buffer, std::size_t count) = 0;
};

}  // namespace kvx
