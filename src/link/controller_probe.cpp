// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/controller_probe.h"

#include <thread>

#include "link/com_port.h"
#include "link/controller_link.h"
#include "link/quiet_reporter.h"

namespace kvx {

ProbeResult ProbeController(const std::string& name) {
    ProbeResult result{name, ProbeVerdict::Silent, {}, {}, 0};
    ComPort port(name);
    if (const Problem opened = port.Open(); !port.Connected()) {
        result.verdict = ProbeVerdict::Unusable;
        result.reason = port.Absence().detail;
        result.osError = opened.osError;
        return result;
    }
    QuietReporter reporter;
    ControllerLink link(port, reporter);
    bool answered = false;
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
        result.identity.imei = imei.imei.value_or(std::string());
    } else if (identified.code == ProblemCode::ControllerNotFound) {
        result.verdict = answered ? ProbeVerdict::NotThisDevice : ProbeVerdict::Silent;
    } else {
        result.verdict = ProbeVerdict::Failed;
        result.reason = ProblemText(identified);
    }
    port.Close();
    return result;
}

std::vector<ProbeResult> ProbeControllers(const std::vector<std::string>& ports) {
    std::vector<ProbeResult> results(ports.size());
    {
        std::vector<std::jthread> probes;
        probes.reserve(ports.size());
        for (std::size_t i = 0; i < ports.size(); ++i)
            probes.emplace_back([&results, &ports, i] { results[i] = ProbeController(ports[i]); });
    }
    return results;
}

}  // namespace kvx
