// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/station_board.h"

#include <algorithm>
#include <utility>

#include "files/problem.h"
#include "model/russian_text.h"

namespace kvx {

namespace {

// A unit that did not say its IMEI is known only as whatever was on its port.
std::string PortKey(const std::string& port) {
    // For port ttyUSB0 the key is "port ttyUSB0", which keeps port keys apart in form from IMEI
    // keys in failed_.
    return "port " + port;
}

}  // namespace

// Lines keep the order of the given ports and all start Waiting; a name given twice makes two
// lines, but LineOf only ever finds the first of them.
StationBoard::StationBoard(const std::vector<std::string>& ports) {
    for (const std::string& port : ports) {
        PortLine line;
        line.port = port;
        lines_.push_back(std::move(line));
    }
}

// A plain linear search by exact name; -1 tells the callers the news is for a port not on the
// board.
int StationBoard::LineOf(const std::string& port) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].port == port) return static_cast<int>(i);
    }
    return -1;
}

int StationBoard::Progress(const PortProgress& progress, Clock::time_point now) {
    const int index = LineOf(progress.port);
    if (index < 0) return index;
    PortLine& line = lines_[static_cast<std::size_t>(index)];
    // Any state but Working (a fresh line, or one whose unit has ended) resets the whole line:
    // IMEI, row, text and fraction are cleared and began becomes now, so Seconds counts from the
    // first progress of this unit.
    if (line.state != PortState::Working)
        line = {progress.port, PortState::Working, {}, 0, {}, 0, 0, now};
    // An empty IMEI or a row of 0 means the news did not say it, so what earlier news gave stays.
    if (!progress.imei.empty()) line.imei = progress.imei;
    if (progress.row > 0) line.row = progress.row;
    line.text = progress.step;
    line.fraction = progress.fraction;
    return index;
}

int StationBoard::Unit(const UnitReport& unit) {
    const int index = LineOf(unit.port);
    if (index < 0) return index;
    PortLine& line = lines_[static_cast<std::size_t>(index)];
    const bool succeeded = unit.Succeeded();
    // The state follows Succeeded(), while the text, the fraction and the counters below each have
    // their own test.
    line.state = succeeded ? PortState::Succeeded : PortState::Failed;
    line.imei = unit.imei;
    line.row = unit.row;
    // In the user's language: the production log keeps the text as written.
    line.text = unit.outcome == JobOutcome::Success || unit.problem.ok()
                    ? unit.text
                    : ProblemText(unit.problem, Wording::Shown);
    if (!unit.logProblem.empty()) line.text += TrRussian("; журнал: %1", {unit.logProblem});
    // Only a Success outcome fills the bar; any other ending leaves the fraction where the last
    // progress put it.
    if (unit.outcome == JobOutcome::Success) line.fraction = 1;
    line.seconds = unit.seconds;

    // The port's own key goes first, so an earlier unit here that never said its IMEI stops
    // counting once anything ends on this port. Then, for example, a unit with IMEI A that fails
    // twice keeps one entry A, and A succeeding later erases it and adds one to done_.
    failed_.erase(PortKey(unit.port));
    const std::string key = unit.imei.empty() ? PortKey(unit.port) : unit.imei;
    if (succeeded) {
        ++done_;
        failed_.erase(key);
    } else {
        failed_[key] = unit.port;
    }
    return index;
}

// Only state, text, fraction and seconds are reset; imei, row and failed_ stay, so Failed() keeps
// counting these units until they end again.
void StationBoard::Retrying(const std::vector<std::string>& ports) {
    for (const std::string& port : ports) {
        const int index = LineOf(port);
        if (index < 0) continue;
        PortLine& line = lines_[static_cast<std::size_t>(index)];
        line.state = PortState::Waiting;
        line.text.clear();
        line.fraction = 0;
        line.seconds = 0;
    }
}

// at() throws std::out_of_range for an index not on the board. A working line measures from began,
// set by its unit's first progress; any other line gives the time stored when its unit ended.
double StationBoard::Seconds(int index, Clock::time_point now) const {
    const PortLine& line = lines_.at(static_cast<std::size_t>(index));
    if (line.state != PortState::Working) return line.seconds;
    return std::chrono::duration<double>(now - line.began).count();
}

// Each line is tested against every failed entry, so a port with several failed keys still appears
// once, and in the board's order rather than failed_'s key order.
std::vector<std::string> StationBoard::FailedPorts() const {
    std::vector<std::string> ports;
    for (const PortLine& line : lines_) {
        const bool failedHere = std::any_of(failed_.begin(), failed_.end(),
                                            [&](const auto& f) { return f.second == line.port; });
        if (failedHere) ports.push_back(line.port);
    }
    return ports;
}

}  // namespace kvx
