// SPDX-License-Identifier: GPL-3.0-or-later
// The station in watch mode: a port that has served a unit waits for the next controller (another
// IMEI on the same line), never serves the same one twice, grows by one thread a port, and stops
// promptly when asked. A unit whose port dies part way: what it wrote, its row left free, and a
// retry of that port alone; the progress a dialog shows.
#include "link/batch_station.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "../files/temp_folder.h"
#include "link/frame.h"
#include "model/defaults.h"
#include "sim/simulator.h"

namespace kvx {
namespace {

using namespace std::chrono_literals;

int ThreadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

class Units {
  public:
    void Add(const UnitReport& unit) {
        std::lock_guard lock(mutex_);
        units_.push_back(unit);
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return units_.size() >= count; });
    }
    std::vector<UnitReport> All() const {
        std::lock_guard lock(mutex_);
        return units_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<UnitReport> units_;
};

std::size_t Writes(const Simulator& sim) {
    std::size_t n = 0;
    for (const SimRequest& r : sim.Requests())
        n += r.command == CmdWrite || r.command == CmdWriteExt;
    return n;
}

// The standard configuration with a table of two rows, each its own first phone number.
StationSettings TwoRowStation() {
    std::vector<std::string> problems;
    StationSettings settings;
    settings.templateImages = StandardImages();
    settings.table = ReadUnitTable("connection.1.number\n+79160000001\n+79160000002\n",
                                   settings.templateImages, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    settings.tableName = "units.csv";
    return settings;
}

TEST(BatchStationWatch, TheNextImeiOnTheSamePortGetsTheNextRowAndNoUnitTwice) {
    Simulator sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    sim.SetImei("356938035643809");
    StationSettings settings = TwoRowStation();
    ASSERT_TRUE(settings.table);
    settings.ports = {sim.SlavePath()};
    settings.watch = true;
    settings.pollInterval = 20ms;
    const int threadsBefore = ThreadsOfThisProcess();

    Units units;
    BatchStation station(settings);
    station.OnUnit = [&units](const UnitReport& unit) { units.Add(unit); };
    ASSERT_TRUE(station.Start().ok());
    ASSERT_TRUE(units.WaitFor(1, 10s));
    EXPECT_LE(ThreadsOfThisProcess(), threadsBefore + 1) << "one thread for the one port";
    // The same controller still answering is looked at, not programmed again.
    const std::size_t writes = Writes(sim);
    const std::size_t looks = sim.Requests().size();
    ASSERT_TRUE(sim.WaitForRequests(looks + 6, 10s));
    EXPECT_EQ(Writes(sim), writes);
    EXPECT_EQ(units.All().size(), 1u);

    // Another controller on the line.
    sim.SetImei("490154203237518");
    ASSERT_TRUE(units.WaitFor(2, 10s));
    EXPECT_LE(ThreadsOfThisProcess(), threadsBefore + 1);
    // And the first one again: already programmed in this run, so only looked at.
    sim.SetImei("356938035643809");
    const std::size_t looksAgain = sim.Requests().size();
    ASSERT_TRUE(sim.WaitForRequests(looksAgain + 6, 10s));
    const auto start = std::chrono::steady_clock::now();
    station.Stop();
    station.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_TRUE(station.Finished());

    const auto all = units.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].imei, "356938035643809");
    EXPECT_EQ(all[0].row, 1);
    EXPECT_EQ(all[1].imei, "490154203237518");
    EXPECT_EQ(all[1].row, 2);
    for (const UnitReport& unit : all) EXPECT_TRUE(unit.Succeeded()) << unit.text;
    EXPECT_EQ(station.Succeeded(), 2);
    EXPECT_EQ(station.FailedUnits(), 0);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Progress {
  public:
    void Add(const PortProgress& progress) {
        std::lock_guard lock(mutex_);
        seen_.push_back(progress);
    }
    std::vector<PortProgress> Of(const std::string& port) const {
        std::lock_guard lock(mutex_);
        std::vector<PortProgress> of;
        for (const PortProgress& p : seen_)
            if (p.port == port) of.push_back(p);
        return of;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<PortProgress> seen_;
};

TEST(BatchStationRetry, AUnitWhosePortDiesKeepsWhatItWroteAndItsRowGoesToTheRetry) {
    test::TempFolder folder("kvx-station");
    Simulator good;
    Simulator::Options options;
    options.symlink = (folder.path() / "dying").string();
    Simulator dying(options);
    ASSERT_TRUE(good.Start()) << good.Error();
    ASSERT_TRUE(dying.Start()) << dying.Error();
    good.SetImei("356938035643809");
    dying.SetImei("490154203237518");
    // Four pieces of the first block are acknowledged; the fifth is answered late enough for the
    // line to be cut under it.
    dying.InjectFault(CmdWrite, SimFault::Delay, 4, 0);
    dying.InjectFault(CmdWrite, SimFault::Delay, 1, 3000);

    StationSettings settings = TwoRowStation();
    ASSERT_TRUE(settings.table);
    settings.log = folder.path() / "log.csv";
    settings.ports = {good.SlavePath(), options.symlink};
    BatchStation station(settings);
    Units units;
    Progress progress;
    station.OnUnit = [&units](const UnitReport& unit) { units.Add(unit); };
    station.OnProgress = [&progress](const PortProgress& p) { progress.Add(p); };
    EXPECT_FALSE(station.Retry({options.symlink}).ok()) << "not started yet";
    ASSERT_TRUE(station.Start().ok());
    for (std::size_t n = 1; Writes(dying) < 5; ++n) ASSERT_TRUE(dying.WaitForRequests(n, 10s));
    EXPECT_FALSE(station.Retry({options.symlink}).ok()) << "still running";
    ASSERT_TRUE(dying.HangUp());
    ASSERT_TRUE(units.WaitFor(2, 10s));
    station.Wait();

    auto all = units.All();
    ASSERT_EQ(all.size(), 2u);
    if (all[0].port != options.symlink) std::swap(all[0], all[1]);
    const UnitReport& died = all[0];
    EXPECT_EQ(died.outcome, JobOutcome::Failed);
    EXPECT_EQ(died.bytesWritten, 4 * 14u) << died.text;
    EXPECT_EQ(all[1].bytesWritten, 1024u);
    ASSERT_TRUE(all[1].Succeeded()) << all[1].text;
    EXPECT_GT(died.row, 0) << "the row was taken before the port died";
    EXPECT_GT(all[1].row, 0);
    EXPECT_EQ(station.RowsLeft(), 1);
    const std::string log = ReadText(settings.log);
    EXPECT_NE(log.find(",490154203237518,"), std::string::npos) << log;
    EXPECT_NE(log.find(",56,\n"), std::string::npos) << log;

    // The progress of the good port: its steps in order, each step's fraction within 0..1 and
    // the block steps carried to the end, the unit's IMEI and row from identification on.
    const auto steps = progress.Of(good.SlavePath());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().step, "Идентификация...");
    bool blockDone = false;
    for (const PortProgress& p : steps) {
        EXPECT_GE(p.fraction, 0.0);
        EXPECT_LE(p.fraction, 1.0);
        if (p.step == "Программирование [1-й блок] ..." && p.fraction == 1.0) blockDone = true;
        if (p.step != "Идентификация...") {
            EXPECT_EQ(p.imei, "356938035643809");
            EXPECT_EQ(p.row, all[1].row);
        }
    }
    EXPECT_TRUE(blockDone);

    // The dead port again, alone: the unit gets the row the good one did not take (the one it
    // had, or one the good one took after it was given back); the good port is left alone.
    EXPECT_FALSE(station.Retry({"/dev/not-a-station-port"}).ok());
    good.ClearRequests();
    ASSERT_TRUE(station.Retry({options.symlink}).ok());
    ASSERT_TRUE(units.WaitFor(3, 10s));
    station.Wait();
    const UnitReport retried = units.All().back();
    EXPECT_EQ(retried.port, options.symlink);
    EXPECT_TRUE(retried.Succeeded()) << retried.text;
    EXPECT_EQ(retried.row, 3 - all[1].row);
    EXPECT_EQ(station.RowsLeft(), 0);
    // The good port's last frame may still be arriving; nothing new was asked of it.
    for (const SimRequest& request : good.Requests()) EXPECT_NE(request.command, CmdIdentify);
    EXPECT_EQ(station.Succeeded(), 2);
}

}  // namespace
}  // namespace kvx
