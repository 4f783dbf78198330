// SPDX-License-Identifier: GPL-3.0-or-later
// The station in watch mode: a port that has served a unit waits for the next controller (another
// IMEI on the same line), never serves the same one twice, grows by one thread a port, and stops
// promptly when asked.
#include "link/batch_station.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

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

TEST(BatchStationWatch, TheNextImeiOnTheSamePortGetsTheNextRowAndNoUnitTwice) {
    Simulator sim;
    ASSERT_TRUE(sim.Start()) << sim.Error();
    sim.SetImei("356938035643809");
    std::vector<std::string> problems;
    StationSettings settings;
    settings.templateImages = StandardImages();
    settings.table = ReadUnitTable("connection.1.number\n+79160000001\n+79160000002\n",
                                   settings.templateImages, problems);
    ASSERT_TRUE(settings.table) << problems.front();
    settings.tableName = "units.csv";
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

}  // namespace
}  // namespace kvx
