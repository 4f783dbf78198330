// SPDX-License-Identifier: GPL-3.0-or-later
// bench-transfer: runs the program, read and compare jobs against the simulated controller pacing
// its line at 4800 baud, and prints for each the job's time less the 375 ms drain that every job
// starts with, divided by the time the line needs for every character sent and received
// (10 bits a character). 1.00 means the job is as fast as the line; the aim is 1.02 or less.
// Then one phone number is changed and "program changes" runs over the same line: its time over
// the full program's time is the second figure, aimed at 0.45 or less.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "link/com_port.h"
#include "link/transfer_reporter.h"
#include "link/transfer_worker.h"
#include "model/codecs.h"
#include "model/images.h"
#include "sim/simulator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kCharSeconds = 10.0 / 4800.0;
constexpr double kDrainSeconds = 0.375;
constexpr double kTarget = 1.02;
constexpr double kChangesTarget = 0.45;

// Notes when the job has ended (Закрыть enabled) and closes at once.
class TimingReporter : public kvx::TransferReporter {
  public:
    void SetLabelText(const std::string& text) override { label_ = text; }
    void ShowResult(const kvx::JobResult& result) override {
        label_ = result.outcome == kvx::JobOutcome::Success ? result.done
                                                            : kvx::ProblemText(result.problem);
    }
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void SetVersionText(const std::string&) override {}
    void ShowCopyButton() override {}
    void EnableClose() override {
        ended_ = Clock::now();
        close_ = true;
    }
    bool CloseRequested() const override { return close_.load(); }
    void CloseDialog() override {}

    Clock::time_point ended_{};
    std::string label_;

  private:
    std::atomic<bool> close_{false};
};

kvx::Images Pattern(std::uint8_t seed) {
    kvx::Images images;
    std::uint8_t v = seed;
    auto fill = [&v](auto& image) {
        for (auto& b : image) b = v = static_cast<std::uint8_t>(v * 73 + 41);
    };
    fill(images.main);
    fill(images.text);
    fill(images.phone);
    fill(images.touch);
    return images;
}

struct Figures {
    double seconds = 0;
    long characters = 0;
    kvx::JobOutcome outcome = kvx::JobOutcome::Failed;
    std::string label;
};

Figures RunJob(kvx::JobCode job, kvx::ComPort& port, kvx::Images& editor) {
    TimingReporter reporter;
    Figures figures;
    kvx::TransferWorker worker(job, port, editor);
    // As in the window: the jobs that read ask the IMEI for their backup (none is written here).
    worker.Backup = [](const kvx::Images&, const kvx::ControllerIdentity&) {
        return kvx::TransferWorker::BackupResult{"-", "", ""};
    };
    // Every character that went over the line, both ways, as the job itself saw it.
    worker.Trace = [&figures](bool, std::string_view text) {
        figures.characters += static_cast<long>(text.size());
    };
    worker.SetReporter(&reporter);
    const auto start = Clock::now();
    worker.Start();
    worker.Wait();
    figures.seconds = std::chrono::duration<double>(reporter.ended_ - start).count();
    figures.outcome = worker.Outcome();
    figures.label = reporter.label_;
    return figures;
}

}  // namespace

int main() {
    kvx::Simulator::Options options;
    options.pace = true;
    kvx::Simulator sim(options);
    if (!sim.Start()) {
        std::fprintf(stderr, "bench-transfer: simulator: %s\n", sim.Error().c_str());
        return 2;
    }
    kvx::ComPort port(sim.SlavePath());
    if (const kvx::Problem problem = port.Open(); !problem.ok()) {
        std::fprintf(stderr, "bench-transfer: %s\n", kvx::ProblemText(problem).c_str());
        return 2;
    }

    kvx::Images editor = Pattern(1);
    sim.LoadImages(Pattern(2));
    struct Step {
        const char* name;
        kvx::JobCode job;
    };
    // Program first, so that read and compare find the editor's configuration in the controller.
    const Step steps[] = {{"program", kvx::JobCode::Program},
                          {"read", kvx::JobCode::Read},
                          {"compare", kvx::JobCode::Compare}};
    bool allMet = true;
    double programSeconds = 0;
    std::printf("%-8s %9s %11s %10s %7s\n", "job", "time s", "characters", "line s", "ratio");
    for (const Step& step : steps) {
        const Figures f = RunJob(step.job, port, editor);
        if (f.outcome != kvx::JobOutcome::Success) {
            std::fprintf(stderr, "bench-transfer: %s failed: %s\n", step.name, f.label.c_str());
            return 2;
        }
        const double line = static_cast<double>(f.characters) * kCharSeconds;
        const double ratio = (f.seconds - kDrainSeconds) / line;
        allMet = allMet && ratio <= kTarget;
        if (step.job == kvx::JobCode::Program) programSeconds = f.seconds;
        std::printf("%-8s %9.3f %11ld %10.3f %7.4f\n", step.name, f.seconds, f.characters, line,
                    ratio);
    }
    std::printf("target: each ratio <= %.2f: %s\n", kTarget, allMet ? "met" : "NOT met");

    // One phone number changed: program changes against the full program, same line.
    kvx::EncodePhoneNumber(editor.phone, 2, "+79001234567");
    const Figures changes = RunJob(kvx::JobCode::ProgramChanges, port, editor);
    if (changes.outcome != kvx::JobOutcome::Success) {
        std::fprintf(stderr, "bench-transfer: program changes failed: %s\n", changes.label.c_str());
        return 2;
    }
    kvx::Images expected = editor;
    expected.main[138] = 0;
    if (!kvx::CompareImages(sim.ReadImages(), expected)) {
        std::fprintf(stderr,
                     "bench-transfer: program changes left other bytes than the full "
                     "program would\n");
        return 2;
    }
    const double changesRatio = changes.seconds / programSeconds;
    const bool changesMet = changesRatio <= kChangesTarget;
    std::printf(
        "program changes (one phone number): %.3f s against %.3f s for the full "
        "program: ratio %.3f, target <= %.2f: %s\n",
        changes.seconds, programSeconds, changesRatio, kChangesTarget,
        changesMet ? "met" : "NOT met");
    return allMet && changesMet ? 0 : 1;
}
