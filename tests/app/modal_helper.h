// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers a modal dialog from inside its own event loop: waits until the dialog is up, then runs
// the test's action on it.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kvx::test {

inline void WhenModal(std::function<void(QWidget*)> action, int timeoutMs = 5000) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, clock, poll, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            action(modal);
        } else if (clock->elapsed() < timeoutMs) {
            QTimer::singleShot(10, *poll);
        } else {
            *poll = nullptr;  // give up; the test's own checks then fail
        }
    };
    QTimer::singleShot(0, *poll);
}

// What a message box showed.
struct SeenMessageBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Notes the next message box into `seen` and presses its OK button; any other modal window is
// closed, leaving `seen` empty for the test's checks to catch.
inline void WhenMessageBox(SeenMessageBox& seen) {
    WhenModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return modal->close(), void();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace kvx::test
