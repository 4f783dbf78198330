// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/station_command.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/option_value.h"
#include "cli/printable.h"
#include "files/production_log.h"
#include "files/unit_table_file.h"
#include "link/batch_station.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

constexpr const char* kUsage =
    "program TEMPLATE --port A [--port B ...] [--values TABLE] [--changed] [--no-backup] "
    "[--log FILE] [--watch]";

// Shared by the signal handler and the waiting loop. Being volatile sig_atomic_t, the handler's
// single write can be read safely from the loop.
volatile std::sig_atomic_t stopRequested = 0;

// Has C linkage so it can serve as a signal handler. It does nothing but set the flag.
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// Ctrl+C only raises a flag that the waiting thread looks at; the handler goes back to the
// default after one, so a second Ctrl+C ends the tool at once.
class InterruptFlag {
  public:
    InterruptFlag() {
        // The flag is reset on each construction, so a Ctrl+C left over from an earlier station
        // does not stop this one.
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        // When installing fails, Ctrl+C keeps its previous behaviour, and the destructor restores
        // nothing.
        installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
    }
    ~InterruptFlag() {
        if (installed_) ::sigaction(SIGINT, &previous_, nullptr);
    }
    // Not copyable, because a copy's destructor would restore the previous handler a second time.
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;
    bool Raised() const { return stopRequested != 0; }

  private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

struct StationArgs {
    std::string templatePath;
    std::vector<std::string> ports;
    std::optional<std::string> table;
    std::optional<std::string> log;
    bool changed = false;
    bool noBackup = false;
    bool watch = false;
};

// --port may repeat, and every value is collected. For --values and --log the last value is kept.
// The first non-dash argument is the template, and any other one is unexpected.
std::optional<StationArgs> ParseStationArgs(const CliArgs& args, std::ostream& err) {
    StationArgs parsed;
    bool haveTemplate = false;
    std::string problem;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& a = args[i];
        if (auto port = OptionValue(args, i, {"--port"}, problem)) {
            // An explicit empty "--port=" is refused here. A --port missing its value has already
            // set problem, and that message wins.
            if (problem.empty() && port->empty())
                problem = Tr("--port needs a value (a port name)");
            parsed.ports.push_back(std::move(*port));
        } else if (auto table = OptionValue(args, i, {"--values"}, problem)) {
            parsed.table = std::move(table);
        } else if (auto log = OptionValue(args, i, {"--log"}, problem)) {
            parsed.log = std::move(log);
        } else if (a == "--changed") {
            parsed.changed = true;
        } else if (a == "--no-backup") {
            parsed.noBackup = true;
        } else if (a == "--watch") {
            parsed.watch = true;
        } else if (!haveTemplate && !a.empty() && a[0] != '-') {
            parsed.templatePath = a;
            haveTemplate = true;
        } else {
            problem = Tr("unexpected argument '%1'", {a});
        }
    }
    if (problem.empty() && !haveTemplate) problem = Tr("the TEMPLATE is missing");
    if (problem.empty() && parsed.ports.empty()) {
        problem = Tr("the option --port P is missing (the serial port)");
    }
    // "--values=" or "--log=" with nothing after '=' is refused here. The form with a separate
    // value missing has already failed inside OptionValue.
    if (problem.empty() &&
        ((parsed.table && parsed.table->empty()) || (parsed.log && parsed.log->empty()))) {
        problem = Tr("--values and --log need a file");
    }
    // Each pair of ports is compared once, by exact text, so "--port A --port B --port A" reports
    // A. The outer loop stops at the first duplicate because problem is then set.
    for (std::size_t a = 0; problem.empty() && a < parsed.ports.size(); ++a) {
        for (std::size_t b = a + 1; b < parsed.ports.size(); ++b) {
            if (parsed.ports[a] == parsed.ports[b]) {
                problem = Tr("the port %1 is given twice", {parsed.ports[a]});
                break;
            }
        }
    }
    if (!problem.empty()) {
        err << "kvx3180-cli program: " << problem << '\n'
            << Tr("usage:") << " kvx3180-cli " << kUsage << '\n';
        return std::nullopt;
    }
    return parsed;
}

std::string Seconds(double seconds) {
    char text[32];
    // Keeps one decimal place: 12.34 gives "12.3".
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return Tr("%1 s", {text});
}

// PORT  IMEI  row N  ok  12.3 s, and after a failure its reason.
std::string UnitLine(const UnitReport& unit) {
    // A missing IMEI is shown as "-". A row of 0 or below is also shown as "-", meaning the unit
    // had no table row.
    std::string line = Printable(unit.port) + "  " +
                       (unit.imei.empty() ? std::string("-") : Printable(unit.imei)) + "  " +
                       Tr("row %1", {unit.row > 0 ? std::to_string(unit.row) : std::string("-")}) +
                       "  " + Tr(unit.outcome == JobOutcome::Success ? "ok" : "failed") + "  " +
                       Seconds(unit.seconds);
    // The failure reason is added only for a failed unit. A production log problem is added
    // whatever the outcome.
    if (unit.outcome != JobOutcome::Success)
        line += "  " + Printable(ProblemText(unit.problem, Wording::Shown));
    if (!unit.logProblem.empty()) {
        line += "  " + Tr("(not in the production log: %1)", {Printable(unit.logProblem)});
    }
    return line;
}

}  // namespace

// A batch is wanted when any of --values, --log or --watch appears, or when --port appears more
// than once. For example, "FILE --port A --port B" counts 2 ports and gives true, while a single
// --port alone gives false.
bool WantsStation(const CliArgs& args) {
    int ports = 0;
    for (const std::string& a : args) {
        if (a == "--port" || a.starts_with("--port=")) ++ports;
        if (a == "--values" || a.starts_with("--values=") || a == "--log" ||
            a.starts_with("--log=") || a == "--watch")
            return true;
    }
    return ports > 1;
}

int RunStationCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseStationArgs(args, err);
    if (!parsed) return CliError;
    StationSettings settings;
    if (!ReadConfigFileFor("program", parsed->templatePath, settings.templateImages, err))
        return CliError;
    // The whole table is checked before any controller is touched.
    if (parsed->table) {
        std::vector<std::string> problems;
        // A table that fails its checks gives no table, and every problem collected for it is
        // printed.
        settings.table = ReadUnitTableFile(*parsed->table, settings.templateImages, problems);
        if (!settings.table) {
            for (const std::string& problem : problems)
                err << "kvx3180-cli program: " << *parsed->table << ": " << problem << '\n';
            return CliError;
        }
        std::error_code ignored;
        // weakly_canonical gives the table's full name when it can. When it fails or gives "", the
        // name is kept as typed.
        settings.tableName = std::filesystem::weakly_canonical(*parsed->table, ignored).string();
        if (settings.tableName.empty()) settings.tableName = *parsed->table;
    }
    // Without --log, the default production log is used. An empty default means no data folder was
    // found, which is reported asking for --log.
    settings.log = parsed->log ? std::filesystem::path(*parsed->log) : DefaultProductionLog();
    if (settings.log.empty()) {
        err << "kvx3180-cli program: "
            << Tr("%1; name one with --log FILE",
                  {ProblemText({ProblemCode::NoDataFolder, 0, "the production log"},
                               Wording::Shown)})
            << '\n';
        return CliError;
    }
    settings.ports = parsed->ports;
    settings.changes = parsed->changed;
    settings.backup = !parsed->noBackup;
    settings.watch = parsed->watch;

    BatchStation station(std::move(settings));
    // std::endl flushes each unit's line, so it appears as soon as the unit is reported.
    station.OnUnit = [&out](const UnitReport& unit) { out << UnitLine(unit) << std::endl; };
    // The Ctrl+C handler is installed just before Start, and the previous one is restored when
    // this function returns.
    InterruptFlag interrupt;
    // A failing Start is reported as a production log problem, and no unit is programmed.
    if (const Problem problem = station.Start(); !problem.ok()) {
        err << "kvx3180-cli program: "
            << Tr("the production log: %1", {Printable(ProblemText(problem, Wording::Shown))})
            << '\n';
        return CliError;
    }
    if (parsed->watch) {
        err << "kvx3180-cli program: "
            << Tr("serving %1 port(s), each waiting for its next controller; Ctrl+C stops",
                  {std::to_string(parsed->ports.size())})
            << '\n';
    }
    bool stopping = false;
    // Polls every 50 ms. The first Ctrl+C calls Stop once and lets the units in progress finish.
    // Because the handler was reset, a second Ctrl+C ends the tool.
    while (!station.Finished()) {
        if (interrupt.Raised() && !stopping) {
            stopping = true;
            station.Stop();
            err << "kvx3180-cli program: " << Tr("stopping once the units in progress are done")
                << '\n';
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Wait runs after the station has finished and before its counts are read.
    station.Wait();
    const int failed = station.FailedUnits();
    out << Tr("programmed: %1, failed: %2",
              {std::to_string(station.Succeeded()), std::to_string(failed)})
        << '\n';
    // Any failed unit makes the whole run end with CliError.
    return failed == 0 ? CliSuccess : CliError;
}

}  // namespace kvx
