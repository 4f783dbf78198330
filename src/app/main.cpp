// SPDX-License-Identifier: GPL-3.0-or-later
// kvx3180-programmer: the window of the KVX3180 programmer.
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "app/data_folder.h"
#include "app/file_handoff.h"
#include "app/instance_check.h"
#include "app/main_window.h"
#include "app/program_application.h"
#include "app/screenshot_walk.h"
#include "app/single_instance_lock.h"
#include "app/termination_signals.h"
#include "app/window_language.h"
#include "app/window_options.h"
#include "kvx_version.h"
#include "model/text_catalogue.h"

namespace {

constexpr const char* kHelp =
    "usage: kvx3180-programmer [--lang ru|en] [--data-dir] [FILE.cnt]\n"
    "       kvx3180-programmer --help | --version\n"
    "\n"
    "The window of the KVX3180 programmer: edit the controller's configuration, program it,\n"
    "read it back or compare it over a serial port (\"Настройка\" > \"COM порт...\").\n"
    "It keeps its last configuration in default.cnt and its port in DODIrev.cfg, both in the\n"
    "current folder. Qt's own options (-platform, -style, ...) are taken as well.\n"
    "\n"
    "  FILE.cnt     open this configuration file at start, as \"Открыть\" does\n"
    "  --lang ru|en speak Russian or English, whatever the setting (\"Настройка\" > \"Язык\")\n"
    "               and the system's language say\n"
    "  --data-dir   keep default.cnt and DODIrev.cfg in $XDG_DATA_HOME/kvx3180 instead\n"
    "               (~/.local/share/kvx3180), as the desktop menu entry does\n"
    "  --help, -h   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 when the window was closed, 2 on a bad argument or data folder.\n";

// The language of what is said before the window has its settings: --lang, else the system's.
kvx::Language EarlyLanguage(int argc, char* argv[]) {
    std::optional<kvx::Language> language;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0) language = kvx::ParseLanguage(argv[i + 1]);
    }
    return language.value_or(kvx::SystemLanguage());
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before any window: these work without a display, in the language --lang or the
    // system asks for (the window's own setting needs the window's settings file).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            kvx::SetTextLanguage(EarlyLanguage(argc, argv));
            std::fputs(kvx::Tr(kHelp).c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kvx3180-programmer %s\n", KVX_VERSION);
            return 0;
        }
    }
    kvx::ProgramApplication app(argc, argv);

    kvx::SetTextLanguage(EarlyLanguage(argc, argv));
    const kvx::WindowOptions options = kvx::ParseWindowOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "kvx3180-programmer: " << options.error << '\n'
                            << kvx::WindowUsage() << Qt::endl;
        return 2;
    }

    kvx::InstallLanguage(app, kvx::ChooseWindowLanguage(options.language));

    // A file named on the command line is found from the folder the program was started in.
    const QString file =
        options.file.isEmpty() ? QString() : QFileInfo(options.file).absoluteFilePath();
    kvx::SingleInstanceLock lock;
    if (kvx::RefuseSecondInstance(lock, file)) return 0;
    if (options.dataFolder) {
        const QString error = kvx::EnterDataFolder(kvx::WindowDataFolder());
        if (!error.isEmpty()) {
            QTextStream(stderr) << "kvx3180-programmer: " << error << Qt::endl;
            kvx::ProgramApplication::ShowError(error);
            return 2;
        }
    }

    bool restart = false;
    try {
        kvx::MainWindow window;
        window.show();
        // As if chosen with Open, with the window on screen to own Open's messages.
        if (!file.isEmpty()) window.OpenFile(file);
        kvx::TerminationSignals termination(&window);
        // A later start with a file hands it over rather than run beside this one.
        kvx::FileHandoffServer handoff;
        QObject::connect(&handoff, &kvx::FileHandoffServer::fileReceived, &window,
                         &kvx::MainWindow::OpenHandedFile);
        handoff.Listen(kvx::HandoffSocketPath(lock.path()));
        // --screenshot-dir (for the screenshot script): walk every page, save pictures, close.
        if (const QString screenshotDir = options.screenshotDir; !screenshotDir.isEmpty()) {
            QTimer::singleShot(300, &window, [&window, screenshotDir] {
                const QStringList files = kvx::WriteScreenshots(window, screenshotDir);
                QTextStream(stdout) << files.join(QLatin1Char('\n')) << Qt::endl;
                window.close();
            });
        }
        QApplication::exec();
        restart = window.RestartRequested();
    } catch (const std::exception& error) {
        kvx::ProgramApplication::ShowError(QString::fromLocal8Bit(error.what()));
    }
    if (restart) {
        // The new copy must find the single-instance lock free, or it would hand itself over.
        lock.Release();
        QProcess::startDetached(QApplication::applicationFilePath(),
                                kvx::RestartArguments(options));
    }
    return 0;
}
