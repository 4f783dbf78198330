// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Is there a controller on this port? Asks only who is there (the identification and, when that
// is answered, the IMEI) and never writes the controller, so that any port can be tried; many
// ports at the same time, a thread each, so that the silent ones cost their time-out once.
#include <string>
#include <vector>

#include "link/transfer_jobs.h"

namespace kvx {

enum class ProbeVerdict {
    Controller,     // identified: identity holds the firmware, the IMEI, the round trip
    Silent,         // opened, but nothing came back
    NotThisDevice,  // something answered, but no identification
    Unusable,       // could not be opened: reason says why (busy, no permission, ...)
    Failed,         // a call on the port failed while asking: reason is its message
};

struct ProbeResult {
    std::string port;
    ProbeVerdict verdict = ProbeVerdict::Silent;
    ControllerIdentity identity;
    std::string reason;  // Unusable, Failed
    int osError = 0;     // Unusable: the system's error number
};

class ComPort;

ProbeResult ProbeController(const std::string& port);
// The same through a port that is open already (the window's own, held by its poller), which
// stays open.
ProbeResult ProbeOpenPort(ComPort& port);

// Every port at the same time; the results in the order of ports. A port that leads to the same
// device as inUse (open, and not used by anyone else meanwhile) is probed through it, under its
// name, rather than opened a second time.
std::vector<ProbeResult> ProbeControllers(const std::vector<std::string>& ports,
                                          ComPort* inUse = nullptr);

}  // namespace kvx
