// SPDX-License-Identifier: GPL-3.0-or-later
// kvx3180-soak: the window-free stack for a set time against the simulator. The poller runs as in
// the window; between its cycles, program, read and compare jobs run on workers as the window
// runs them, while the simulator is made to drop, cut or garble replies and is restarted every
// few minutes. Prints one summary line; exits 1 when any check failed.
//   kvx3180-soak [MINUTES]    (default 10)
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "link/com_port.h"
#include "link/frame.h"
#include "link/quiet_reporter.h"
#include "link/transfer_jobs.h"
#include "link/transfer_worker.h"
#include "model/field.h"
#include "panel/com_port_panel_port.h"
#include "panel/main_panel_control.h"
#include "panel/panel_flags.h"
#include "panel/panel_view.h"
#include "sim/simulator.h"

namespace {

using namespace kvx;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int CountEntries(const char* folder) {
    int n = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.') ++n;
        closedir(dir);
    }
    return n;
}

double RssMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The window's side of the poller, reduced to what the soak looks at: the page it pretends is
// selected, and the state line.
class SoakView : public PanelView {
  public:
    std::optional<int> SelectedPage() override { return page.load(); }
    void SetStatusText(int panel, const std::string& text) override {
        if (panel != 3) return;
        std::lock_guard lock(mutex_);
        stateLine_ = text;
        ++updates_;
    }
    std::optional<std::array<std::uint8_t, 4>> PinBytes() override {
        return std::array<std::uint8_t, 4>{0x12, 0x34, 0xFF, 0xFF};
    }
    std::optional<KeyRows> ReadKeyGrid() override { return KeyRows{}; }
    void WriteKeyRow(int, const KeyRow&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    void SetPcTime(const std::string&) override {}
    void SetControllerTime(const std::string&) override {}
    void ShowLevel(int) override {}

    std::string StateLine() const {
        std::lock_guard lock(mutex_);
        return stateLine_;
    }
    long Updates() const {
        std::lock_guard lock(mutex_);
        return updates_;
    }
    std::atomic<int> page{0};

  private:
    mutable std::mutex mutex_;
    std::string stateLine_;
    long updates_ = 0;
};

// The worst case of a job on the line: every request three times, each with its own line time
// (about 2.1 ms a character) and the read limit of its reply (5 ms a character + 300 ms), plus
// the worker's start-up drain. A job that takes longer has hung.
milliseconds WorstCase(JobCode job) {
    const auto exchange = [](double requestChars, double replyChars) {
        return 3.0 * (requestChars * 2.1 + 5.0 * replyChars + 300.0);
    };
    double ms = 375.0 + exchange(5, 23);  // drain, identification
    const double write16 = 18 * exchange(39, 13) + exchange(19, 13);
    const double write24 = 19 * exchange(39, 15) + exchange(31, 15);
    const double read16 = exchange(11, 521) + exchange(11, 13);
    const double read24 = exchange(13, 523) + exchange(13, 15);
    const double reads = 3 * read16 + read24;
    if (job == JobCode::Program) ms += 3 * write16 + write24 + reads + 5 * 2.1;
    if (job == JobCode::Read || job == JobCode::Compare) ms += reads;
    return milliseconds(static_cast<long>(ms));
}

bool SameBlocks(const Images& a, const Images& b) {
    return std::all_of(std::begin(kBlockOrder), std::end(kBlockOrder),
                       [&](ImageId id) { return SameBlock(a, b, id); });
}

struct Soak {
    explicit Soak(int minutes) : length(std::chrono::minutes(minutes)) {}

    bool Fail(const std::string& what) {
        if (failures++ < 10) std::fprintf(stderr, "soak: %s\n", what.c_str());
        return false;
    }

    // A fault on the next one to three requests of one command, as a bad line would make them.
    void InjectFault() {
        static constexpr int kCommands[] = {CmdIdentify, CmdWrite, CmdRead, CmdWriteExt,
                                            CmdReadExt};
        static constexpr SimFault kKinds[] = {SimFault::NoReply, SimFault::ShortReply,
                                              SimFault::BadChecksum, SimFault::WrongEcho};
        const int command = kCommands[random() % std::size(kCommands)];
        const SimFault kind = kKinds[random() % std::size(kKinds)];
        const int count = 1 + static_cast<int>(random() % 3);
        // ShortReply: the characters cut. WrongEcho: the echoed byte that is wrong (command,
        // address, count), never a data byte, whose change under a right checksum no check sees.
        const int param = kind == SimFault::WrongEcho ? static_cast<int>(random() % 4)
                                                      : 1 + static_cast<int>(random() % 4);
        sim.InjectFault(command, kind, count, param);
        faults += count;
    }

    void RunJob() {
        static constexpr JobCode kJobs[] = {JobCode::Program, JobCode::Read, JobCode::Compare};
        const JobCode job = kJobs[random() % std::size(kJobs)];
        if (job == JobCode::Program) {
            // New contents each time, so that a stale block would show.
            for (const ImageId id : kImageIds)
                for (auto& b : ImageBytes(editor, id)) b = static_cast<std::uint8_t>(random());
        }
        if (random() % 2 == 0) InjectFault();

        if (!poller->Pause()) {
            poller->Resume();
            Fail("the poller did not hold for a job");
            return;
        }
        const Images controllerBefore = sim.ReadImages();
        const auto start = Clock::now();
        QuietReporter reporter;
        JobOutcome outcome;
        {
            TransferWorker worker(job, port, editor);
            worker.SetReporter(&reporter);
            worker.Start();
            worker.Wait();
            outcome = worker.Outcome();
        }
        const auto took = Clock::now() - start;
        sim.ClearFaults();  // what the job left unused must not meet the poller
        // The simulator logs every request for tests that look at them; here the log would only
        // grow, and with it the memory this run measures.
        sim.ClearRequests();
        poller->Resume();
        ++jobs;
        if (outcome == JobOutcome::Success) ++succeeded;
        if (took > WorstCase(job)) Fail("a job ran past its worst case");

        if (outcome != JobOutcome::Success) return;
        const Images controller = sim.ReadImages();
        bool exact = true;
        switch (job) {
            case JobCode::Program:
                exact = SameBlocks(controller, editor) && editor.main[138] == 0;
                break;
            case JobCode::Read:
                exact = SameBlocks(editor, controller);
                break;
            default: {
                // Equal but for byte 138, which compare clears in the editor and never counts.
                Images cleared = controller;
                cleared.main[138] = 0;
                exact = SameBlocks(controllerBefore, controller) && SameBlocks(cleared, editor);
                break;
            }
        }
        if (!exact)
            Fail("job " + std::to_string(static_cast<int>(job)) +
                 " reported success but the memory is not exact");
    }

    // Restarts the simulator as the COM port dialog would meet it: the poller is kept off the
    // port, the port closes, the controller goes away and comes back on a new line, the port
    // opens again; the poller must then find the controller by itself.
    void Restart() {
        ++restarts;
        poller->BeginPortSetup();
        port.Close();
        const Images memory = sim.ReadImages();
        sim.Stop();
        poller->EndPortSetup();
        std::this_thread::sleep_for(milliseconds(500 + random() % 1500));  // "не найден"
        if (!sim.Start()) {
            Fail("the simulator did not start again: " + sim.Error());
            return;
        }
        sim.LoadImages(memory);
        sim.ClearFaults();
        if (const Problem problem = port.Open(); !problem.ok()) {
            Fail("the port did not open again: " + ProblemText(problem));
            return;
        }
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        const long before = view.Updates();
        while (Clock::now() < deadline) {
            if (view.Updates() > before && Answering()) return;
            std::this_thread::sleep_for(milliseconds(50));
        }
        Fail("the poller did not find the controller again after a restart: " + view.StateLine());
    }

    // The state line of a controller that answers (the simulator's state 4).
    bool Answering() const { return view.StateLine().rfind("Зарегистрирован в сети", 0) == 0; }

    int Run() {
        sim.SetVersion(" G.04.06");
        if (!sim.Start()) {
            std::fprintf(stderr, "soak: the simulator did not start: %s\n", sim.Error().c_str());
            return 2;
        }
        port.SetPort(symlink);
        (void)port.Open();
        poller = std::make_unique<MainPanelControl>(panelPort, view, flags);

        poller->Start();
        const int fdStart = CountEntries("/proc/self/fd");
        const int threadsStart = CountEntries("/proc/self/task");
        const auto start = Clock::now();
        // Every few minutes; a short run still has one, half-way.
        auto nextRestart = start + std::min<Clock::duration>(std::chrono::minutes(3), length / 2);
        double rssMinute = 0;
        static constexpr int kPages[] = {0, 1, 10, 13, 17, 5};
        while (Clock::now() - start < length) {
            view.page = kPages[random() % std::size(kPages)];
            std::this_thread::sleep_for(milliseconds(300 + random() % 2000));
            if (random() % 5 == 0) InjectFault();  // for the poller alone
            RunJob();
            if (rssMinute == 0 && Clock::now() - start >= std::chrono::minutes(1))
                rssMinute = RssMegabytes();
            if (Clock::now() >= nextRestart) {
                Restart();
                nextRestart = Clock::now() + std::chrono::minutes(2 + random() % 3);
            }
            if (poller->Ended()) {
                Fail("the poller ended: " + poller->Error());
                break;
            }
        }
        if (rssMinute == 0) rssMinute = RssMegabytes();
        const double rssEnd = RssMegabytes();
        const int fdEnd = CountEntries("/proc/self/fd");
        const int threadsEnd = CountEntries("/proc/self/task");
        if (fdEnd != fdStart) Fail("file descriptors leaked");
        if (threadsEnd != threadsStart) Fail("threads leaked");
        if (rssEnd > 1.2 * rssMinute) Fail("memory grew");
        poller->Stop();
        port.Close();
        sim.Stop();

        const auto minutes =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count() / 60.0;
        std::printf(
            "soak: %.1f min, jobs %ld (%ld succeeded), faults injected %ld, simulator restarts "
            "%ld, fd %d -> %d, threads %d -> %d, RSS %.1f MB at 1 min -> %.1f MB: %s\n",
            minutes, jobs, succeeded, faults, restarts, fdStart, fdEnd, threadsStart, threadsEnd,
            rssMinute, rssEnd, failures == 0 ? "PASS" : "FAIL");
        return failures == 0 ? 0 : 1;
    }

    const Clock::duration length;
    const std::string symlink =
        (std::filesystem::temp_directory_path() / ("kvx3180-soak-" + std::to_string(getpid())))
            .string();
    Simulator sim{[this] {
        Simulator::Options options;
        options.symlink = symlink;
        return options;
    }()};
    ComPort port;
    ComPortPanelPort panelPort{port};
    SoakView view;
    PanelFlags flags;
    std::unique_ptr<MainPanelControl> poller;
    Images editor = FreshImages();
    std::mt19937 random{std::random_device{}()};
    long jobs = 0, succeeded = 0, faults = 0, restarts = 0;
    int failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int minutes = 10;
    if (argc > 1) {
        char* end = nullptr;
        minutes = static_cast<int>(std::strtol(argv[1], &end, 10));
        if (argc > 2 || end == argv[1] || *end != '\0' || minutes < 1) {
            std::fprintf(stderr, "usage: kvx3180-soak [MINUTES]   (whole minutes, default 10)\n");
            return 2;
        }
    }
    Soak soak(minutes);
    return soak.Run();
}
