// SPDX-License-Identifier: GPL-3.0-or-later
// bench-station: the batch station programming 1, 4 and 8 controllers at once, each on its own
// simulated 4800-baud line, and the time of 4 (and 8) over the time of one. The work is on the
// wires, not the processor, so the aim is 1.15 or less.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "link/batch_station.h"
#include "model/defaults.h"
#include "sim/simulator.h"

namespace {

constexpr double kTarget = 1.15;

// Seconds for the station to program `ports` controllers in parallel; negative on a failure.
double TimeStation(int ports) {
    std::vector<std::unique_ptr<kvx::Simulator>> sims;
    kvx::StationSettings settings;
    settings.templateImages = kvx::StandardImages();
    for (int i = 0; i < ports; ++i) {
        kvx::Simulator::Options options;
        options.pace = true;
        sims.push_back(std::make_unique<kvx::Simulator>(options));
        if (!sims.back()->Start()) {
            std::fprintf(stderr, "bench-station: simulator: %s\n", sims.back()->Error().c_str());
            return -1;
        }
        sims.back()->SetImei("35693803564" + std::to_string(1000 + i));
        settings.ports.push_back(sims.back()->SlavePath());
    }
    kvx::BatchStation station(settings);
    const auto start = std::chrono::steady_clock::now();
    if (!station.Start().ok()) return -1;
    station.Wait();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (station.Succeeded() != ports) {
        std::fprintf(stderr, "bench-station: %d of %d units failed\n", station.FailedUnits(),
                     ports);
        return -1;
    }
    return seconds;
}

}  // namespace

int main() {
    const double one = TimeStation(1);
    if (one <= 0) return 2;
    std::printf("%-6s %9s %7s\n", "ports", "time s", "ratio");
    std::printf("%-6d %9.3f %7.3f\n", 1, one, 1.0);
    bool met = true;
    for (const int ports : {4, 8}) {
        const double seconds = TimeStation(ports);
        if (seconds <= 0) return 2;
        const double ratio = seconds / one;
        // The 1.15 aim is for four ports; eight are shown for what the machine allows.
        if (ports == 4) met = ratio <= kTarget;
        std::printf("%-6d %9.3f %7.3f\n", ports, seconds, ratio);
    }
    std::printf("target: 4 ports <= %.2f x 1 port: %s\n", kTarget, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
