// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A batch station: one controller on each of several ports programmed at the same time, each
// port on its own thread, each unit with its own row of the per-unit table. Per unit: identify,
// IMEI, its row (by the table's imei column, else the next row not yet used), the row over a copy
// of the template, program (full, or only the changes with a backup kept) and verify. A unit that
// fails stops no other. Every finished unit is reported once and logged once in the production
// log (its row by number, never a value). Qt-free: the command-line tool and the window's
// station dialog drive it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "files/problem.h"
#include "link/job_result.h"
#include "model/images.h"
#include "model/unit_table.h"

namespace kvx {

struct StationSettings {
    std::vector<std::string> ports;
    Images templateImages = FreshImages();
    std::optional<UnitTable> table;  // checked against templateImages; none: every unit the same
    std::string tableName;           // how the log names the table (its absolute path)
    bool changes = false;            // program only what differs, keeping a backup first
    bool backup = true;              // changes: the backup of what was read (false: none)
    // Watch: after a unit, each port waits for the next controller (another IMEI) until Stop.
    bool watch = false;
    std::filesystem::path log;  // the production log; empty: none is written
    // Watch: how long a port rests between two looks for a controller.
    std::chrono::milliseconds pollInterval{500};
};

// One finished unit.
struct UnitReport {
    std::string port;
    std::string imei;  // empty when the controller did not say
    std::string firmware;
    int row = 0;  // 0: no table, or no row was given
    JobOutcome outcome = JobOutcome::Failed;
    std::string
        text;  // the result text as written (the production log's): what was done, or the problem
    Problem problem;  // the problem, to be shown in the user's language
    double seconds = 0;
    std::size_t bytesWritten = 0;
    std::string backup;      // the backup's path, if one was saved
    std::string logProblem;  // why the production log did not take the unit's line, if it did not
    // The unit counts as done: programmed, verified and logged.
    bool Succeeded() const { return outcome == JobOutcome::Success && logProblem.empty(); }
};

// Where a unit's job has got to on its port: the job's step text and how far that step has come.
struct PortProgress {
    std::string port;
    std::string step;     // "Программирование [1-й блок] ...", UTF-8
    double fraction = 0;  // of the step, 0..1
    std::string imei;     // once the controller has said it
    int row = 0;          // once the unit has its row
};

class BatchStation {
  public:
    explicit BatchStation(StationSettings settings);
    ~BatchStation();  // stops and joins
    BatchStation(const BatchStation&) = delete;
    BatchStation& operator=(const BatchStation&) = delete;

    // Called once a unit, from its port's thread; never two at once.
    std::function<void(const UnitReport&)> OnUnit;
    // Called as a unit's job goes (each step, each piece of a block), from its port's thread,
    // ports at the same time; it should hand the news on and return. Set before Start.
    std::function<void(const PortProgress&)> OnProgress;

    // Reads the rows already used from the log, then starts a thread per port. A log that
    // cannot be read starts nothing.
    Problem Start();
    // Asks every port to end: a unit in the middle of its job is finished, a port waiting for
    // a controller ends at once. Safe from any thread; returns at once.
    void Stop();
    // Waits until every port has ended (without watch: after its one unit).
    void Wait();
    bool Finished() const;
    // Once Finished: serves these ports again, each of them one of the settings' ports (those
    // whose unit failed, say), as Start did, keeping what this run has learnt: the rows given and
    // the units done. A failed unit's row was never taken, so it is free for the next one.
    Problem Retry(const std::vector<std::string>& ports);

    int Succeeded() const;
    int FailedUnits() const;
    // The table's rows not yet given to a unit (by the log and this run); 0 without a table.
    int RowsLeft() const;

  private:
    void Launch(const std::vector<std::string>& ports);
    void Serve(std::stop_token stop, const std::string& port);
    // Programs the controller on the port; returns the IMEI it gave.
    std::string ProgramUnit(const std::string& port);
    // Watch: the IMEI of the controller answering on the port, nothing when none answers.
    std::optional<std::string> LookForController(const std::string& port);
    Problem ChooseRow(const std::string& imei, Images& unit, int& row);
    void Finish(UnitReport& report);
    bool Rest(std::stop_token stop);

    const StationSettings settings_;
    mutable std::mutex mutex_;
    std::mutex reportMutex_;  // one OnUnit at a time
    std::condition_variable_any wake_;
    std::set<int> usedRows_;      // by the log and this run
    std::set<int> takenRows_;     // rows of units in progress
    std::set<std::string> done_;  // IMEIs programmed in this run
    int succeeded_ = 0;
    int failed_ = 0;
    int running_ = 0;
    std::vector<std::jthread> threads_;
};

}  // namespace kvx
