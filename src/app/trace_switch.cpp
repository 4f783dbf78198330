// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trace_switch.h"

#include <QAction>
#include <QFile>
#include <QSignalBlocker>
#include <chrono>
#include <utility>

#include "app/problem_message.h"

namespace kvx {

// The action is checkable, and each change of its check state reaches SetOn with the new state.
TraceSwitch::TraceSwitch(QObject* parent, std::function<void(const QString& text)> warn)
    : QObject(parent), warn_(std::move(warn)) {
    action_ = new QAction(tr("Журнал обмена…"), this);
    action_->setObjectName(QStringLiteral("TraceLog"));
    action_->setCheckable(true);
    connect(action_, &QAction::toggled, this, &TraceSwitch::SetOn);
}

void TraceSwitch::SetOn(bool on) {
    // Switching off closes the trace and sends an empty path, so whoever shows the file name
    // clears it.
    if (!on) {
        trace_.Close();
        emit fileChanged({});
        return;
    }
    // The day the trace is switched on names the file; a later day goes on in it.
    const auto path = TraceFilePath(std::chrono::system_clock::now());
    // decodeName turns the file system's bytes into the text shown to the user in both the warning
    // and fileChanged.
    const QString shown = QFile::decodeName(path.c_str());
    const FrameTrace::Opened opened = trace_.OpenFile(path);
    // This warning comes even when the opening then fails, so the user can get two warnings from
    // one switch-on.
    if (opened.tightened) {
        warn_(tr("Папка журнала была открыта другим пользователям; теперь она "
                 "доступна только вам: ") +
              QFile::decodeName(path.parent_path().c_str()));
    }
    if (!opened.problem.ok()) {
        // The blocker stops setChecked(false) from emitting toggled, so SetOn is not entered again
        // and no empty fileChanged goes out for a trace that never opened.
        const QSignalBlocker quiet(action_);
        action_->setChecked(false);
        warn_(tr("Невозможно открыть файл журнала ") + shown + QStringLiteral(": ") +
              ProblemMessage(opened.problem));
        return;
    }
    // Sent only after a successful open, carrying the decoded path.
    emit fileChanged(shown);
}

}  // namespace kvx
