// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_application.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

#include "app/main_window.h"
#include "app/problem_message.h"

namespace kvx {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kvx3180-programmer"));
    // Lets the desktop match the window with its menu entry and icon.
    setDesktopFileName(QStringLiteral("org.kvx3180.programmer"));
    // Qt's own dialogs and buttons speak the program's language, whatever the desktop's locale.
    // Without the translation files they stay in English; start-up reports nothing.
    auto* translator = new QTranslator(this);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_ru"), folder) ||
        translator->load(QStringLiteral("qt_ru"), folder)) {
        installTranslator(translator);
    }
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void ProgramApplication::ShowError(const QString& text) {
    QMessageBox::critical(activeWindow(), MainWindow::Title(), text);
}

void ProgramApplication::ShowError(const Problem& problem) {
    ShowError(ProblemMessage(problem));
}

}  // namespace kvx
