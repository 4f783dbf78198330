// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Журнал обмена…" of the "Настройка" menu: a check item that writes every frame the window's
// poller and transfer jobs exchange with the controller to the day's trace file
// ($XDG_STATE_HOME/kvx3180/trace-<date>.log), through the same writer as the command-line tool.
#include <QObject>
#include <QString>
#include <functional>

#include "link/frame_trace.h"

class QAction;

namespace kvx {

class TraceSwitch : public QObject {
    Q_OBJECT
  public:
    // warn: tells the user a text (a file that could not be opened, a folder made private).
    TraceSwitch(QObject* parent, std::function<void(const QString& text)> warn);

    QAction* action() const { return action_; }
    // What the poller and the workers record through; it outlives them (a child of the window).
    FrameTrace& trace() { return trace_; }

  signals:
    // The file being written, or empty once the trace is off.
    void fileChanged(const QString& path);

  private:
    void SetOn(bool on);

    QAction* action_ = nullptr;
    std::function<void(const QString& text)> warn_;
    FrameTrace trace_;
};

}  // namespace kvx
