// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/problem_message.h"

#include <QFile>

#include "link/system_check.h"

namespace kvx {

QString ProblemMessage(const Problem& problem) {
    const QString reason = QString::fromStdString(ProblemReason(problem));
    if (!NamesFile(problem)) return reason;
    return QFile::decodeName(QByteArray::fromStdString(problem.detail)) + QStringLiteral(": ") +
           reason;
}

QString ProblemMessage(const QString& lead, const Problem& problem) {
    return lead + QStringLiteral(": ") + ProblemMessage(problem);
}

QString PortProblemMessage(const Problem& problem, const CheckResult* firstFailing) {
    QString text = ProblemMessage(problem);
    if (firstFailing == nullptr) return text;
    text += QStringLiteral("\n\nПроверка системы: ") + QString::fromStdString(firstFailing->name) +
            QStringLiteral(": ") + QString::fromStdString(firstFailing->text);
    if (!firstFailing->fix.empty())
        text += QLatin1Char('\n') + QString::fromStdString(firstFailing->fix);
    return text;
}

}  // namespace kvx
