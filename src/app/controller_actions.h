// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's controller operations: program (F5), read (F6), compare (F7), show IMEI (F10) on
// a transfer worker with its "Передача данных" dialog, the batch station's dialog and the COM
// port dialog. Each handler runs on the window's thread and returns when its dialog has closed.
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "app/controller_host.h"
#include "link/port_choices.h"
#include "link/transfer_jobs.h"

class QAction;

namespace kvx {

class ConfigurationDocument;
class MainPanelControl;
class PageHost;
class TransferDialog;

class ControllerActions : public QObject {
    Q_OBJECT
  public:
    using PortLister = std::function<PortChoices()>;

    // The document's images and the host's port, status bar and actions are the ones used; each
    // of the host's actions starts its operation. pages: stored before a job, loaded after a read.
    ControllerActions(ControllerHost host, PageHost& pages, ConfigurationDocument& document);

    // The live panel's poller, once the window has one: paused for every job, held off the port
    // while the port dialog is open. Without one both do nothing. pump: what the window's thread
    // runs while it waits for the poller to hold; it must deliver the poller's calls into the
    // window, which the poller may be waiting for.
    void SetPoller(MainPanelControl* poller, std::function<void()> pump = {});
    // Where the port dialog's list comes from; the system's serial devices by default.
    void SetPortLister(PortLister lister);

    void Programm();
    void ReadConf();
    void CompareConf();
    void ReadImei();
    void ProgramChanges();
    void ComPortConfig();
    // "Пакетное программирование…": the station with the editor's configuration as its template.
    // The poller is paused while the dialog is open; the window's own port, when the station is
    // to use it, is closed for the run and opened again afterwards.
    void BatchProgramming();

    // A job is under way: its worker owns the window's images until it has ended.
    bool Busy() const { return busy_; }

    // The dialog of the job under way; null between jobs.
    TransferDialog* CurrentDialog() const;

  private:
    void RunJob(QAction* action, JobCode job);
    // On the worker's thread: asks the user on the window's thread and waits for the answer.
    bool AskProgramWithoutBackup(const std::string& reason);
    bool PausePoller();
    void ResumePoller();
    // PausePoller, or, when the poller would not hold, the poller resumed, the action enabled
    // again and the user told to try again.
    bool HoldPoller(QAction* action);

    ControllerHost host_;
    PageHost& pages_;
    ConfigurationDocument& document_;
    MainPanelControl* poller_ = nullptr;
    std::function<void()> pump_;
    PortLister portLister_;
    QPointer<TransferDialog> dialog_;
    bool busy_ = false;
};

}  // namespace kvx
