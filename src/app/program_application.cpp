// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_application.h"

#include <QMessageBox>
#include <exception>

#include "app/main_window.h"
#include "app/problem_message.h"

namespace kvx {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kvx3180-programmer"));
    // Lets the desktop match the window with its menu entry and icon.
    setDesktopFileName(QStringLiteral("org.kvx3180.programmer"));
}

// Every event delivery passes through here, so an exception thrown by any handler is caught before
// it leaves the event loop.
bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The exception's text is taken as local 8-bit bytes.
        ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowError(tr("Неизвестная ошибка"));
    }
    // After an error the event counts as not handled and the loop goes on with the next one.
    return false;
}

void ProgramApplication::ShowError(const QString& text) {
    // activeWindow() is the box's parent; when no window is active the box has none.
    QMessageBox::critical(activeWindow(), MainWindow::Title(), text);
}

void ProgramApplication::ShowError(const Problem& problem) {
    ShowError(ProblemMessage(problem));
}

}  // namespace kvx
