// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a station's window shows of it: one line a port (the unit on it, its row, the job's step
// and how far it has come, how it ended and in what time) and the counters under them. Fed with
// the station's news in the order they came, on one thread; Qt-free, so that its rules are
// tested without a window.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "link/batch_station.h"

namespace kvx {

enum class PortState { Waiting, Working, Succeeded, Failed };

struct PortLine {
    std::string port;
    PortState state = PortState::Waiting;
    std::string imei;
    int row = 0;
    std::string text;  // the job's step while working; how the unit ended once it has
    double fraction = 0;
    double seconds = 0;  // once ended: the unit's time
    std::chrono::steady_clock::time_point began;
};

class StationBoard {
  public:
    using Clock = std::chrono::steady_clock;

    explicit StationBoard(const std::vector<std::string>& ports);

    // The line the news is about, or -1 for a port not on the board. Progress on a line whose
    // unit has ended begins the next unit there (watch mode).
    int Progress(const PortProgress& progress, Clock::time_point now = Clock::now());
    int Unit(const UnitReport& unit);
    // The ports are served again: their lines wait for their next unit.
    void Retrying(const std::vector<std::string>& ports);

    const std::vector<PortLine>& Lines() const { return lines_; }
    // The line's time: the unit's once it has ended, else how long it has been working.
    double Seconds(int line, Clock::time_point now = Clock::now()) const;
    // Units programmed, verified and logged.
    int Done() const { return done_; }
    // Units that failed and have not been programmed since: a unit that fails again counts once,
    // and one that then succeeds (by its IMEI) or, when it did not say its IMEI, whatever next
    // ended on its port, no longer counts.
    int Failed() const { return static_cast<int>(failed_.size()); }
    // The ports of those units, in the board's order: what a retry serves.
    std::vector<std::string> FailedPorts() const;

  private:
    int LineOf(const std::string& port) const;

    std::vector<PortLine> lines_;
    int done_ = 0;
    std::map<std::string, std::string> failed_;  // a failed unit's key (IMEI or port) -> port
};

}  // namespace kvx
