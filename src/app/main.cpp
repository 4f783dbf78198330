// kvx3180-programmer: the window of the KVX3180 programmer.
#include <QMessageBox>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <exception>

#include "app/instance_check.h"
#include "app/main_window.h"
#include "app/program_application.h"
#include "app/screenshot_walk.h"
#include "app/single_instance_lock.h"

int main(int argc, char* argv[]) {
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
