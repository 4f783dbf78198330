// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/controller_probe.h"

#include <thread>

#include "link/com_port.h"
#include "link/controller_link.h"
#include "link/port_choices.h"
#include "link/quiet_reporter.h"

namespace kvx {

ProbeResult ProbeController(const std::string& name) {
    ComPort port(name);
    // Success is judged by Connected() rather than by the returned problem: a failing OnAfterOpen
    // leaves the port open, and the port is then still probed.
    if (const Problem opened = port.Open(); !port.Connected()) {
        ProbeResult result{name, ProbeVerdict::Unusable, {}, {}, 0};
        // The reason comes from Absence(), and the OS error from Open's problem.
        result.reason = port.Absence().detail;
        result.osError = opened.osError;
        return result;
    }
    ProbeResult result = ProbeOpenPort(port);
    port.Close();
    return result;
}

ProbeResult ProbeOpenPort(ComPort& port) {
    ProbeResult result{port.Port(), ProbeVerdict::Silent, {}, {}, 0};
    QuietReporter reporter;
    ControllerLink link(port, reporter);
    bool answered = false;
    // Any character received marks the port as answering. This is what later tells a foreign
    // device apart from a silent line.
    link.Trace = [&answered](bool toController, std::string_view text) {
        if (!toController && !text.empty()) answered = true;
    };
    const Problem identified = link.Identify();
    // A controller of a firmware this program does not serve is still the controller there.
    if (identified.ok() || identified.code == ProblemCode::UnsupportedVersion) {
        result.verdict = ProbeVerdict::Controller;
        result.identity.firmware = link.Version();
        result.identity.roundTrip = link.RoundTrip();
        const ControllerLink::ImeiAnswer imei = link.QueryImei();
        // A failed or malformed IMEI query leaves the IMEI empty; it does not change the verdict.
        result.identity.imei = imei.imei.value_or(std::string());
    } else if (identified.code == ProblemCode::ControllerNotFound) {
        result.verdict = answered ? ProbeVerdict::NotThisDevice : ProbeVerdict::Silent;
    } else {
        // Other problems, such as a failed port call, give Failed along with their text.
        result.verdict = ProbeVerdict::Failed;
        result.reason = ProblemText(identified);
    }
    return result;
}

std::vector<ProbeResult> ProbeControllers(const std::vector<std::string>& ports, ComPort* inUse) {
    // Sized up front so that each thread writes only its own slot and no lock is needed.
    std::vector<ProbeResult> results(ports.size());
    {
        // The jthreads join when this block ends, so every slot is filled before the results are
        // returned.
        std::vector<std::jthread> probes;
        probes.reserve(ports.size());
        bool inUseTaken = false;  // two names of one device: the open port is asked once
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // A port this program already holds open is probed through that object rather than
            // opened a second time. SamePort catches a second name for the same device.
            if (inUse != nullptr && inUse->Connected() && SamePort(ports[i], inUse->Port())) {
                if (inUseTaken) {
                    results[i] = {ports[i],
                                  ProbeVerdict::Unusable,
                                  {},
                                  "the same port as " + inUse->Port(),
                                  0};
                    continue;
                }
                inUseTaken = true;
                // The port held open is probed on its own thread, like the others; `i` is captured
                // by value so each thread has its own index.
                probes.emplace_back([&results, inUse, i] { results[i] = ProbeOpenPort(*inUse); });
            } else {
                probes.emplace_back(
                    [&results, &ports, i] { results[i] = ProbeController(ports[i]); });
            }
        }
    }
    return results;
}

}  // namespace kvx
