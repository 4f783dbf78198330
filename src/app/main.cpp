// kvx3180-programmer: the window of the KVX3180 programmer.
#include <QMessageBox>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/instance_check.h"
#include "app/main_window.h"
#include "app/program_application.h"
#include "app/screenshot_walk.h"
#include "app/single_instance_lock.h"
#include "kvx_version.h"

namespace {

constexpr const char* kHelp =
    "usage: kvx3180-programmer [--help | --version]\n"
    "\n"
    "The window of the KVX3180 programmer: edit the controller's configuration, program it,\n"
    "read it back or compare it over a serial port (\"Настройка\" > \"COM порт...\").\n"
    "It keeps its last configuration in default.cnt and its port in DODIrev.cfg, both in the\n"
    "current folder. Qt's own options (-platform, -style, ...) are taken as well.\n"
    "\n"
    "  --help, -h   show this help and exit\n"
    "  --version    show the version and exit\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before any window: these work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kvx3180-programmer %s\n", KVX_VERSION);
            return 0;
        }
    }
    kvx::ProgramApplication app(argc, argv);

    // Hidden option for the screenshot script: walk every page, save pictures, close.
    QString screenshotDir;
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot-dir"));
    if (at >= 0 && at + 1 < args.size()) screenshotDir = args.at(at + 1);

    kvx::SingleInstanceLock lock;
    if (kvx::RefuseSecondInstance(lock)) return 0;

    try {
        kvx::MainWindow window;
        window.show();
        if (!screenshotDir.isEmpty()) {
            QTimer::singleShot(300, &window, [&window, screenshotDir] {
                const QStringList files = kvx::WriteScreenshots(window, screenshotDir);
                QTextStream(stdout) << files.join(QLatin1Char('\n')) << Qt::endl;
                window.close();
            });
        }
        QApplication::exec();
    } catch (const std::exception& error) {
        kvx::ProgramApplication::ShowError(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
