// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/close_report.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "app/problem_message.h"
#include "app/window_prompts.h"

namespace kvx {

void ReportCloseProblems(const std::vector<Problem>& problems, bool toStandardError,
                         WindowPrompts& prompts, QWidget* parent) {
    if (problems.empty()) return;
    QStringList lines;
    // Each problem becomes one line, headed by the same "cannot save the file" text.
    for (const Problem& problem : problems)
        lines << ProblemMessage(
            QCoreApplication::translate("kvx::CloseReport", "Невозможно сохранить файл"), problem);
    if (toStandardError) {
        QTextStream err(stderr);
        // Each line is prefixed with the program's name, Qt::endl flushes it, and no dialog is
        // shown in this case.
        for (const QString& line : lines) err << "kvx3180-programmer: " << line << Qt::endl;
        return;
    }
    // Otherwise all the lines go into one warning, one problem per line.
    prompts.Warn(parent, QCoreApplication::translate("kvx::CloseReport", "Сохранение конфигурации"),
                 lines.join(QLatin1Char('\n')));
}

}  // namespace kvx
