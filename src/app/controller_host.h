// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the controller operations need of the window they run in: the port, the trace the jobs
// record to, the actions that start them, the status bar's panels and the window itself as the
// parent of their dialogs. Nothing else of the window.
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace kvx {

class ComPort;
class FrameTrace;

struct ControllerHost {
    ComPort& port;
    FrameTrace& trace;
    QWidget& window;  // the dialogs' parent, repainted after a job
    // 2: the firmware version a job found.
    std::function<void(int panel, const QString& text)> setStatusPanel;
    // The port's panel again: a job or the port dialog may have closed or changed the port.
    std::function<void()> showPortState;
    // Each is disabled while its operation runs; null where the window has none.
    QAction* program = nullptr;
    QAction* read = nullptr;
    QAction* compare = nullptr;
    QAction* imei = nullptr;
    QAction* programChanges = nullptr;
    QAction* portSetup = nullptr;  // the port dialog
    QAction* station = nullptr;    // the batch station's dialog
};

}  // namespace kvx
