// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_worker.h"

#include <chrono>

#include "files/backups.h"
#include "link/com_port.h"
#include "link/controller_link.h"
#include "link/transfer_reporter.h"
#include "model/difference_list.h"

namespace kvx {

namespace {

constexpr std::size_t kDrainBytes = 15;
constexpr std::size_t kWaitReadBytes = 3;
// While the port is closed there is nothing to drain: look at the close request this often.
constexpr auto kClosedPortPoll = std::chrono::milliseconds(20);

// A call on the port failed in the middle of the job. When it found the device gone, the port
// layer has closed the port and knows why.
Problem JobPortFailure(const ComPort& port, const Problem& problem) {
    const std::string absence = port.Absence().detail;
    return {ProblemCode::PortFailed, problem.osError,
            problem.detail + (absence.empty() ? "" : " (" + absence + ")")};
}

}  // namespace

TransferWorker::TransferWorker(JobCode job, ComPort& port, Images& editor)
    : job_(job), port_(port), editor_(editor) {}

TransferWorker::~TransferWorker() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void TransferWorker::Start() {
    if (!thread_.joinable())
        thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void TransferWorker::Run() {
    if (!thread_.joinable()) Execute(std::stop_token());
}

void TransferWorker::SetReporter(TransferReporter* reporter) {
    {
        std::lock_guard lock(mutex_);
        reporter_ = reporter;
    }
    reporterSet_.notify_all();
}

JobResult TransferWorker::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

void TransferWorker::Wait() {
    if (thread_.joinable()) thread_.join();
}

TransferReporter* TransferWorker::WaitForReporter(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    reporterSet_.wait(lock, stop, [this] { return reporter_ != nullptr; });
    return reporter_;
}

TransferWorker::BackupResult TransferWorker::SaveToBackupFolder(const Images& read,
                                                                const ControllerIdentity& who) {
    const BackupSaveResult saved = SaveBackupNow(read, who.firmware, who.imei);
    return {saved.path.string(), ProblemText(saved.problem), saved.note};
}

void TransferWorker::Execute(std::stop_token stop) {
    TransferReporter* reporter = WaitForReporter(stop);
    if (reporter == nullptr) return;

    JobResult result;
    std::optional<BackupResult> backup;
    bool stoppedForBackup = false;  // the result already names the backup's failure
    try {
        // Swallows a late reply to a poll that the pause cut short. A device unplugged since the
        // port was last used is found here and the port closed: the job then says that the port
        // is not there, not which call met it.
        Problem drained;
        if (port_.Connected()) {
            char drain[kDrainBytes];
            drained = port_.ClearBuffer(true, true);
            if (drained.ok()) drained = port_.Read(drain, kDrainBytes).problem;
        }
        if (!drained.ok() && port_.Connected()) {
            result = JobResult::FailedWith(JobPortFailure(port_, drained));
        } else if (!port_.Connected()) {
            // Why, when the port layer knows (no permission, busy, gone).
            result = JobResult::FailedWith(port_.Absence());
        } else {
            ControllerLink link(port_, *reporter);
            link.Trace = Trace;
            JobOptions options;
            if (Backup && job_ != JobCode::Program && job_ != JobCode::Imei) {
                options.askImei = true;
                options.configurationRead = [this, &backup, &stoppedForBackup](
                                                const Images& read,
                                                const ControllerIdentity& who) -> Problem {
                    backup = Backup(read, who);
                    if (job_ != JobCode::ProgramChanges || backup->error.empty()) return {};
                    if (GoOnWithoutBackup && GoOnWithoutBackup(backup->error)) return {};
                    stoppedForBackup = true;
                    return {ProblemCode::BackupNotSaved, 0, backup->error};
                };
            }
            if (Identified) {
                options.askImei = true;
                options.identified = Identified;
            }
            result = RunJob(job_, link, *reporter, editor_, readBack_, options, &identity_);
            if (result.problem.code == ProblemCode::PortError)
                result.problem = JobPortFailure(port_, result.problem);
        }
    } catch (const std::exception& error) {
        // Whatever went wrong, the dialog must still be closable.
        result = JobResult::FailedWith({ProblemCode::Unexpected, 0, error.what()});
    }
    reporter->ShowResult(result);
    const JobOutcome outcome = result.outcome;
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
    }
    outcome_ = outcome;
    finished_ = true;
    // Reported after the result, so that the step texts of the job do not hide it.
    if (backup && stoppedForBackup) backup->error.clear();
    if (backup && (!stoppedForBackup || !backup->note.empty())) reporter->ReportBackup(*backup);
    if (job_ == JobCode::Compare && outcome == JobOutcome::Different)
        reporter->ShowDifferences(DifferenceRows(DiffImages(readBack_, editor_)));
    if (job_ == JobCode::Imei && outcome == JobOutcome::Success) reporter->ShowCopyButton();
    reporter->EnableClose();
    WaitForCloseRequest(*reporter, stop);
    reporter->CloseDialog();
}

void TransferWorker::WaitForCloseRequest(TransferReporter& reporter, std::stop_token stop) {
    char drain[kWaitReadBytes];
    while (!reporter.CloseRequested() && !stop.stop_requested()) {
        // A port that has gone away is waited on like a closed one.
        const bool drained = port_.Connected() && port_.Read(drain, kWaitReadBytes).problem.ok();
        if (!drained) std::this_thread::sleep_for(kClosedPortPoll);
    }
}

}  // namespace kvx
