// SPDX-License-Identifier: GPL-3.0-or-later
// program with several ports or a per-unit table: each controller gets its own row (by IMEI or in
// order, going on where the log says the last run stopped), a failing unit stops no other, and
// every controller ends up as apply followed by a single program would leave it.
#include "cli/station_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../files/temp_folder.h"
#include "cli/apply_command.h"
#include "cli/controller_commands.h"
#include "files/config_file.h"
#include "link/frame.h"
#include "model/defaults.h"
#include "sim/simulator.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// A final newline adds no empty entry; empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The row each port's unit line names: "PORT  IMEI  row N  ok  0.4 s".
std::map<std::string, std::string> RowsByPort(const std::string& out) {
    std::map<std::string, std::string> rows;
    // Port, IMEI, row (a number or "-") and result are separated by two blanks, and any text may
    // follow " s". Only matching lines are kept, so the summary line and messages are ignored, and
    // a later line for the same port replaces an earlier one. The value is row and result, e.g. "2
    // ok" or "- failed".
    static const std::regex kLine(R"(^(\S+)  (\S+)  row (\S+)  (ok|failed)  [0-9.]+ s.*$)");
    for (const std::string& line : Lines(out)) {
        std::smatch m;
        if (std::regex_match(line, m, kLine)) rows[m[1]] = m[3].str() + " " + m[4].str();
    }
    return rows;
}

// Four simulators stand for the controllers on the station's ports. A separate reference simulator
// only reproduces what apply followed by a single program writes, so every controller can be
// compared with it.
class StationCommandTest : public ::testing::Test {
  protected:
    // Only the first three are given ports in the tests; the fourth IMEI is used just as a table
    // row that has no controller.
    static constexpr const char* kImeis[] = {"356938035643809", "356938035643817",
                                             "490154203237518", "353012345678901"};

    void SetUp() override {
        // XDG_DATA_HOME points into the temporary folder, so anything the commands keep under the
        // data folder stays out of the user's home.
        ASSERT_FALSE(dir_.empty());
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        for (const char* imei : kImeis) {
            sims_.push_back(std::make_unique<Simulator>());
            // Each simulator is started before its IMEI is set, and SetUp stops at the first one
            // that fails to start.
            ASSERT_TRUE(sims_.back()->Start()) << sims_.back()->Error();
            sims_.back()->SetImei(imei);
        }
        ASSERT_TRUE(reference_.Start()) << reference_.Error();
        // Every program run in these tests starts from this template, which holds StandardImages.
        ASSERT_TRUE(WriteConfigFile(File("template.cnt"), StandardImages()).ok());
    }
    void TearDown() override {
        for (auto& sim : sims_) sim->Stop();
        reference_.Stop();
    }

    std::string File(const char* name) const { return (dir_ / name).string(); }
    void WriteText(const char* name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any command reads it; binary mode keeps "\n" endings as written.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string ReadText(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        // A missing file reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // program template.cnt on the first n simulators with the extra arguments.
    int Program(std::size_t n, std::vector<std::string> extra) {
        // Order: template, then one "--port P" per simulator in index order, then the extras; with
        // n = 0 the extras must name the ports themselves.
        CliArgs args{File("template.cnt")};
        for (std::size_t i = 0; i < n; ++i) {
            args.push_back("--port");
            args.push_back(sims_[i]->SlavePath());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        // The captured streams are emptied so that each run's output is parsed on its own.
        out_.str("");
        err_.str("");
        return RunProgramCommand(args, out_, err_);
    }
    // What apply of the row and then a single program leave in a controller.
    Images ApplyThenProgram(const std::string& table, const std::string& row) {
        std::ostringstream out, err;
        // unit.cnt is overwritten on every call.
        const std::string unit = File("unit.cnt");
        EXPECT_EQ(
            RunApplyCommand({File("template.cnt"), table, "--row", row, "-o", unit}, out, err),
            CliSuccess)
            << err.str();
        // The reference is programmed again on each call, so ReadImages returns only the latest
        // row's result.
        EXPECT_EQ(RunProgramCommand({unit, "--port", reference_.SlavePath()}, out, err), CliSuccess)
            << err.str();
        return reference_.ReadImages();
    }
    // Every simulator's memory against apply + program of the row its unit line names.
    void ExpectEachAsApplyThenProgram(std::size_t n, const std::string& table) {
        const auto rows = RowsByPort(out_.str());
        for (std::size_t i = 0; i < n; ++i) {
            const auto it = rows.find(sims_[i]->SlavePath());
            // A fatal assertion here returns from this helper only; the calling test continues.
            ASSERT_NE(it, rows.end()) << "no line for simulator " << i << ":\n" << out_.str();
            // Takes the row number before the blank, e.g. "3" from "3 ok".
            const std::string row = it->second.substr(0, it->second.find(' '));
            EXPECT_TRUE(CompareImages(sims_[i]->ReadImages(), ApplyThenProgram(table, row)))
                << "simulator " << i << " with row " << row;
        }
    }

    test::TempFolder folder_{"kvx-station"};
    const fs::path dir_ = folder_.path();
    std::vector<std::unique_ptr<Simulator>> sims_;
    Simulator reference_;
    std::ostringstream out_;
    std::ostringstream err_;
};

// The table is keyed by IMEI and lists rows 1 to 4 in another order than the ports: kImeis[2] is
// row 1, kImeis[0] row 2, kImeis[1] row 3. So simulator 0 must get row 2, simulator 1 row 3 and
// simulator 2 row 1, and row 4 stays unused because no controller has its IMEI.
TEST_F(StationCommandTest, RowsGoByImeiAndEachControllerHoldsItsRowAsApplyWouldWriteIt) {
    // Rows in another order than the ports; the last row's controller is not there.
    WriteText("units.csv",
              "imei;connection.1.number;general.pin;general.sms_password;key.1.code;key.1.name;"
              "input.1.name\n" +
                  std::string(kImeis[2]) +
                  ";+79160000003;97531864;Zx81pq;0123456789ABCDEF;Анна;Дверь\n" + kImeis[0] +
                  ";+79160000001;86420975;Qw42rt;FEDCBA9876543210;Иван;Окно\n" + kImeis[1] +
                  ";+79160000002;75319753;Er73ty;00112233445566AA;Пётр;Гараж\n" + kImeis[3] +
                  ";+79160000004;64208642;Ty99uu;;;\n");
    const std::string log = File("log.csv");
    ASSERT_EQ(Program(3, {"--values", File("units.csv"), "--log", log}), CliSuccess)
        << out_.str() << err_.str();

    const auto lines = Lines(out_.str());
    // Three unit lines and the summary line.
    ASSERT_EQ(lines.size(), 4u) << out_.str();
    EXPECT_EQ(lines.back(), "programmed: 3, failed: 0");
    const auto rows = RowsByPort(out_.str());
    EXPECT_EQ(rows.at(sims_[0]->SlavePath()), "2 ok");
    EXPECT_EQ(rows.at(sims_[1]->SlavePath()), "3 ok");
    EXPECT_EQ(rows.at(sims_[2]->SlavePath()), "1 ok");
    ExpectEachAsApplyThenProgram(3, File("units.csv"));

    // One line a unit, the row by number and never a value of it.
    const std::string text = ReadText("log.csv");
    const auto logLines = Lines(text);
    // A header and one line per programmed unit; the table row with no controller gets no line.
    ASSERT_EQ(logLines.size(), 4u) << text;
    EXPECT_EQ(logLines[0],
              "time,port,imei,firmware,table,row,mode,result,error,seconds,"
              "bytes_written,backup");
    for (std::size_t i = 0; i < 3; ++i) {
        // The middle of a unit's log line: the time comes before the first comma and the seconds
        // vary, so those are left out. The row is the first character of "2 ok", which is enough
        // because rows here have one digit. The error field is empty.
        const std::string expected = "," + sims_[i]->SlavePath() + "," + kImeis[i] +
                                     ",\" G.04.06\"," +
                                     fs::weakly_canonical(File("units.csv")).string() + "," +
                                     rows.at(sims_[i]->SlavePath()).substr(0, 1) + ",full,ok,,";
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                                [&](const std::string& l) {
                                    // The line must also end with 1024 bytes written and an empty
                                    // backup field, and exactly one log line may match each unit.
                                    return l.find(expected) != std::string::npos &&
                                           l.ends_with(",1024,");
                                }),
                  1)
            << expected << "\n"
            << text;
    }
    // These are the table's general.pin and general.sms_password values; none of them may reach
    // the log.
    for (const char* secret : {"97531864", "86420975", "75319753", "Zx81pq", "Qw42rt", "Er73ty"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// Without an imei column the rows are handed out in order, and the log records which rows are
// taken so that a later run continues after them.
TEST_F(StationCommandTest, RowsInOrderGoOnWhereTheLogStopped) {
    WriteText("units.csv",
              "connection.1.number,key.1.name\n+79160000001,Иван\n+79160000002,Пётр\n"
              "+79160000003,Анна\n");
    const std::vector<std::string> table{"--values", File("units.csv"), "--log", File("log.csv")};
    ASSERT_EQ(Program(2, table), CliSuccess) << out_.str() << err_.str();
    auto rows = RowsByPort(out_.str());
    // operator[] inserts an empty string for a missing port, so a missing line shows up as a
    // mismatch below instead of throwing.
    std::vector<std::string> given{rows[sims_[0]->SlavePath()], rows[sims_[1]->SlavePath()]};
    // The two ports may get rows 1 and 2 in either order, so both are sorted before the
    // comparison.
    std::sort(given.begin(), given.end());
    EXPECT_EQ(given, (std::vector<std::string>{"1 ok", "2 ok"}));
    ExpectEachAsApplyThenProgram(2, File("units.csv"));

    // A second run takes the row the first left, on another controller.
    const Images firstUnit = sims_[0]->ReadImages();
    // Rows 1 and 2 are already in the log, so of three controllers one gets row 3 and two are
    // refused; any refusal makes the run return CliError.
    ASSERT_EQ(Program(3, table), CliError) << out_.str() << err_.str();
    rows = RowsByPort(out_.str());
    const std::string left = "no row of the table is left: all 3 have been used";
    int third = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& r = rows.at(sims_[i]->SlavePath());
        if (r == "3 ok") {
            ++third;
            EXPECT_TRUE(
                CompareImages(sims_[i]->ReadImages(), ApplyThenProgram(File("units.csv"), "3")));
        } else {
            // A refused unit names no row, hence "-".
            EXPECT_EQ(r, "- failed");
        }
    }
    EXPECT_EQ(third, 1) << out_.str();
    EXPECT_NE(out_.str().find(left), std::string::npos) << out_.str();
    EXPECT_EQ(Lines(out_.str()).back(), "programmed: 1, failed: 2");
    // A unit refused for want of a row is not written at all.
    if (rows.at(sims_[0]->SlavePath()) != "3 ok") {
        EXPECT_TRUE(CompareImages(sims_[0]->ReadImages(), firstUnit));
    }
}

// Three rows taken in order; the middle controller's writes fail, and the other two must still be
// programmed and counted.
TEST_F(StationCommandTest, AFailingUnitStopsNoOtherAndItsRowStaysFree) {
    WriteText("units.csv", "connection.1.number\n+79160000001\n+79160000002\n+79160000003\n");
    const std::vector<std::string> table{"--values", File("units.csv"), "--log", File("log.csv")};
    // The second controller stops answering in the middle of its writes.
    sims_[1]->InjectFault(CmdWrite, SimFault::NoReply, 1000);
    sims_[1]->InjectFault(CmdWriteExt, SimFault::NoReply, 1000);
    ASSERT_EQ(Program(3, table), CliError) << out_.str() << err_.str();
    const auto rows = RowsByPort(out_.str());
    // substr(2) drops the one-digit row and its blank, leaving the result.
    EXPECT_EQ(rows.at(sims_[0]->SlavePath()).substr(2), "ok");
    EXPECT_EQ(rows.at(sims_[2]->SlavePath()).substr(2), "ok");
    // A unit that fails while being written still names the row it was given, unlike a unit
    // refused for want of a row.
    const std::string failedRow = rows.at(sims_[1]->SlavePath());
    EXPECT_TRUE(failedRow.ends_with(" failed")) << out_.str();
    EXPECT_EQ(Lines(out_.str()).back(), "programmed: 2, failed: 1");
    const std::string log = ReadText("log.csv");
    EXPECT_NE(log.find("," + sims_[1]->SlavePath() + "," + kImeis[1]), std::string::npos);
    // The failed unit is logged too, with its port and IMEI and the result failed.
    EXPECT_NE(log.find(",full,failed,"), std::string::npos) << log;

    // Once it answers again, a run on its port alone gives it the row that failed.
    sims_[1]->ClearFaults();
    // With n = 0, this run has only the repaired port. The row that failed is not counted as used,
    // so it is handed out again: e.g. "2 failed" earlier becomes "2 ok" now.
    ASSERT_EQ(Program(0, {"--port", sims_[1]->SlavePath(), "--values", File("units.csv"), "--log",
                          File("log.csv")}),
              CliSuccess)
        << out_.str() << err_.str();
    EXPECT_EQ(RowsByPort(out_.str()).at(sims_[1]->SlavePath()),
              failedRow.substr(0, failedRow.find(' ')) + " ok");
}

// Row 2 has a PIN with a letter and repeats row 1's IMEI. Both problems must be reported together,
// before anything is sent.
TEST_F(StationCommandTest, TheWholeTableIsCheckedBeforeAnyControllerIsTouched) {
    WriteText("units.csv", "general.pin;imei\n1234;356938035643809\n12x4;356938035643809\n");
    EXPECT_EQ(Program(2, {"--values", File("units.csv"), "--log", File("log.csv")}), CliError);
    EXPECT_NE(err_.str().find("row 2 (line 3), column 1: general.pin = (4 characters, hidden): "
                              "not a digit at position 3"),
              std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("IMEI 356938035643809 is also in row 1"), std::string::npos);
    EXPECT_EQ(err_.str().find("12x4"), std::string::npos);
    // The simulators received no request at all, and the log was never created.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(sims_[i]->Requests().empty());
    EXPECT_FALSE(fs::exists(File("log.csv")));
}

TEST_F(StationCommandTest, ArgumentsTheStationRefuses) {
    // Each set is refused before any controller is touched: --trace is not accepted with several
    // ports, a --values with nothing after it, and an empty --log= value.
    for (const auto& [extra, problem] : {std::pair<std::vector<std::string>, std::string>{
                                             {"--trace"}, "unexpected argument '--trace'"},
                                         {{"--values"}, "--values needs a value"},
                                         {{"--log="}, "--values and --log need a file"}}) {
        EXPECT_EQ(Program(2, extra), CliError);
        EXPECT_NE(err_.str().find(problem), std::string::npos) << err_.str();
    }
    // The same port given twice is refused, and its controller receives nothing.
    CliArgs twice{File("template.cnt"), "--port", sims_[0]->SlavePath(), "--port",
                  sims_[0]->SlavePath()};
    std::ostringstream out, err;
    EXPECT_EQ(RunProgramCommand(twice, out, err), CliError);
    EXPECT_NE(err.str().find("is given twice"), std::string::npos) << err.str();
    EXPECT_TRUE(sims_[0]->Requests().empty());
}

}  // namespace
}  // namespace kvx
