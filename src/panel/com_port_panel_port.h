// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's port object seen through the poller's port interface.
#include "panel/panel_port.h"

namespace kvx {

class ComPort;

class ComPortPanelPort : public PanelPort {
  public:
    explicit ComPortPanelPort(ComPort& port) : port_(port) {}
    bool Connected() const override;
    std::string Port() const override;
    std::string Problem() const override;
    void ClearBuffer(bool input, bool output) override;
    std::size_t Write(std::string_view text) override;
    std::size_t Read(char* buffer, std::size_t count) override;

  private:
    ComPort& port_;
};

}  // namespace kvx
