// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM and SIGINT (logout, Ctrl+C in the terminal) close the window as "Файл → Закрыть" does,
// so "default.cnt" and "DODIrev.cfg" are written. The handler only writes a byte into a socket
// pair; the window's thread reads it and closes the window there. A prompt open at the time is
// answered as Отмена, so the close is not left waiting for a person who has gone. Later signals
// change nothing: the close already under way writes the files, and a second Ctrl+C must not
// lose them (SIGKILL remains for a window that hangs).
#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

namespace kvx {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; one object at a time. The window is closed once any modal dialog
    // on top of it has gone: a dialog's caller still runs and may use what closing frees.
    explicit TerminationSignals(QWidget* window, QObject* parent = nullptr);
    ~TerminationSignals() override;  // puts the previous handlers back
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the handlers could not be installed (no socket pair); the program then runs
    // with the default actions.
    bool Installed() const { return notifier_ != nullptr; }

    // A modal dialog that ends by itself and must not be cut short (a controller operation
    // under way): the close waits for it instead of answering it as Отмена.
    static void WaitFor(QWidget* dialog);
    // True while a signal is closing this window: nobody may be there to answer a question.
    static bool Closing(const QWidget* window);

  signals:
    void received(int signalNumber);

  private:
    void OnReadable();
    void CloseWindow();

    QPointer<QWidget> window_;
    bool closing_ = false;  // a signal has come: the window is on its way out
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kvx
