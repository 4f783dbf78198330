// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/controller_commands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "cli/find_command.h"
#include "cli/printable.h"
#include "cli/station_command.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "link/com_port.h"
#include "link/frame_trace.h"
#include "link/latency_notice.h"
#include "link/port_candidates.h"
#include "link/port_job.h"
#include "link/transfer_jobs.h"
#include "link/transfer_reporter.h"
#include "model/difference_list.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

// Shows a job on the terminal: step texts on err (one a line, or one status line with a progress
// bar on a terminal); the result is the worker's, for the command to print once it knows how it
// ends.
class TerminalReporter : public TransferReporter {
  public:
    TerminalReporter(std::ostream& err, bool progressBar) : err_(err), bar_(progressBar) {}

    void SetLabelText(const std::string& text) override {
        step_ = Tr(text);
        if (bar_) {
            DrawBar();
        } else {
            err_ << text << '\n';
        }
    }
    void ShowResult(const JobResult&) override {}
    void SetProgressMax(int maximum) override {
        max_ = maximum;
        if (bar_) DrawBar();
    }
    void SetProgressPosition(int position) override {
        position_ = position;
        if (bar_) DrawBar();
    }
    void SetVersionText(const std::string& text) override { version_ = text; }
    void ShowCopyButton() override {}
    void EnableClose() override {
        if (bar_) err_ << "\r\033[K" << std::flush;
        closeRequested_ = true;  // nobody to press "Закрыть": the job's end is the close request
    }
    bool CloseRequested() const override { return closeRequested_.load(); }
    void CloseDialog() override {}
    void ShowDifferences(const std::vector<DifferenceRow>& rows) override {
        differences_ = DifferenceText(rows);
    }
    void ReportBackup(const BackupReport& backup) override {
        if (!backup.note.empty()) backupNotes_.push_back(backup.note);
        if (!backup.error.empty()) {
            backupNotes_.push_back(Tr("backup not saved: %1", {backup.error}));
        } else if (!backup.path.empty()) {
            backupNotes_.push_back(Tr("backup saved to %1", {backup.path}));
        }
    }

    const std::string& Differences() const { return differences_; }
    const std::vector<std::string>& BackupNotes() const { return backupNotes_; }
    const std::string& Version() const { return version_; }

  private:
    void DrawBar() {
        constexpr int kWidth = 30;
        const int filled = max_ > 0 ? kWidth * std::min(position_, max_) / max_ : 0;
        err_ << "\r\033[K" << step_ << " [" << std::string(filled, '#')
             << std::string(kWidth - filled, '.') << "] " << position_ << '/' << max_ << std::flush;
    }

    std::ostream& err_;
    const bool bar_;
    std::string step_;
    std::string version_;
    std::string differences_;
    std::vector<std::string> backupNotes_;
    int max_ = 256;
    int position_ = 0;
    std::atomic<bool> closeRequested_{false};
};

// --port auto: the one controller that find finds.
constexpr char kAutoPort[] = "auto";

struct JobArgs {
    std::string file;  // empty for imei
    std::string port;
    bool trace = false;
    bool noBackup = false;
    bool changed = false;
};

// FILE (when wanted) and --port P (or --port=P), in any order; --trace shows every frame;
// --no-backup keeps no backup of what is read; --changed (program only) writes only what
// differs. A refusal names what is wrong, then shows the command's usage. --port auto probes the
// candidates and takes the one controller; with none or several it stops with their list.
std::optional<JobArgs> ParseJobArgs(const CliArgs& args, bool wantFile, const char* command,
                                    std::ostream& err) {
    const std::string_view name = command;
    JobArgs parsed;
    std::optional<std::string> port;
    bool haveFile = false;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--port") {
            if (i + 1 < args.size()) {
                port = args[++i];
            } else {
                port = "";
            }
        } else if (a.rfind("--port=", 0) == 0) {
            port = a.substr(7);
        } else if (a == "--trace") {
            parsed.trace = true;
        } else if (a == "--no-backup" && wantFile) {
            parsed.noBackup = true;
        } else if (a == "--changed" && name == "program") {
            parsed.changed = true;
        } else if (wantFile && !haveFile && !a.empty() && a[0] != '-') {
            parsed.file = a;
            haveFile = true;
        } else {
            problem = Tr("unexpected argument '%1'", {a});
        }
    }
    if (problem.empty() && port && port->empty())
        problem = Tr("--port needs a value (a port name)");
    if (problem.empty() && wantFile && !haveFile) problem = Tr("the FILE is missing");
    if (problem.empty() && !port) problem = Tr("the option --port P is missing (the serial port)");
    if (!problem.empty()) {
        err << "kvx3180-cli " << command << ": " << problem << '\n'
            << Tr("usage:") << " kvx3180-cli " << command << (wantFile ? " FILE" : "")
            << " --port P [--trace]\n";
        return std::nullopt;
    }
    parsed.port = *port;
    if (parsed.port == kAutoPort) {
        std::optional<std::string> found = AutoPort(command, err);
        if (!found) return std::nullopt;
        parsed.port = *std::move(found);
    }
    return parsed;
}

// The progress bar only where a person watches: err is the process's stderr and a terminal.
bool WantsProgressBar(const std::ostream& err) {
    return &err == &std::cerr && isatty(STDERR_FILENO) == 1;
}

// The one place where the tool puts a job's result into words: what was done, or the problem.
std::string ResultText(const JobResult& result) {
    return Printable(result.outcome == JobOutcome::Success
                         ? Tr(result.done)
                         : ProblemText(result.problem, Wording::Shown));
}

struct JobRun {
    JobOutcome outcome = JobOutcome::Failed;
    std::string result;       // the result text, printable
    std::string differences;  // compare: the listing of what differs
};

// Runs one job on the port, exactly as the window does, with its steps on the terminal. The
// result text is for the caller to print once it knows how the command ends.
JobRun RunTerminalJob(JobCode job, const JobArgs& args, Images& images, std::ostream& err) {
    TerminalReporter reporter(err, WantsProgressBar(err));
    FrameTrace trace;
    if (args.trace) {
        trace.OpenStream(err);
        // A slow adapter is named before its first frame, as in the window's trace.
        if (const std::string notice = LatencyNotice().Take(args.port); !notice.empty())
            trace.Note(notice);
    }
    PortJobSettings settings;
    settings.trace = trace.Recorder();
    settings.backup = !args.noBackup;
    const PortJobRun ran = RunJobOnPort(job, args.port, images, reporter, settings);
    JobRun run;
    run.outcome = ran.result.outcome;
    run.result = ResultText(ran.result);
    for (const std::string& note : reporter.BackupNotes())
        err << "kvx3180-cli: " << Printable(note) << '\n';
    run.differences = reporter.Differences();
    return run;
}

// The result text: on out for a success or a difference, on err for a failure.
void PrintResult(const JobRun& run, JobOutcome outcome, std::ostream& out, std::ostream& err) {
    (outcome == JobOutcome::Failed ? err : out) << run.result << '\n';
}

int ExitCode(JobOutcome outcome) {
    switch (outcome) {
        case JobOutcome::Success:
            return CliSuccess;
        case JobOutcome::Different:
            return CliDifferent;
        case JobOutcome::Failed:
            return CliError;
    }
    return CliError;
}

}  // namespace

int RunPortsCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << Tr("usage:") << " kvx3180-cli ports\n";
        return CliError;
    }
    const PortList ports = CandidatePorts();
    if (!ports.problem.ok()) {
        err << "kvx3180-cli ports: " << ProblemText(ports.problem, Wording::Shown) << '\n';
        return CliError;
    }
    for (const std::string& name : ports.names) out << name << '\n';
    return CliSuccess;
}

int RunProgramCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (WantsStation(args)) return RunStationCommand(args, out, err);
    const auto parsed = ParseJobArgs(args, true, "program", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    if (!ReadConfigFileFor("program", parsed->file, images, err)) return CliError;
    const JobCode job = parsed->changed ? JobCode::ProgramChanges : JobCode::Program;
    const JobRun run = RunTerminalJob(job, *parsed, images, err);
    // A controller that does not keep what was programmed is a failed job, not a difference.
    const JobOutcome outcome =
        run.outcome == JobOutcome::Different ? JobOutcome::Failed : run.outcome;
    PrintResult(run, outcome, out, err);
    return ExitCode(outcome);
}

int RunReadCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, true, "read", err);
    if (!parsed) return CliError;
    // Five seconds of reading are not spent on a file that could not be saved.
    if (const std::optional<std::string> problem = CannotWrite(parsed->file)) {
        err << "kvx3180-cli read: " << parsed->file << ": " << Tr(kCannotSave) << ": " << *problem
            << '\n';
        return CliError;
    }
    Images images = FreshImages();
    const JobRun run = RunTerminalJob(JobCode::Read, *parsed, images, err);
    if (run.outcome != JobOutcome::Success) {
        PrintResult(run, run.outcome, out, err);
        return ExitCode(run.outcome);
    }
    // Success is told only once the file is safely on the disk.
    if (!WriteConfigFile(parsed->file, images).ok()) {
        err << "kvx3180-cli read: " << parsed->file << ": " << Tr(kCannotSave) << '\n';
        return CliError;
    }
    PrintResult(run, run.outcome, out, err);
    return CliSuccess;
}

int RunCompareCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, true, "compare", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    if (!ReadConfigFileFor("compare", parsed->file, images, err)) return CliError;
    const JobRun run = RunTerminalJob(JobCode::Compare, *parsed, images, err);
    PrintResult(run, run.outcome, out, err);
    if (run.outcome == JobOutcome::Different)
        out << Tr("controller -> file:") << '\n' << run.differences;
    return ExitCode(run.outcome);
}

int RunBackupsCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << Tr("usage:") << " kvx3180-cli backups\n";
        return CliError;
    }
    Problem problem;
    const std::vector<BackupEntry> backups = ListBackups(BackupFolder(), &problem);
    if (!problem.ok()) {
        err << "kvx3180-cli backups: " << Printable(ProblemText(problem, Wording::Shown)) << '\n';
        return CliError;
    }
    for (const BackupEntry& b : backups) {
        // A name not as the program writes it: its firmware and IMEI are not known.
        const char* none = b.known ? "-" : "?";
        out << b.time << "  " << (b.firmware.empty() ? none : b.firmware) << "  "
            << (b.imei.empty() ? none : b.imei) << "  " << Printable(b.path.string()) << '\n';
    }
    return CliSuccess;
}

int RunImeiCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, false, "imei", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    const JobRun run = RunTerminalJob(JobCode::Imei, *parsed, images, err);
    PrintResult(run, run.outcome, out, err);
    return ExitCode(run.outcome);
}

}  // namespace kvx
