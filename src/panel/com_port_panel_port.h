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
    std::string AbsenceReason() const override;
    Problem ClearBuffer(bool input, bool output) override;
    PortTransfer Write(std::string_view text) override;
    PortTransfer Read(char* buffer, std::size_t count) override;

  private:
    ComPort& port_;
};

}  // namespace kvx
