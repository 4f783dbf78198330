#include "cli/controller_commands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "files/config_file.h"
#include "link/com_port.h"
#include "link/transfer_reporter.h"
#include "link/transfer_worker.h"
#include "model/field_table.h"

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
    {
        TransferWorker worker(job, port, images);
        if (args.trace) {
            worker.Trace = [&err](bool toController, std::string_view text) {
                std::string shown(text);
                while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n'))
                    shown.pop_back();
                err << (toController ? "PC->KVX " : "KVX->PC ") << shown << '\n';
            };
        }
        worker.SetReporter(&reporter);
        worker.Start();
        worker.Wait();
        run.outcome = worker.Outcome();
        run.readBack = worker.ReadBack();
    }
    port.Close();
    (run.outcome == JobOutcome::Failed ? err : out) << reporter.Result() << '\n';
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

const char* ImageName(ImageId image) {
    switch (image) {
        case ImageId::Main:
            return "main";
        case ImageId::Phone:
            return "phone";
        case ImageId::Touch:
            return "touch";
        case ImageId::Text:
            return "text";
    }
    return "?";
}

std::string FieldValue(const Images& images, const Field& field) {
    std::ostringstream s;
    if (field.IsBits()) {
        s << GetField(images, field);
    } else {
        const auto bytes = ImageBytes(images, field.image);
        s << std::hex << std::uppercase << std::setfill('0');
        for (int i = 0; i < field.ByteCount(); ++i) {
            if (i > 0) s << ' ';
            s << std::setw(2) << static_cast<unsigned>(bytes[field.offset + i]);
        }
    }
    return s.str();
}

std::string FieldName(const Field& field) {
    std::string name;
    if (!field.group.empty()) name += std::string(field.group) + " / ";
    if (!field.caption.empty())
        name += field.caption;
    else if (!field.control.empty())
        name += field.control;
    else
        name += field.kind == FieldKind::Spare ? "spare bits" : "unused bytes";
    if (!field.control.empty() && !field.caption.empty())
        name += " (" + std::string(field.control) + ")";
    if (field.pageType >= 0) name += ", page " + std::to_string(field.pageType);
    return name;
}

}  // namespace

std::string DescribeFirstDifference(const Images& controller, const Images& file) {
    // Block order of the jobs.
    for (ImageId image : {ImageId::Main, ImageId::Text, ImageId::Phone, ImageId::Touch}) {
        std::ostringstream lines;
        for (const Field& field : FieldsOf(image)) {
            const std::string a = FieldValue(controller, field);
            const std::string b = FieldValue(file, field);
            if (a == b) continue;
            lines << "  " << ImageName(image) << '[' << field.offset;
            if (field.IsBits() && field.width < 8)
                lines << " bit " << int(field.bit)
                      << (field.width > 1 ? "-" + std::to_string(field.bit + field.width - 1) : "");
            lines << "] " << FieldName(field) << ": controller " << a << ", file " << b << '\n';
        }
        if (!lines.str().empty()) return lines.str();
    }
    return {};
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
