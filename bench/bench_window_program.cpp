// SPDX-License-Identifier: GPL-3.0-or-later
// bench-window-program: the program job started from the window (F5 pressed, until the blue
// "Программирование завершено успешно" shows) against the same job run by
// `kvx3180-cli program FILE --port P` (process start to exit), both against one simulated
// controller pacing its line at 4800 baud. Prints both medians and their ratio; the aim is 1.05
// or less. Runs offscreen unless a platform is set.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_window.h"
#include "app/transfer_dialog.h"
#include "files/config_file.h"
#include "files/program_settings.h"
#include "sim/simulator.h"

namespace {

constexpr int kRuns = 3;
constexpr double kTarget = 1.05;
const QString kDone = QStringLiteral("Программирование завершено успешно");

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// F5 on the window; seconds until the dialog shows the blue result. -1 when it did not.
double WindowRun(kvx::MainWindow& window) {
    QElapsedTimer clock;
    double seconds = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<kvx::TransferDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (seconds < 0 && dialog->actionName()->text() == kDone) {
            seconds = clock.nsecsElapsed() / 1e9;
        }
        if (dialog->closeButton()->isEnabled()) {
            if (seconds < 0) {
                std::fprintf(stderr, "window: %s\n",
                             dialog->actionName()->text().toLocal8Bit().constData());
            }
            watch.stop();
            dialog->closeButton()->click();
        }
    });
    watch.start(1);
    clock.start();
    QTest::keyClick(&window, Qt::Key_F5);
    return seconds;
}

// kvx3180-cli program; seconds from the start to the exit. -1 when it failed.
double CliRun(const QString& cli, const QString& file, const QString& port) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());  // its step texts
    QElapsedTimer clock;
    clock.start();
    process.start(cli, {QStringLiteral("program"), file, QStringLiteral("--port"), port});
    if (!process.waitForFinished(120000)) return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitCode() != 0 || out != kDone) {
        std::fprintf(stderr, "cli: exit %d, %s\n", process.exitCode(),
                     out.toLocal8Bit().constData());
        return -1;
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kvx3180-cli");

    kvx::Simulator::Options options;
    options.pace = true;
    kvx::Simulator sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "bench-window-program: %s\n", sim.Error().c_str());
        return 2;
    }
    const QString port = QString::fromStdString(sim.SlavePath());

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    kvx::WriteProgramSettings(kvx::kProgramSettingsFile, sim.SlavePath());
    const QString file = folder.filePath(QStringLiteral("bench.cnt"));

    // The port is opened exclusively, so the window and the tool take turns: each round runs the
    // tool, then a window of its own (started as a user starts it, its poller running) with F5.
    std::vector<double> windowSeconds;
    std::vector<double> cliSeconds;
    for (int run = 0; run < kRuns; ++run) {
        double w = -1;
        {
            kvx::MainWindow window;
            if (run == 0) {
                // One configuration for both: the window's, byte 138 as the job leaves it.
                kvx::Images images = window.images();
                images.main[138] = 0;
                if (!kvx::WriteConfigFile(file.toStdString(), images).ok()) return 2;
            }
            window.show();
            QApplication::setActiveWindow(&window);
            if (!QTest::qWaitForWindowActive(&window) || !window.port().Connected()) {
                std::fprintf(stderr, "bench-window-program: the window did not come up on %s\n",
                             sim.SlavePath().c_str());
                return 2;
            }
            QTest::qWait(500);  // the live panel's poller is at work, as it is for a user
            w = WindowRun(window);
            window.close();
        }
        const double c = CliRun(cli, file, port);
        if (w < 0 || c < 0) return 2;
        windowSeconds.push_back(w);
        cliSeconds.push_back(c);
        std::printf("run %d: window %.3f s, kvx3180-cli %.3f s\n", run + 1, w, c);
        std::fflush(stdout);
    }
    const double w = Median(windowSeconds);
    const double c = Median(cliSeconds);
    const double ratio = w / c;
    std::printf(
        "program job, paced simulator: window %.3f s, kvx3180-cli %.3f s, ratio %.3f "
        "(aim %.2f or less)\n",
        w, c, ratio, kTarget);
    return ratio <= kTarget ? 0 : 1;
}
