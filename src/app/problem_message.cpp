// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/problem_message.h"

#include <QFile>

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

}  // namespace kvx
