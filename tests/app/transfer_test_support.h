// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the controller-operation tests: a simulated controller that the window finds through
// its program settings file, and a script that answers the modal dialogs from inside their own
// event loops.
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/live_panel.h"
#include "app/transfer_dialog.h"
#include "files/program_settings.h"
#include "sim/simulator.h"
#include "window_test_support.h"

namespace kvx::test {

// Waits for each step's modal widget in turn, from a timer of the event loop that the modal
// widget runs. A step returns true once it has done its work on the widget it was handed.
// When time runs out the dialogs still up are ended, so a failing test fails instead of hanging.
class ModalScript {
  public:
    using Step = std::function<bool(QWidget* modal)>;

    explicit ModalScript(std::vector<Step> steps, int timeoutMs = 30000)
        : steps_(std::move(steps)), timeoutMs_(timeoutMs) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(5);
    }
    bool Done() const { return next_ == steps_.size(); }
    bool TimedOut() const { return timedOut_; }

  private:
    void Tick() {
        // A step that waits in a nested event loop must not be run again from inside itself.
        if (busy_ || Done()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (clock_.elapsed() > timeoutMs_) {
            timedOut_ = true;
            if (auto* transfer = qobject_cast<TransferDialog*>(modal)) {
                transfer->CloseDialog();  // the worker ends when its owner destroys it
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->done(0);
            }
            return;
        }
        if (modal == nullptr || !modal->isVisible()) return;
        busy_ = true;
        if (steps_[next_](modal)) ++next_;
        busy_ = false;
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int timeoutMs_;
    bool timedOut_ = false;
    bool busy_ = false;
    QElapsedTimer clock_;
    QTimer timer_;
};

// What the transfer dialog showed once "Закрыть" was enabled.
struct TransferSeen {
    bool seen = false;
    bool closeDisabledAtFirst = false;  // "Закрыть" was disabled when the dialog first showed
    qint64 msToClose = -1;              // from the start of the script to "Закрыть" enabled
    QString text;
    QColor colour;
    bool copyVisible = false;
    int progress = -1;
    int progressMax = -1;
};

enum class Press { Close, Copy };

// A step that waits in the transfer dialog until the job has ended, notes what it shows, then
// presses a button. whileRunning runs once, when the dialog is first seen.
inline ModalScript::Step FinishTransfer(
    TransferSeen& seen, Press press = Press::Close,
    std::function<void(TransferDialog*)> whileRunning = {}) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [&seen, press, whileRunning, clock](QWidget* modal) {
        auto* dialog = qobject_cast<TransferDialog*>(modal);
        if (dialog == nullptr) return false;
        if (!seen.seen) {
            seen.seen = true;
            seen.closeDisabledAtFirst = !dialog->closeButton()->isEnabled();
            if (whileRunning) whileRunning(dialog);
        }
        if (!dialog->closeButton()->isEnabled()) return false;
        seen.msToClose = clock->elapsed();
        seen.text = dialog->actionName()->text();
        seen.colour = dialog->actionName()->palette().color(QPalette::WindowText);
        seen.copyVisible = dialog->copyButton()->isVisible();
        seen.progress = dialog->progressBar()->value();
        seen.progressMax = dialog->progressBar()->maximum();
        (press == Press::Copy ? dialog->copyButton() : dialog->closeButton())->click();
        return true;
    };
}

// A step that notes the text of a message box and presses its OK button.
inline ModalScript::Step AnswerMessageBox(QString& text) {
    return [&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        text = box->text();
        box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click()
                                                : box->accept();
        return true;
    };
}

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);

// A simulated controller, unpaced, and a window started in its own folder whose program settings
// file names the simulator's device, so the window opens it at start-up as the demo does.
// Without livePanel the window has recording pages and its poller never starts; with it, the
// program's own pages and the poller as the program runs them.
class SimulatedController {
  public:
    explicit SimulatedController(bool livePanel = false) {
        // The jobs' backups go to the test's folder, never to the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.File(QStringLiteral("data"))));
        started_ = sim.Start();
        if (started_) WriteProgramSettings(kProgramSettingsFile, sim.SlavePath());
        if (livePanel) {
            window = std::make_unique<MainWindow>();
        } else {
            window = std::make_unique<MainWindow>(RecordingFactory(&log));
            window->livePanel()->Disable();
        }
    }
    bool Ready() const { return started_ && window->port().Connected(); }
    QString PortName() const { return QString::fromStdString(sim.SlavePath()); }

    WorkFolder folder;  // first: the window reads and writes its files here
    Simulator sim;
    QStringList log;
    std::unique_ptr<MainWindow> window;
    QString BackupFolder() const { return folder.File(QStringLiteral("data/kvx3180/backups")); }

  private:
    bool started_ = false;
};

}  // namespace kvx::test
