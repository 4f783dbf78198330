// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An FTDI adapter whose latency timer (sysfs) stays above 1 ms holds every short reply that long.
// The trace says so once for each port, with the udev line that sets the timer, as the system
// check words it.
#include <mutex>
#include <set>
#include <string>

#include "link/system_check.h"

namespace kvx {

class LatencyNotice {
  public:
    explicit LatencyNotice(SystemRoots roots = {}) : roots_(std::move(roots)) {}
    // The notice for `port` the first time it is asked for; empty after that, and for a port
    // whose adapter has no latency timer or one of at most 1 ms.
    std::string Take(const std::string& port);

  private:
    SystemRoots roots_;
    std::mutex mutex_;
    std::set<std::string> asked_;
};

}  // namespace kvx
