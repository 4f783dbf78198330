// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four panels of the window's status bar: the file name, the port or "NC", the firmware
// version and the poller's state line.
#include <array>

class QFont;
class QStatusBar;

namespace kvx {

class StatusBarPanel;

inline constexpr int kStatusPanelCount = 4;
using StatusPanels = std::array<StatusBarPanel*, kStatusPanelCount>;

// Adds the panels to bar, sized for font; the port panel starts as "NC".
StatusPanels AddStatusPanels(QStatusBar& bar, const QFont& font);

}  // namespace kvx
