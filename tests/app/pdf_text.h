// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF as a reader gets it, through poppler-utils (which `make deps` installs): its words in the
// order they were drawn, and its number of pages. A missing tool fails the test, never skips it.
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace kvx::test {

inline std::string PdfTool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
}

inline ChildRun RunBounded(std::vector<std::string> argv) {
    ChildOptions options;
    options.argv = std::move(argv);
    options.bound = std::chrono::milliseconds(60000);
    return RunChild(options);
}

// Words separated by single blanks; pdftotext's own error when it fails.
inline QString PdfText(const QString& pdf) {
    const std::string pdftotext = PdfTool("pdftotext");
    if (pdftotext.empty()) qFatal("pdftotext is missing: install poppler-utils (make deps)");
    const ChildRun run = RunBounded({pdftotext, "-raw", "-enc", "UTF-8", pdf.toStdString(), "-"});
    if (run.code != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromStdString(run.err);
    return QString::fromStdString(run.out).simplified();
}

// -1 when pdfinfo cannot read the file.
inline int PdfPages(const QString& pdf) {
    const std::string pdfinfo = PdfTool("pdfinfo");
    if (pdfinfo.empty()) qFatal("pdfinfo is missing: install poppler-utils (make deps)");
    const ChildRun run = RunBounded({pdfinfo, pdf.toStdString()});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromStdString(run.out));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace kvx::test
