// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/com_port_panel_port.h"

#include "link/com_port.h"

namespace kvx {

// Each method forwards to the referenced ComPort, so that port must outlive this object.
bool ComPortPanelPort::Connected() const {
    return port_.Connected();
}
std::string ComPortPanelPort::Port() const {
    return port_.Port();
}
std::string ComPortPanelPort::AbsenceReason() const {
    // Only the detail text of the absence is passed on.
    return port_.Absence().detail;
}
Problem ComPortPanelPort::ClearBuffer(bool input, bool output) {
    return port_.ClearBuffer(input, output);
}
PortTransfer ComPortPanelPort::Write(std::string_view text) {
    return port_.Write(text);
}
PortTransfer ComPortPanelPort::Read(char* buffer, std::size_t count) {
    return port_.Read(buffer, count);
}

}  // namespace kvx
