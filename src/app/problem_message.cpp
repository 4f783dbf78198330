// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/problem_message.h"

#include <QCoreApplication>
#include <QFile>

#include "app/model_text.h"
#include "link/system_check.h"

namespace kvx {

QString ProblemMessage(const Problem& problem) {
    const QString reason = ModelText(ProblemReason(problem));
    // A problem that names no file is shown as its reason alone. For a file's problem, detail
    // holds the path.
    if (!NamesFile(problem)) return reason;
    // decodeName reads the path's bytes in the file system's encoding, so the name shown matches
    // the one on disk.
    return QFile::decodeName(QByteArray::fromStdString(problem.detail)) + QStringLiteral(": ") +
           reason;
}

QString ProblemMessage(const QString& lead, const Problem& problem) {
    return lead + QStringLiteral(": ") + ProblemMessage(problem);
}

QString PortProblemMessage(const Problem& problem, const CheckResult* firstFailing) {
    QString text = ProblemMessage(problem);
    if (firstFailing == nullptr) return text;
    // A blank line separates the port's problem from the check, e.g. "PATH: reason", an empty
    // line, then "Проверка системы: NAME: text".
    text += QCoreApplication::translate("kvx::ProblemMessage", "\n\nПроверка системы: ") +
            ModelText(firstFailing->name) + QStringLiteral(": ") + ModelText(firstFailing->text);
    // The fix goes on a line of its own, and only when the failing check gives one.
    if (!firstFailing->fix.empty()) text += QLatin1Char('\n') + ModelText(firstFailing->fix);
    return text;
}

}  // namespace kvx
