// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace kvx {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
// How often a close waiting for a modal dialog looks again.
constexpr int kModalRetryMs = 200;
constexpr char kWaitProperty[] = "kvxWaitOnTermination";
constexpr char kClosingProperty[] = "kvxClosingOnSignal";

int pipeEnds[2] = {-1, -1};  // [0] written by the handler, [1] read by the window's thread
struct sigaction previous[std::size(kSignals)] = {};

void OnSignal(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[0], &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QWidget* window, QObject* parent)
    : QObject(parent), window_(window) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART: the window's system calls go on. The handler stays: a second signal
        // must not end the program before the close has written the files.
        action.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::OnReadable() {
    unsigned char byte = 0;
    bool any = false;
    int number = 0;
    while (read(pipeEnds[1], &byte, 1) == 1) {
        any = true;
        number = byte;
    }
    if (!any || closing_) return;
    closing_ = true;
    emit received(number);
    CloseWindow();
}

void TerminationSignals::WaitFor(QWidget* dialog) {
    dialog->setProperty(kWaitProperty, true);
}

bool TerminationSignals::Closing(const QWidget* window) {
    return window != nullptr && window->property(kClosingProperty).toBool();
}

void TerminationSignals::CloseWindow() {
    if (window_ == nullptr) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Answered as Отмена: the escape button where the box has one, else a plain reject.
        // The caller may then ask again (a warning after a cancelled save): looked at next time.
        if (!modal->property(kWaitProperty).toBool()) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr && box->escapeButton() != nullptr) {
                box->escapeButton()->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        }
        QTimer::singleShot(kModalRetryMs, this, &TerminationSignals::CloseWindow);
        return;
    }
    window_->setProperty(kClosingProperty, true);
    window_->close();
}

}  // namespace kvx
