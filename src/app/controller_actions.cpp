// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controller_actions.h"

#include <QAction>
#include <QWidget>
#include <memory>
#include <utility>

#include "app/com_port_dialog.h"
#include "app/configuration_document.h"
#include "app/page_host.h"
#include "app/program_application.h"
#include "app/station_dialog.h"
#include "app/thread_handoff.h"
#include "app/transfer_dialog.h"
#include "app/window_prompts.h"
#include "link/com_port.h"
#include "link/frame_trace.h"
#include "link/transfer_worker.h"
#include "panel/main_panel_control.h"

namespace kvx {

ControllerActions::ControllerActions(ControllerHost host, PageHost& pages,
                                     ConfigurationDocument& document)
    : QObject(&host.window),
      host_(std::move(host)),
      pages_(pages),
      document_(document),
      portLister_([] { return ListPortChoices(); }) {
    const std::pair<QAction*, void (ControllerActions::*)()> operations[] = {
        {host_.program, &ControllerActions::Programm},
        {host_.read, &ControllerActions::ReadConf},
        {host_.compare, &ControllerActions::CompareConf},
        {host_.imei, &ControllerActions::ReadImei},
        {host_.programChanges, &ControllerActions::ProgramChanges},
        {host_.portSetup, &ControllerActions::ComPortConfig},
        {host_.station, &ControllerActions::BatchProgramming}};
    for (const auto& [action, run] : operations) {
        if (action != nullptr) connect(action, &QAction::triggered, this, run);
    }
}

void ControllerActions::SetPoller(MainPanelControl* poller, std::function<void()> pump) {
    poller_ = poller;
    pump_ = std::move(pump);
}

void ControllerActions::SetPortLister(PortLister lister) {
    if (lister) portLister_ = std::move(lister);
}

TransferDialog* ControllerActions::CurrentDialog() const {
    return dialog_;
}

void ControllerActions::Programm() {
    RunJob(host_.program, JobCode::Program);
}

void ControllerActions::ReadConf() {
    // A read replaces the images: unsaved edits are offered a save first.
    if (host_.read != nullptr && !host_.read->isEnabled()) return;
    if (!document_.ConfirmDiscard()) return;
    RunJob(host_.read, JobCode::Read);
}

void ControllerActions::ProgramChanges() {
    RunJob(host_.programChanges, JobCode::ProgramChanges);
}

void ControllerActions::CompareConf() {
    RunJob(host_.compare, JobCode::Compare);
}

void ControllerActions::ReadImei() {
    RunJob(host_.imei, JobCode::Imei);
}

bool ControllerActions::PausePoller() {
    return poller_ == nullptr || poller_->Pause(MainPanelControl::kPauseLimit, pump_);
}

void ControllerActions::ResumePoller() {
    if (poller_ != nullptr) poller_->Resume();
}

bool ControllerActions::HoldPoller(QAction* action) {
    if (PausePoller()) return true;
    // The poller is still in the middle of a request: the job must not share the port with it,
    // so nothing is sent and the user may try again.
    ResumePoller();
    if (action != nullptr) action->setEnabled(true);
    ProgramApplication::ShowError(tr("Опрос контроллера не остановился, повторите операцию"));
    return false;
}

void ControllerActions::RunJob(QAction* action, JobCode job) {
    // A disabled action means a job is under way (or the window says no): nothing to start.
    if (action != nullptr && !action->isEnabled()) return;
    if (action != nullptr) action->setEnabled(false);
    if (!HoldPoller(action)) return;
    dialog_ = nullptr;

    const int page = pages_.CurrentPage();
    switch (job) {
        case JobCode::Program:
        case JobCode::ProgramChanges:
        case JobCode::Compare:
            // The page then shows exactly what goes to the controller.
            pages_.StorePage(page);
            pages_.LoadPage(page);
            break;
        case JobCode::Read:
            pages_.StorePage(page);
            break;
        case JobCode::Imei:
            break;
    }

    busy_ = true;
    auto worker = std::make_unique<TransferWorker>(job, host_.port, document_.images());
    worker->Backup = TransferWorker::SaveToBackupFolder;
    if (job == JobCode::ProgramChanges) {
        worker->GoOnWithoutBackup = [this](const std::string& reason) {
            return AskProgramWithoutBackup(reason);
        };
    }
    worker->Trace = host_.trace.Recorder();
    worker->Start();
    auto dialog = std::make_unique<TransferDialog>(&host_.window);
    connect(dialog.get(), &TransferDialog::versionText, this,
            [this](const QString& text) { host_.setStatusPanel(2, text); });
    dialog_ = dialog.get();
    worker->SetReporter(dialog.get());
    // Returns once the worker has seen a button and closed the dialog.
    dialog->exec();

    // The worker has finished with the images: the read job's result goes on screen.
    if (job == JobCode::Read) pages_.LoadPage(page);
    const int chosenPage = dialog->ChosenPage();
    worker->Wait();
    busy_ = false;
    if (job == JobCode::Read && worker->Outcome() == JobOutcome::Success)
        document_.NameAfterRead(worker->Identity().imei);
    worker.reset();  // waits for the thread to end
    dialog_ = nullptr;
    dialog.reset();
    // A row double-clicked in the list of differences: its page, now that the dialog is gone.
    if (chosenPage >= 0) pages_.SelectPage(chosenPage);
    host_.window.update();
    // A device found gone during the job has closed the port.
    host_.showPortState();

    ResumePoller();
    if (action != nullptr) action->setEnabled(true);
}

bool ControllerActions::AskProgramWithoutBackup(const std::string& reason) {
    bool yes = false;
    // The worker waits for the answer; the question is the window's, over the transfer dialog.
    HandOver(this);
    QMetaObject::invokeMethod(
        this,
        [this, &yes, shown = QString::fromStdString(reason)] {
            TakeOver(this);
            QWidget* parent = dialog_ != nullptr ? static_cast<QWidget*>(dialog_) : &host_.window;
            yes = document_.prompts().AskProgramWithoutBackup(parent, shown);
            HandOver(this);
        },
        Qt::BlockingQueuedConnection);
    TakeOver(this);
    return yes;
}

void ControllerActions::BatchProgramming() {
    QAction* action = host_.station;
    if (busy_ || (action != nullptr && !action->isEnabled())) return;
    if (action != nullptr) action->setEnabled(false);
    if (!HoldPoller(action)) return;
    // The page on screen goes into the images: the template is what the editor shows.
    pages_.StorePage(pages_.CurrentPage());
    // A list that cannot be read leaves the ports to be typed.
    const PortChoices ports = portLister_();
    bool portClosed = false;
    {
        StationDialog dialog(document_.images(), StableNamesFirst(ports.choices), &host_.window);
        dialog.BeforeRun = [this, &portClosed](const std::vector<std::string>& names) {
            if (!host_.port.Connected()) return;
            for (const std::string& name : names) {
                if (!SamePort(name, host_.port.Port())) continue;
                // One device, one opener: the station takes it while the poller holds.
                host_.port.Close();
                portClosed = true;
                host_.showPortState();
                return;
            }
        };
        dialog.exec();
    }
    if (portClosed) (void)host_.port.Open();
    host_.showPortState();
    ResumePoller();
    if (action != nullptr) action->setEnabled(true);
}

void ControllerActions::ComPortConfig() {
    // Keeps the poller off the port while the dialog may close or reopen it; cleared on every
    // way out.
    if (poller_ != nullptr) poller_->BeginPortSetup(MainPanelControl::kPauseLimit, pump_);
    struct EndPortSetup {
        MainPanelControl* poller;
        ~EndPortSetup() {
            if (poller != nullptr) poller->EndPortSetup();
        }
    } endPortSetup{poller_};

    PortChoices ports = portLister_();
    if (!ports.problem.ok()) {
        ProgramApplication::ShowError(ports.problem);
        return;
    }
    {
        PortDialog dialog(host_.port, std::move(ports.choices), &host_.window, portLister_);
        dialog.exec();
    }
    host_.showPortState();
}

}  // namespace kvx
