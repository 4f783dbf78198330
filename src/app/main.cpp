// SPDX-License-Identifier: GPL-3.0-or-later
// kvx3180-programmer: the window of the KVX3180 programmer.
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <exception>

#include "app/data_folder.h"
#include "app/instance_check.h"
#include "app/main_window.h"
#include "app/program_application.h"
#include "app/screenshot_walk.h"
#include "app/single_instance_lock.h"
#include "app/termination_signals.h"
#include "app/window_options.h"

int main(int argc, char* argv[]) {
    kvx::ProgramApplication app(argc, argv);

    const kvx::WindowOptions options = kvx::ParseWindowOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "kvx3180-programmer: " << options.error << '\n'
                            << kvx::WindowUsage() << Qt::endl;
        return 2;
    }

    kvx::SingleInstanceLock lock;
    if (kvx::RefuseSecondInstance(lock)) return 0;

    // A file named on the command line is found from the folder the program was started in.
    const QString file =
        options.file.isEmpty() ? QString() : QFileInfo(options.file).absoluteFilePath();
    if (options.dataFolder) {
        const QString error = kvx::EnterDataFolder(kvx::XdgDataFolder());
        if (!error.isEmpty()) {
            QTextStream(stderr) << "kvx3180-programmer: " << error << Qt::endl;
            kvx::ProgramApplication::ShowError(error);
            return 2;
        }
    }

    try {
        kvx::MainWindow window;
        window.show();
        // As if chosen with Open, with the window on screen to own Open's messages.
        if (!file.isEmpty()) window.OpenFile(file);
        kvx::TerminationSignals termination(&window);
        // --screenshot-dir (for the screenshot script): walk every page, save pictures, close.
        if (const QString screenshotDir = options.screenshotDir; !screenshotDir.isEmpty()) {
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
