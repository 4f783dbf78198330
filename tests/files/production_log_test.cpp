// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/production_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Builds a complete successful attempt; only the row varies, so lines for different rows differ in
// that field alone.
UnitAttempt Attempt(int row) {
    UnitAttempt a;
    a.when = "2026-12-13 14:05:09";
    a.port = "/dev/ttyUSB0";
    a.imei = "353012345678901";
    a.firmware = "G.04.06";
    a.table = "/home/u/units.csv";
    a.row = row;
    a.mode = "full";
    a.result = "ok";
    a.seconds = 41.26;
    a.bytesWritten = 1024;
    a.backup = "/b/20261213-140509_G.04.06_353012345678901.cnt";
    return a;
}

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Lines come back without their '\n', which is why the checks append it before comparing.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ProductionLogTest, OneAttemptIsOneCsvLine) {
    EXPECT_EQ(ProductionLogHeader(),
              "time,port,imei,firmware,table,row,mode,result,error,seconds,bytes_written,backup\n");
    // 41.26 seconds is written with one decimal as 41.3, and the empty error field leaves two
    // commas in a row.
    EXPECT_EQ(
        ProductionLogLine(Attempt(3)),
        "2026-12-13 14:05:09,/dev/ttyUSB0,353012345678901,G.04.06,/home/u/units.csv,3,full,ok,,"
        "41.3,1024,"
        "/b/20261213-140509_G.04.06_353012345678901.cnt\n");

    // Clearing the table makes the row field empty too, even though row is 0.
    UnitAttempt failed = Attempt(0);  // no table: no row
    failed.table.clear();
    failed.result = "failed";
    failed.error = "Нет ответа от контроллера\r\nport \"A\", closed; again";
    failed.backup.clear();
    // The error field is quoted because it holds commas and quotes: CR and LF each become a space,
    // inner quotes are doubled and the non-ASCII text passes through unchanged.
    EXPECT_EQ(ProductionLogLine(failed),
              "2026-12-13 14:05:09,/dev/ttyUSB0,353012345678901,G.04.06,,,full,failed,"
              "\"Нет ответа от контроллера  port \"\"A\"\", closed; again\",41.3,1024,\n");
}

TEST(ProductionLogTest, NewLogGetsOneHeaderAndStaysTheUsers) {
    TempFolder dir;
    // The station folder doesn't exist yet; the first append creates it.
    const fs::path log = dir / "station/log.csv";
    ASSERT_TRUE(AppendToProductionLog(log, Attempt(1)).ok());
    ASSERT_TRUE(AppendToProductionLog(log, Attempt(2)).ok());
    const auto lines = Lines(log);
    // Two appends give three lines: one header, then one line per attempt.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + "\n", ProductionLogHeader());
    EXPECT_EQ(lines[2] + "\n", ProductionLogLine(Attempt(2)));
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    // The log is readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(log.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);  // made for the log: the user's own

    // A shared folder the user names keeps its mode.
    const std::filesystem::path shared = dir / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0775), 0);
    ASSERT_TRUE(AppendToProductionLog(shared / "log.csv", Attempt(1)).ok());
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    // A folder that already existed keeps its mode, 0775 here.
    EXPECT_EQ(info.st_mode & 0777, 0775u);
}

// Stations sharing one log: every line whole, one header however many start the log at once.
TEST(ProductionLogTest, ConcurrentStationsNeverSplitLinesOrRepeatTheHeader) {
    TempFolder dir;
    UnitAttempt big = Attempt(7);
    big.error = std::string(3000, 'x');  // longer than a pipe's atomic write, as a guard
    constexpr int kStations = 8;
    // Each of the 40 rounds uses a new log, so every round races eight stations to create it and
    // write its header.
    for (int round = 0; round < 40; ++round) {
        const fs::path log = dir / ("log" + std::to_string(round) + ".csv");
        std::atomic<int> ready = 0;
        std::vector<std::thread> stations;
        for (int s = 0; s < kStations; ++s) {
            stations.emplace_back([&] {
                // The spin on ready holds each thread until all eight have started, so their first
                // appends overlap.
                ++ready;
                while (ready.load() < kStations) std::this_thread::yield();
                for (int i = 0; i < 3; ++i) EXPECT_TRUE(AppendToProductionLog(log, big).ok());
            });
        }
        for (auto& t : stations) t.join();
        const auto lines = Lines(log);
        // 8 stations times 3 appends plus the header gives 25 lines; a split line or a repeated
        // header would change the count or a line's text.
        ASSERT_EQ(lines.size(), 1u + kStations * 3) << "round " << round;
        EXPECT_EQ(lines[0] + "\n", ProductionLogHeader());
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i] + "\n", ProductionLogLine(big))
                << "round " << round << " line " << i;
        }
    }
}

// Only the successful units of this very table count as used rows.
TEST(ProductionLogTest, UsedRowsAreTheTablesSuccesses) {
    TempFolder dir;
    const fs::path log = dir / "log.csv";
    std::set<int> rows;
    // A log that doesn't exist yet reads as no used rows and no failure.
    ASSERT_TRUE(ReadUsedRows(log, "/home/u/units.csv", rows).ok()) << "a log not yet written";
    EXPECT_TRUE(rows.empty());
    UnitAttempt failed = Attempt(2);
    failed.result = "failed";
    UnitAttempt other = Attempt(4);
    other.table = "/home/u/other.csv";
    // Row 2 failed and row 4 belongs to another table; row 1 is logged twice but the set holds it
    // once.
    for (const UnitAttempt& a : {Attempt(1), failed, other, Attempt(12), Attempt(1)})
        ASSERT_TRUE(AppendToProductionLog(log, a).ok());
    ASSERT_TRUE(ReadUsedRows(log, "/home/u/units.csv", rows).ok());
    EXPECT_EQ(rows, (std::set<int>{1, 12}));
    // Cleared so the second read shows only the other table's rows.
    rows.clear();
    ASSERT_TRUE(ReadUsedRows(log, "/home/u/other.csv", rows).ok());
    EXPECT_EQ(rows, (std::set<int>{4}));
    // A folder in place of the log is an error.
    EXPECT_FALSE(ReadUsedRows(dir.path(), "/home/u/units.csv", rows).ok()) << "a folder is no log";
}

TEST(ProductionLogTest, SaysWhyALineCannotBeWritten) {
    TempFolder dir;
    const fs::path fifo = dir / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ProblemText(AppendToProductionLog(fifo, Attempt(1))),
              fifo.string() + ": not a regular file");
    std::ofstream(dir / "file") << "x";
    // A log whose parent path is a plain file can't be created.
    EXPECT_FALSE(AppendToProductionLog(dir / "file/log.csv", Attempt(1)).ok());
    // An empty path is expected to report a problem naming XDG_DATA_HOME and HOME.
    EXPECT_NE(
        ProblemText(AppendToProductionLog({}, Attempt(1))).find("neither XDG_DATA_HOME nor HOME"),
        std::string::npos);
}

TEST(ProductionLogTest, DefaultLogIsInTheDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv can invalidate the pointer getenv returned; saved is then
    // only used as a flag.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(DefaultProductionLog(), fs::path("/data/here/kvx3180/production-log.csv"));
    // The old value is put back, or the variable unset if it had none, so later tests see the
    // environment unchanged.
    if (saved != nullptr) {
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace kvx
