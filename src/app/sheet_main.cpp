// SPDX-License-Identifier: GPL-3.0-or-later
// kvx3180-sheet: writes the configuration sheet of a file as a PDF. Not for users: the
// command-line tool, which stays free of Qt, checks the arguments of `kvx3180-cli sheet` and
// hands them over in a fixed order:
//   kvx3180-sheet FILE OUT SITE INSTALLER secrets|masked
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstring>

#include "app/sheet_document.h"
#include "files/config_file.h"
#include "model/language.h"
#include "model/sheet_content.h"
#include "model/text_catalogue.h"

namespace {

constexpr int kArgumentCount = 7;

// Qt's notes about the environment (no runtime folder, no session) mean nothing for a PDF;
// what goes wrong here is said by Fail.
void QuietNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kvx3180-sheet: %s\n", text.toLocal8Bit().constData());
    }
}

void Fail(const QString& text) {
    std::fprintf(stderr, "kvx3180-sheet: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != kArgumentCount ||
        (std::strcmp(argv[5], "secrets") != 0 && std::strcmp(argv[5], "masked") != 0) ||
        !kvx::ParseLanguage(argv[6])) {
        std::fputs(
            "usage: kvx3180-sheet FILE OUT SITE INSTALLER secrets|masked ru|en\n"
            "(run by kvx3180-cli sheet; see kvx3180-cli --help)\n",
            stderr);
        return 2;
    }
    // Nothing is shown: no display is needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietNotes);
    QGuiApplication app(argc, argv);
    // The sheet speaks the language the command-line tool speaks (its --lang included).
    kvx::SetTextLanguage(*kvx::ParseLanguage(argv[6]));

    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    kvx::Images images = kvx::FreshImages();
    const kvx::Problem problem = kvx::ReadConfigFile(argv[1], images, kvx::FileAccess::ReadOnly);
    if (!problem.ok()) {
        Fail(file + QStringLiteral(": ") + QString::fromStdString(kvx::ProblemReason(problem)));
        return 2;
    }
    const kvx::SheetContent sheet =
        kvx::BuildSheet(images, kvx::SheetInfoFor(file, QString::fromLocal8Bit(argv[3]),
                                                  QString::fromLocal8Bit(argv[4]),
                                                  std::strcmp(argv[5], "secrets") == 0));
    if (const QString error = kvx::WriteSheetPdf(sheet, output); !error.isEmpty()) {
        Fail(output + QStringLiteral(": ") + error);
        return 2;
    }
    return 0;
}
