#include "cli/controller_commands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "files/backups.h"
#include "files/config_file.h"
#include "link/com_port.h"
#include "link/transfer_jobs.h"
#include "link/transfer_reporter.h"
#include "link/transfer_worker.h"
#include "model/difference_list.h"

namespace kvx {

namespace {

// Shows a job on the terminal: step texts on err (one a line, or one status line with a progress
// bar on a terminal); the result text is kept for the command to print once it knows the outcome.
class TerminalReporter : public TransferReporter {
  public:
    TerminalReporter(std::ostream& err, bool progressBar) : err_(err), bar_(progressBar) {}

    void SetLabelText(const std::string& text) override {
        if (colour_ != LabelColour::Default) {
            result_ = text;  // a result: red or blue
            return;
        }
        step_ = text;
        if (bar_) {
            DrawBar();
        } else {
            err_ << text << '\n';
        }
    }
    void SetLabelColour(LabelColour colour) override { colour_ = colour; }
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
    void ReportBackup(const std::string& path, const std::string& error) override {
        backupNote_ = error.empty() ? "backup saved to " + path : "backup not saved: " + error;
    }

    const std::string& Result() const { return result_; }
    const std::string& Differences() const { return differences_; }
    const std::string& BackupNote() const { return backupNote_; }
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
    LabelColour colour_ = LabelColour::Default;
    std::string step_;
    std::string result_;
    std::string version_;
    std::string differences_;
    std::string backupNote_;
    int max_ = 256;
    int position_ = 0;
    std::atomic<bool> closeRequested_{false};
};

// Texts from the controller (an IMEI, a version) are shown as they came, but control characters
// must not reach the terminal, where they could rewrite the screen or the window title.
std::string Printable(std::string text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return text;
}

struct JobArgs {
    std::string file;  // empty for imei
    std::string port;
    bool trace = false;
    bool noBackup = false;
    bool changed = false;
};

// FILE (when wanted) and --port P (or --port=P), in any order; --trace shows every frame;
// --no-backup keeps no backup of what is read; --changed (program only) writes what differs.
std::optional<JobArgs> ParseJobArgs(const CliArgs& args, bool wantFile, const char* command,
                                    std::ostream& err) {
    const std::string_view name = command;
    JobArgs parsed;
    bool havePort = false;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--port" && i + 1 < args.size()) {
            parsed.port = args[++i];
            havePort = true;
        } else if (a.rfind("--port=", 0) == 0) {
            parsed.port = a.substr(7);
            havePort = true;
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
            err << "kvx3180-cli " << command << ": unexpected argument '" << a << "'\n";
            return std::nullopt;
        }
    }
    if ((wantFile && !haveFile) || !havePort || parsed.port.empty()) {
        err << "usage: kvx3180-cli " << command << (wantFile ? " FILE" : "") << " --port P\n";
        return std::nullopt;
    }
    return parsed;
}

// The progress bar only where a person watches: err is the process's stderr and a terminal.
bool WantsProgressBar(const std::ostream& err) {
    return &err == &std::cerr && isatty(STDERR_FILENO) == 1;
}

struct JobRun {
    JobOutcome outcome = JobOutcome::Failed;
    std::string differences;  // compare: the listing of what differs
};

// Opens the port and runs one job on a worker, exactly as the window does. A port that cannot
// be opened is reported, and the job then says so in its own words.
JobRun RunJobOnPort(JobCode job, const JobArgs& args, Images& images, std::ostream& out,
                    std::ostream& err) {
    ComPort port(args.port);
    try {
        port.Open();
    } catch (const EComPort& error) {
        err << "kvx3180-cli: " << args.port << ": " << error.what() << '\n';
    }
    TerminalReporter reporter(err, WantsProgressBar(err));
    JobRun run;
    {
        TransferWorker worker(job, port, images);
        if (args.trace) {
            worker.Trace = [&err](bool toController, std::string_view text) {
                std::string shown(text);
                while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n'))
                    shown.pop_back();
                err << (toController ? "PC->KVX " : "KVX->PC ") << Printable(shown) << '\n';
            };
        }
        if (!args.noBackup) {
            worker.Backup = [](const Images& read, const ControllerIdentity& who) {
                const BackupSaveResult saved = SaveBackupNow(read, who.firmware, who.imei);
                return TransferWorker::BackupResult{saved.path.string(), saved.error};
            };
        }
        worker.SetReporter(&reporter);
        worker.Start();
        worker.Wait();
        run.outcome = worker.Outcome();
    }
    port.Close();
    (run.outcome == JobOutcome::Failed ? err : out) << Printable(reporter.Result()) << '\n';
    if (!reporter.BackupNote().empty()) err << "kvx3180-cli: " << reporter.BackupNote() << '\n';
    run.differences = reporter.Differences();
    return run;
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

bool ReadFileFor(const std::string& command, const std::string& path, Images& images,
                 std::ostream& err) {
    const int result = ReadConfigFile(path, images);
    if (result == ConfigFileOk) return true;
    err << "kvx3180-cli " << command << ": " << path
        << (result == ConfigFileBadChecksum ? ": checksum error in the file\n"
                                            : ": cannot read the configuration file\n");
    return false;
}

}  // namespace

int RunPortsCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "usage: kvx3180-cli ports\n";
        return CliError;
    }
    try {
        for (const std::string& name : ComPort::EnumComPorts()) out << name << '\n';
    } catch (const EComPort& error) {
        err << "kvx3180-cli ports: " << error.what() << '\n';
        return CliError;
    }
    return CliSuccess;
}

int RunProgramCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, true, "program", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    if (!ReadFileFor("program", parsed->file, images, err)) return CliError;
    const JobCode job = parsed->changed ? JobCode::ProgramChanges : JobCode::Program;
    return ExitCode(RunJobOnPort(job, *parsed, images, out, err).outcome);
}

int RunReadCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, true, "read", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    const JobOutcome outcome = RunJobOnPort(JobCode::Read, *parsed, images, out, err).outcome;
    if (outcome != JobOutcome::Success) return ExitCode(outcome);
    if (WriteConfigFile(parsed->file, images) != ConfigFileOk) {
        err << "kvx3180-cli read: " << parsed->file << ": cannot write the configuration file\n";
        return CliError;
    }
    return CliSuccess;
}

int RunCompareCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, true, "compare", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    if (!ReadFileFor("compare", parsed->file, images, err)) return CliError;
    const JobRun run = RunJobOnPort(JobCode::Compare, *parsed, images, out, err);
    if (run.outcome == JobOutcome::Different) out << "controller -> file:\n" << run.differences;
    return ExitCode(run.outcome);
}

int RunBackupsCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "usage: kvx3180-cli backups\n";
        return CliError;
    }
    for (const BackupEntry& b : ListBackups(BackupFolder())) {
        out << b.time << "  " << (b.firmware.empty() ? "-" : b.firmware) << "  "
            << (b.imei.empty() ? "-" : b.imei) << "  " << b.path.string() << '\n';
    }
    return CliSuccess;
}

int RunImeiCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, false, "imei", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    return ExitCode(RunJobOnPort(JobCode::Imei, *parsed, images, out, err).outcome);
}

}  // namespace kvx
