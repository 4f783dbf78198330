// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: an error that escapes an event handler is shown in a message box and
// the program goes on, instead of ending the program.
#include <QApplication>

#include "files/problem.h"

namespace kvx {

class ProgramApplication : public QApplication {
    Q_OBJECT
  public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box: the error's text with the program's title.
    static void ShowError(const QString& text);
    // The same box for a problem, in the words of ProblemMessage.
    static void ShowError(const Problem& problem);
};

}  // namespace kvx
