// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One controller operation on its own thread: waits for its reporter (the dialog), drains the
// port, runs the job, enables "Закрыть" and keeps draining the port until the close request, then
// closes the dialog and ends.
//
// Use from the window: construct, Start(), create the dialog, SetReporter(dialog), run the dialog
// modally until the worker's CloseDialog() ends it, then destroy the worker (it joins). The worker
// calls ShowCopyButton and EnableClose expecting them to return once done on the window's thread;
// the destructor requests a stop, which also ends the waits for the reporter and the close request.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "link/frame_trace.h"
#include "link/transfer_jobs.h"
#include "link/transfer_reporter.h"
#include "model/images.h"

namespace kvx {

class ComPort;

class TransferWorker {
  public:
    // editor: the images being edited; the worker reads and writes them until it has ended.
    TransferWorker(JobCode job, ComPort& port, Images& editor);
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    JobCode Job() const { return job_; }
    void Start();
    // Runs the job on the calling thread instead, with the reporter already set: for a caller
    // that is itself a worker (a station's port), so that no second thread waits on the first.
    void Run();
    // The dialog exists: nothing is reported before this. May be called before or after Start.
    void SetReporter(TransferReporter* reporter);
    // Waits for the thread to end.
    void Wait();
    // Meaningful once the job has run (Finished()).
    JobOutcome Outcome() const { return outcome_.load(); }
    // How the job ended, with its problem; read it only after Wait().
    JobResult Result() const;
    bool Finished() const { return finished_.load(); }
    // The worker's private images with what was read back; read them only after Wait().
    const Images& ReadBack() const { return readBack_; }

    // What the job learnt of the controller (firmware, IMEI); read it only after Wait().
    const ControllerIdentity& Identity() const { return identity_; }

    // Optional trace of every frame, set before Start.
    FrameTraceFn Trace;

    // What a saved backup reports: the file written, or why none was (one of the two is empty).
    using BackupResult = BackupReport;
    // Optional, set before Start: saves the configuration that a read, compare or program
    // changes job has read whole (on the worker's thread). With it those jobs ask the IMEI
    // after identification, for the backup's name.
    std::function<BackupResult(const Images& read, const ControllerIdentity& who)> Backup;
    // Optional, set before Start: asked on the worker's thread, with the reason, when program
    // changes could not save its backup; true writes the controller all the same. Unset, the
    // job stops before its first write: what it would overwrite exists nowhere else.
    std::function<bool(const std::string& reason)> GoOnWithoutBackup;
    // Optional, set before Start: called on the worker's thread once the controller has been
    // identified and its IMEI asked, before anything is written (JobOptions::identified).
    std::function<Problem(const ControllerIdentity& who)> Identified;

    // The Backup the window and the command-line tool use: the configuration into the user's
    // backup folder, named after the controller.
    static BackupResult SaveToBackupFolder(const Images& read, const ControllerIdentity& who);

  private:
    void Execute(std::stop_token stop);
    TransferReporter* WaitForReporter(std::stop_token stop);
    void WaitForCloseRequest(TransferReporter& reporter, std::stop_token stop);

    const JobCode job_;
    ComPort& port_;
    Images& editor_;
    Images readBack_ = FreshImages();
    ControllerIdentity identity_;
    std::atomic<JobOutcome> outcome_{JobOutcome::Failed};
    JobResult result_;  // guarded by mutex_
    std::atomic<bool> finished_{false};
    mutable std::mutex mutex_;
    std::condition_variable_any reporterSet_;
    TransferReporter* reporter_ = nullptr;
    std::jthread thread_;
};

}  // namespace kvx
