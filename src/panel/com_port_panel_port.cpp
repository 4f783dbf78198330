// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/com_port_panel_port.h"

#include "link/com_port.h"

namespace kvx {

bool ComPortPanelPort::Connected() const {
    return port_.Connected();
}
std::string ComPortPanelPort::Port() const {
    return port_.Port();
}
std::string ComPortPanelPort::Problem() const {
    return port_.Problem();
}
void ComPortPanelPort::ClearBuffer(bool input, bool output) {
    port_.ClearBuffer(input, output);
}
std::size_t ComPortPanelPort::Write(std::string_view text) {
    return port_.Write(text);
}
std::size_t ComPortPanelPort::Read(char* buffer, std::size_t count) {
    return port_.Read(buffer, count);
}

}  // namespace kvx
