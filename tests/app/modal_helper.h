#pragma once
// Answers a modal dialog from inside its own event loop: waits until the dialog is up, then runs
// the test's action on it.
#include <QApplication>
#include <QElapsedTimer>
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

}  // namespace kvx::test
