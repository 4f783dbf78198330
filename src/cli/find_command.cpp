// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/find_command.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <vector>

#include "cli/printable.h"
#include "files/port_texts.h"
#include "link/port_candidates.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

// The firmware as the controller sends it has a leading space (" G.04.06").
std::string Trimmed(const std::string& text) {
    // Only spaces are removed, from both ends. For example, " G.04.06" has its first non-space at
    // 1 and its last at 7, so substr(1, 7) gives "G.04.06". An empty text or one of only spaces
    // gives "".
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ControllerText(const ControllerIdentity& who) {
    // An empty IMEI shows as "unknown". The controller's texts are trimmed and then passed through
    // Printable, so any control bytes they hold are replaced before printing.
    const std::string imei = who.imei.empty() ? Tr("unknown") : Printable(Trimmed(who.imei));
    const std::string firmware = Printable(Trimmed(who.firmware));
    // The round trip is optional. Without it the line leaves out the milliseconds.
    if (!who.roundTrip) return Tr("firmware %1, IMEI %2", {firmware, imei});
    return Tr("firmware %1, IMEI %2, %3 ms",
              {firmware, imei, std::to_string(who.roundTrip->count())});
}

std::string WhyNot(const ProbeResult& result) {
    switch (result.verdict) {
        case ProbeVerdict::Controller:
            return ControllerText(result.identity);
        case ProbeVerdict::Silent:
            return Tr("silent");
        case ProbeVerdict::NotThisDevice:
            return Tr("not this device");
        case ProbeVerdict::Unusable:
            // The port's own words: "no permission: join dialout, ...", "no such device".
            return result.osError == EBUSY ? Tr("busy: %1", {ShownPortText(result.reason)})
                                           : ShownPortText(result.reason);
        case ProbeVerdict::Failed:
            return ShownPortText(result.reason);
    }
    // Reached only by a verdict value outside the cases listed above, and then gives an empty
    // reason.
    return {};
}

// Counts the results whose verdict is Controller. Both find and AutoPort decide their outcome on
// this count.
std::size_t Controllers(const std::vector<ProbeResult>& results) {
    return static_cast<std::size_t>(
        std::count_if(results.begin(), results.end(),
                      [](const ProbeResult& r) { return r.verdict == ProbeVerdict::Controller; }));
}

// The candidates, or why they could not be listed (on err, after lead).
std::optional<std::vector<std::string>> Candidates(const std::string& lead, std::ostream& err) {
    // When the port list fails, its problem is printed after lead and nothing is given. On success
    // the names are moved out of the local list.
    PortList ports = CandidatePorts();
    if (!ports.problem.ok()) {
        err << lead << ProblemText(ports.problem, Wording::Shown) << '\n';
        return std::nullopt;
    }
    return std::move(ports.names);
}

}  // namespace

std::string ProbeLine(const ProbeResult& result) {
    // The port name is passed through Printable as well, because it may come from the command line
    // or from KVX3180_PORTS.
    return Printable(result.port) + ": " + WhyNot(result);
}

int RunFindCommand(const CliArgs& args, std::ostream& out, std::ostream& err) {
    // find takes only port names, so an empty argument or one starting with '-' is refused before
    // anything is probed.
    for (const std::string& a : args) {
        if (a.empty() || a[0] == '-') {
            err << "kvx3180-cli find: " << Tr("unexpected argument '%1'", {a}) << '\n'
                << Tr("usage:") << " kvx3180-cli find [PORT...]\n";
            return CliError;
        }
    }
    std::vector<std::string> ports = args;
    // With no named ports, the candidate list is probed instead.
    if (ports.empty()) {
        auto candidates = Candidates("kvx3180-cli find: ", err);
        if (!candidates) return CliError;
        ports = std::move(*candidates);
    }
    // Every port is probed, and each result gets one line on out.
    const std::vector<ProbeResult> results = ProbeControllers(ports);
    for (const ProbeResult& result : results) out << ProbeLine(result) << '\n';
    // One controller or more gives CliSuccess. Otherwise the result is CliDifferent, with an extra
    // note when there was no port to probe at all.
    if (Controllers(results) > 0) return CliSuccess;
    if (ports.empty()) err << "kvx3180-cli find: " << Tr("no serial port to probe") << '\n';
    return CliDifferent;
}

std::optional<std::string> AutoPort(const char* command, std::ostream& err) {
    const std::string lead = "kvx3180-cli " + std::string(command) + ": ";
    // AutoPort uses the same candidate list as find and probes all of it.
    const auto candidates = Candidates(lead, err);
    if (!candidates) return std::nullopt;
    const std::vector<ProbeResult> results = ProbeControllers(*candidates);
    const std::size_t found = Controllers(results);
    // Exactly one controller is needed. Because the count is 1, find_if always finds a Controller
    // result to dereference.
    if (found == 1) {
        return std::find_if(
                   results.begin(), results.end(),
                   [](const ProbeResult& r) { return r.verdict == ProbeVerdict::Controller; })
            ->port;
    }
    // Finding none and finding several are both refused. Every probe line then follows on err, so
    // the user can pick the port to name.
    err << lead << "--port auto: "
        << Tr(found == 0 ? "no controller found"
                         : "several controllers found; name one with --port")
        << '\n';
    for (const ProbeResult& result : results) err << "  " << ProbeLine(result) << '\n';
    return std::nullopt;
}

}  // namespace kvx
