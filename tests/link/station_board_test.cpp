// SPDX-License-Identifier: GPL-3.0-or-later
// The station window's board: a line follows its port's unit from the first step to its end, the
// next unit on the same port starts the line afresh, and the counters count units, not attempts.
#include "link/station_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {
namespace {

using namespace std::chrono_literals;

// Every report built here claims 12.5 seconds, which the board then shows as the line's time
// instead of the clock.
UnitReport Ended(const std::string& port, const std::string& imei, bool ok, int row = 0) {
    UnitReport unit;
    unit.port = port;
    unit.imei = imei;
    unit.row = row;
    unit.outcome = ok ? JobOutcome::Success : JobOutcome::Failed;
    unit.text = ok ? "Программирование завершено успешно" : "Контроллер не найден";
    unit.seconds = 12.5;
    return unit;
}

TEST(StationBoard, ALineFollowsItsUnitAndTheNextUnitStartsItAfresh) {
    StationBoard board({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    const auto t0 = StationBoard::Clock::now();
    EXPECT_EQ(board.Progress({"/dev/ttyUSB1", "Идентификация...", 0, {}, 0}, t0), 1);
    EXPECT_EQ(board.Progress({"/dev/elsewhere", "Идентификация...", 0, {}, 0}, t0), -1);
    board.Progress({"/dev/ttyUSB1", "Программирование [1-й блок] ...", 0.5, "356938035643809", 3},
                   t0 + 1s);
    // A reference into Lines(); the checks below read it after Unit and Progress, so they rely on
    // the board keeping the same line objects.
    const PortLine& line = board.Lines()[1];
    EXPECT_EQ(line.state, PortState::Working);
    EXPECT_EQ(line.imei, "356938035643809");
    EXPECT_EQ(line.row, 3);
    EXPECT_EQ(line.text, "Программирование [1-й блок] ...");
    EXPECT_DOUBLE_EQ(line.fraction, 0.5);
    // The line started at t0; the progress at t0+1s did not move that start, so at t0+2s it has
    // run 2.0 seconds.
    EXPECT_DOUBLE_EQ(board.Seconds(1, t0 + 2s), 2.0);
    EXPECT_EQ(board.Lines()[0].state, PortState::Waiting);

    board.Unit(Ended("/dev/ttyUSB1", "356938035643809", true, 3));
    EXPECT_EQ(line.state, PortState::Succeeded);
    EXPECT_DOUBLE_EQ(line.fraction, 1.0);
    // Once the unit has ended, its own 12.5 s is shown whatever the clock says (60 s here).
    EXPECT_DOUBLE_EQ(board.Seconds(1, t0 + 60s), 12.5);

    // Watch mode: the next controller on that port.
    board.Progress({"/dev/ttyUSB1", "Идентификация...", 0, {}, 0}, t0 + 30s);
    // The new unit at t0+30s clears imei and row and restarts the time, so at t0+31s it reads 1.0.
    EXPECT_EQ(line.state, PortState::Working);
    EXPECT_EQ(line.imei, "");
    EXPECT_EQ(line.row, 0);
    EXPECT_DOUBLE_EQ(board.Seconds(1, t0 + 31s), 1.0);
}

// Each case: the units that ended, in order (port, IMEI, succeeded), and what the counters say.
TEST(StationBoard, CountersCountUnitsNotAttempts) {
    struct Case {
        const char* what;
        std::vector<UnitReport> units;
        int done;
        int failed;
        std::vector<std::string> retry;
    };
    const std::string a = "A", b = "B";
    // A failure is cleared by a later success with the same IMEI, on any port; a later unit with
    // another IMEI on the same port leaves the failure counted; repeats of one IMEI count once,
    // and so do repeated empty IMEIs on one port.
    const Case cases[] = {
        {"both good", {Ended(a, "1", true), Ended(b, "2", true)}, 2, 0, {}},
        {"one failed", {Ended(a, "1", true), Ended(b, "2", false)}, 1, 1, {b}},
        {"failed twice", {Ended(b, "2", false), Ended(b, "2", false)}, 0, 1, {b}},
        {"failed, then retried", {Ended(b, "2", false), Ended(b, "2", true)}, 1, 0, {}},
        {"no controller, then one came", {Ended(b, "", false), Ended(b, "3", true)}, 1, 0, {}},
        {"no controller twice", {Ended(b, "", false), Ended(b, "", false)}, 0, 1, {b}},
        {"watch: another unit after a failed one",
         {Ended(b, "2", false), Ended(b, "3", true)},
         1,
         1,
         {b}},
        {"a unit that failed on one port, done on another",
         {Ended(a, "2", false), Ended(b, "2", true)},
         1,
         0,
         {}},
    };
    for (const Case& c : cases) {
        // A fresh board for each case, so no counts carry over.
        StationBoard board({a, b});
        for (const UnitReport& unit : c.units) board.Unit(unit);
        EXPECT_EQ(board.Done(), c.done) << c.what;
        EXPECT_EQ(board.Failed(), c.failed) << c.what;
        EXPECT_EQ(board.FailedPorts(), c.retry) << c.what;
    }
}

TEST(StationBoard, AUnitTheLogDidNotTakeIsNotDoneAndSaysWhy) {
    StationBoard board({"A"});
    UnitReport unit = Ended("A", "1", true);
    unit.logProblem = "Невозможно записать файл";
    // A unit that succeeded but whose logProblem is set counts as failed, and the problem's text
    // appears on its line.
    board.Unit(unit);
    EXPECT_EQ(board.Done(), 0);
    EXPECT_EQ(board.Failed(), 1);
    EXPECT_EQ(board.Lines()[0].state, PortState::Failed);
    EXPECT_NE(board.Lines()[0].text.find("Невозможно записать файл"), std::string::npos);

    // Retrying puts the line back to Waiting with no text, yet Failed stays 1 until the retried
    // unit ends.
    board.Retrying({"A"});
    EXPECT_EQ(board.Lines()[0].state, PortState::Waiting);
    EXPECT_EQ(board.Lines()[0].text, "");
    EXPECT_EQ(board.Failed(), 1) << "a retry counts once it has ended";
}

}  // namespace
}  // namespace kvx
