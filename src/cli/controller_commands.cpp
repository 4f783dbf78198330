#include "cli/controller_commands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "files/config_file.h"
#include "link/com_port.h"
#include "link/frame_trace.h"
#include "link/transfer_jobs.h"
#include "link/transfer_reporter.h"
#include "link/transfer_worker.h"
#include "model/describe.h"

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

    const std::string& Result() const { return result_; }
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
};

// FILE (when wanted) and --port P (or --port=P), in any order; --trace shows every frame.
std::optional<JobArgs> ParseJobArgs(const CliArgs& args, bool wantFile, const char* command,
                                    std::ostream& err) {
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
    Images readBack;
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
    FrameTrace trace;
    if (args.trace) trace.OpenStream(err);
    {
        TransferWorker worker(job, port, images);
        worker.Trace = trace.Recorder();
        worker.SetReporter(&reporter);
        worker.Start();
        worker.Wait();
        run.outcome = worker.Outcome();
        run.readBack = worker.ReadBack();
    }
    port.Close();
    (run.outcome == JobOutcome::Failed ? err : out) << Printable(reporter.Result()) << '\n';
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

std::string Hex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

}  // namespace

std::string DescribeFirstDifference(const Images& controller, const Images& file) {
    // What the controller is known to hold: its blocks up to the first that differs; the file's
    // own bytes stand in for the blocks after it, which the compare job never reads.
    Images known = file;
    int differing = -1;
    for (int block = 0; block < static_cast<int>(std::size(kBlockOrder)) && differing < 0;
         ++block) {
        const ImageId image = kBlockOrder[block];
        const auto from = ImageBytes(controller, image);
        std::copy(from.begin(), from.begin() + kBlockSize, ImageBytes(known, image).begin());
        if (!SameBlock(controller, file, image)) differing = block;
    }
    if (differing < 0) return {};

    std::ostringstream out;
    out << "controller -> file:\n";
    const ImagesDifference diff = DiffImages(known, file);
    int lastPage = -1;
    for (const FieldDifference& f : diff.fields) {
        if (f.pageType != lastPage) {
            out << '[' << f.pageType << "] " << PageCaption(f.pageType) << '\n';
            lastPage = f.pageType;
        }
        out << "    " << f.label << " = " << f.a << " -> " << f.b << '\n';
    }
    if (!diff.bytes.empty()) {
        out << "Bytes:\n";
        for (const RawDifference& d : diff.bytes) {
            out << "    " << ImageName(d.image) << '[' << d.offset << "] = " << Hex(d.a) << " -> "
                << Hex(d.b);
            if (d.mask != 0xFF) out << " (bits " << Hex(d.mask) << ')';
            out << '\n';
        }
    }
    if (differing < 3) out << "(the blocks after the first that differs were not compared)\n";
    return out.str();
}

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
    return ExitCode(RunJobOnPort(JobCode::Program, *parsed, images, out, err).outcome);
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
    // The job stops at the first block that differs; that block's fields are listed.
    if (run.outcome == JobOutcome::Different) out << DescribeFirstDifference(run.readBack, images);
    return ExitCode(run.outcome);
}

int RunImeiCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseJobArgs(args, false, "imei", err);
    if (!parsed) return CliError;
    Images images = FreshImages();
    return ExitCode(RunJobOnPort(JobCode::Imei, *parsed, images, out, err).outcome);
}

}  // namespace kvx
