// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the live panel needs of the window it runs in: the port it polls, the pages whose
// controls it reads and fills, the images the PIN is sent from, the status bar's panels and a
// parent for its message boxes. Nothing else of the window.
#include <QString>
#include <functional>

#include "model/images.h"

class QWidget;

namespace kvx {

class ComPort;
class PageArea;

struct PanelHost {
    ComPort& port;
    PageArea& pages;
    const Images& images;
    // 1 port or "NC", 2 firmware version, 3 the poller's state line.
    std::function<void(int panel, const QString& text)> setStatusPanel;
    QWidget* dialogParent = nullptr;
    // After the port was closed or opened behind the window's back (the adapter followed).
    std::function<void()> showPortState;
};

}  // namespace kvx
