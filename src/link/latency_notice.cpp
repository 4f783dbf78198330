// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/latency_notice.h"

namespace kvx {

std::string LatencyNotice::Take(const std::string& port) {
    {
        std::lock_guard lock(mutex_);
        // insert fails for a port already asked about, so each port gets its notice at most once.
        // The lock covers only the set, so CheckLatency runs unlocked.
        if (!asked_.insert(port).second) return {};
    }
    const std::optional<CheckResult> latency = CheckLatency(port, roots_);
    if (!latency || latency->state != CheckState::Problem) return {};
    return port + ": " + latency->text + "\nfix: " + latency->fix;
}

}  // namespace kvx
