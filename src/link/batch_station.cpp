// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/batch_station.h"

#include <algorithm>

#include "files/production_log.h"
#include "link/port_job.h"
#include "link/quiet_reporter.h"
#include "model/text_catalogue.h"
#include "model/typed_text.h"

namespace kvx {

namespace {

// A unit's job as the station sees it: its steps and progress handed to OnProgress (when set),
// with the unit's IMEI and row once known, and the backup that program changes saved, for the
// unit's line.
class UnitReporter : public QuietReporter {
  public:
    // The reporter keeps references to the station's OnProgress and to ProgramUnit's local report,
    // so it must not outlive that call.
    UnitReporter(const std::function<void(const PortProgress&)>& onProgress, const UnitReport& unit)
        : onProgress_(onProgress), unit_(unit) {}

    // A new step restarts the position at 0 but keeps the last maximum.
    void SetLabelText(const std::string& text) override {
        step_ = text;
        position_ = 0;
        Tell();
    }
    void SetProgressMax(int maximum) override {
        maximum_ = maximum;
        Tell();
    }
    void SetProgressPosition(int position) override {
        position_ = position;
        Tell();
    }
    // Only the path is kept; ProgramUnit copies it into the report after the job.
    void ReportBackup(const BackupReport& backup) override { backupPath = backup.path; }

    std::string backupPath;

  private:
    // The IMEI and row are read at each call, so progress carries them once the identified
    // callback has filled the report. Position 64 of 256 gives 0.25, a position past the maximum
    // gives 1, and a maximum of 0 gives 0 instead of a division.
    void Tell() const {
        if (!onProgress_) return;
        const double fraction =
            maximum_ > 0 ? std::clamp(static_cast<double>(position_) / maximum_, 0.0, 1.0) : 0.0;
        onProgress_({unit_.port, step_, fraction, unit_.imei, unit_.row});
    }

    const std::function<void(const PortProgress&)>& onProgress_;
    const UnitReport& unit_;
    std::string step_;
    int maximum_ = 256;  // the job's progress starts out of this, as the transfer dialog's does
    int position_ = 0;
};

Problem Refused(std::string why) {
    return {ProblemCode::Unexpected, 0, std::move(why)};
}

// IMEIs are stored and compared trimmed, so blanks around them never make one controller into two
// units.
std::string Trimmed(const std::string& imei) {
    return std::string(TrimBlanks(imei));
}

// An outcome not listed falls through to "failed".
const char* LogResult(JobOutcome outcome) {
    switch (outcome) {
        case JobOutcome::Success:
            return "ok";
        case JobOutcome::Different:
            return "different";
        case JobOutcome::Failed:
            break;
    }
    return "failed";
}

}  // namespace

BatchStation::BatchStation(StationSettings settings) : settings_(std::move(settings)) {}

// The port threads use this object, so they are stopped and joined here before any member is
// destroyed.
BatchStation::~BatchStation() {
    Stop();
    Wait();
}

// A second Start while threads exist does nothing. The log's used rows are loaded before Launch,
// so no thread can choose a row before they are known.
Problem BatchStation::Start() {
    if (!threads_.empty()) return {};
    if (settings_.table && !settings_.log.empty()) {
        std::set<int> used;
        if (Problem problem = ReadUsedRows(settings_.log, settings_.tableName, used); !problem.ok())
            return problem;
        std::lock_guard lock(mutex_);
        usedRows_ = std::move(used);
    }
    Launch(settings_.ports);
    return {};
}

Problem BatchStation::Retry(const std::vector<std::string>& ports) {
    if (threads_.empty()) return Refused("the station has not been started");
    if (!Finished()) return Refused("the station is still serving its ports");
    for (const std::string& port : ports) {
        if (std::find(settings_.ports.begin(), settings_.ports.end(), port) ==
            settings_.ports.end())
            return Refused("the port " + port + " is not one of the station's");
    }
    // Every Serve has returned, so joining is quick. Clearing the old jthreads before Launch keeps
    // threads_ holding only the new ones, while the counts, usedRows_ and done_ carry over.
    Wait();
    threads_.clear();
    Launch(ports);
    return {};
}

void BatchStation::Launch(const std::vector<std::string>& ports) {
    {
        std::lock_guard lock(mutex_);
        // running_ is set before any thread starts, so Finished cannot see 0 between two launches;
        // each Serve lowers it once, on its way out.
        running_ = static_cast<int>(ports.size());
    }
    for (const std::string& port : ports)
        threads_.emplace_back([this, port](std::stop_token stop) { Serve(stop, port); });
}

void BatchStation::Stop() {
    // This only requests a stop. A thread inside ProgramUnit finishes its unit, and one waiting in
    // Rest wakes through its stop token.
    for (std::jthread& thread : threads_) thread.request_stop();
}

void BatchStation::Wait() {
    for (std::jthread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

bool BatchStation::Finished() const {
    std::lock_guard lock(mutex_);
    return running_ == 0;
}

int BatchStation::Succeeded() const {
    std::lock_guard lock(mutex_);
    return succeeded_;
}

int BatchStation::FailedUnits() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

int BatchStation::RowsLeft() const {
    if (!settings_.table) return 0;
    std::lock_guard lock(mutex_);
    // A row held by a unit in progress is only in takenRows_, so it still counts as left here.
    return static_cast<int>(
        std::count_if(settings_.table->rows.begin(), settings_.table->rows.end(),
                      [this](const UnitRow& row) { return !usedRows_.contains(row.number); }));
}

void BatchStation::Serve(std::stop_token stop, const std::string& port) {
    if (!settings_.watch) {
        ProgramUnit(port);
    } else {
        // The IMEI last served here: the same controller still answering is not a new unit.
        std::optional<std::string> last;
        // For example, controller A appears: last is empty and A is not done, so A is programmed
        // and last becomes A. The same A on the next looks only rests the port. A is then removed,
        // which clears last. When A returns it is programmed again, unless done_ holds it from a
        // success, in which case it is only remembered.
        while (!stop.stop_requested()) {
            const std::optional<std::string> imei = LookForController(port);
            if (stop.stop_requested()) break;
            if (!imei) {
                last.reset();  // taken away: when it comes back, it is a new attempt
            } else if (last != imei) {
                bool done = false;
                {
                    std::lock_guard lock(mutex_);
                    // done_ never holds an empty IMEI, so a controller that gives none is never
                    // taken as done.
                    done = !imei->empty() && done_.contains(*imei);
                }
                last = imei;
                if (!done) {
                    const std::string served = ProgramUnit(port);
                    // If the job gave no IMEI, last keeps the one looked up, so the same
                    // controller is not retried until it is removed. The continue skips Rest and
                    // looks again at once.
                    if (!served.empty()) last = served;
                    continue;
                }
            }
            if (!Rest(stop)) break;
        }
    }
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
}

bool BatchStation::Rest(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The predicate is always false, so the wait ends only at the poll interval or on a stop
    // request; false tells Serve to leave its loop.
    wake_.wait_for(lock, stop, settings_.pollInterval, [] { return false; });
    return !stop.stop_requested();
}

std::optional<std::string> BatchStation::LookForController(const std::string& port) {
    QuietReporter reporter;
    Images unused = FreshImages();
    // A silent reporter and a throwaway image set: only whether an IMEI came back matters, and any
    // outcome but Success counts as no controller.
    const PortJobRun run = RunJobOnPort(JobCode::Imei, port, unused, reporter);
    if (run.result.outcome != JobOutcome::Success) return std::nullopt;
    return Trimmed(run.result.done);
}

Problem BatchStation::ChooseRow(const std::string& imei, Images& unit, int& row) {
    // ChooseRow runs from the job's identified callback on several ports at once; under mutex_,
    // takenRows_ reserves a row so that two ports never get the same one.
    std::lock_guard lock(mutex_);
    if (!imei.empty() && done_.contains(imei))
        return Refused("IMEI " + imei + " has already been programmed in this run");
    if (!settings_.table) return {};
    const UnitTable& table = *settings_.table;
    const UnitRow* chosen = nullptr;
    // With an imei column, only a row in progress on another port refuses the IMEI's own row;
    // usedRows_ is not consulted on this path.
    if (table.hasImei) {
        chosen = table.RowOfImei(imei);
        if (chosen == nullptr) {
            return Refused(imei.empty() ? "the controller did not give its IMEI, by which the "
                                          "table's rows are chosen"
                                        : "IMEI " + imei + " is in no row of the table");
        }
        if (takenRows_.contains(chosen->number)) {
            return Refused("row " + std::to_string(chosen->number) +
                           " is being programmed on another port");
        }
    } else {
        // Rows 1..5, with 1 and 2 in the log and 3 on another port, give row 4.
        for (const UnitRow& candidate : table.rows) {
            if (!usedRows_.contains(candidate.number) && !takenRows_.contains(candidate.number)) {
                chosen = &candidate;
                break;
            }
        }
        if (chosen == nullptr) {
            return Refused("no row of the table is left: all " + std::to_string(table.rows.size()) +
                           " have been used (the production log says which unit got which)");
        }
    }
    // The table was checked against this template, so a refusal is not expected here.
    if (const auto refusal = ApplyUnitRow(table, *chosen, unit)) return Refused(refusal->Message());
    // A row is reserved only after ApplyUnitRow succeeded, so a refused row is never left taken.
    takenRows_.insert(chosen->number);
    row = chosen->number;
    return {};
}

std::string BatchStation::ProgramUnit(const std::string& port) {
    UnitReport report;
    report.port = port;
    // Each unit starts from its own copy of the template, so one unit's row never carries into the
    // next.
    Images unit = settings_.templateImages;
    UnitReporter reporter(OnProgress, report);
    PortJobSettings job;
    job.backup = settings_.changes && settings_.backup;
    job.identified = [this, &unit, &report](const ControllerIdentity& who) {
        report.imei = Trimmed(who.imei);
        return ChooseRow(report.imei, unit, report.row);
    };
    const auto start = std::chrono::steady_clock::now();
    const PortJobRun run = RunJobOnPort(
        settings_.changes ? JobCode::ProgramChanges : JobCode::Program, port, unit, reporter, job);
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // After the job, run.who replaces what the callback set.
    report.imei = Trimmed(run.who.imei);
    report.firmware = run.who.firmware;
    report.outcome = run.result.outcome;
    report.problem = run.result.problem;
    report.text =
        report.outcome == JobOutcome::Success ? run.result.done : ProblemText(run.result.problem);
    report.bytesWritten = run.result.bytesWritten;
    report.backup = reporter.backupPath;
    Finish(report);
    // A watching Serve remembers this IMEI as the controller just served.
    return report.imei;
}

// The log line is written before the counts. A unit whose line the log refused has logProblem set,
// so Succeeded is false: it counts as failed, its row stays free and its IMEI is not done.
void BatchStation::Finish(UnitReport& report) {
    if (!settings_.log.empty()) {
        UnitAttempt attempt;
        attempt.when = LogTimeNow();
        attempt.port = report.port;
        attempt.imei = report.imei;
        attempt.firmware = report.firmware;
        if (settings_.table) attempt.table = settings_.tableName;
        attempt.row = report.row;
        attempt.mode = settings_.changes ? "changes" : "full";
        attempt.result = LogResult(report.outcome);
        if (report.outcome != JobOutcome::Success) attempt.error = report.text;
        attempt.seconds = report.seconds;
        attempt.bytesWritten = report.bytesWritten;
        attempt.backup = report.backup;
        if (const Problem problem = AppendToProductionLog(settings_.log, attempt); !problem.ok())
            report.logProblem = ProblemText(problem);
    }
    {
        std::lock_guard lock(mutex_);
        // The row is released whatever the outcome; row 0 was never inserted, so erasing it does
        // nothing.
        takenRows_.erase(report.row);
        if (report.Succeeded()) {
            ++succeeded_;
            if (report.row > 0) usedRows_.insert(report.row);
            if (!report.imei.empty()) done_.insert(report.imei);
        } else {
            ++failed_;
        }
    }
    // A separate mutex: a slow OnUnit holds up other reports but not other ports choosing rows.
    std::lock_guard lock(reportMutex_);
    if (OnUnit) OnUnit(report);
}

}  // namespace kvx
