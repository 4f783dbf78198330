// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_follower.h"

#include "app/port_events.h"
#include "link/com_port.h"

namespace kvx {

PortFollower::PortFollower(ComPort& port, std::function<bool()> blocked, Held held,
                           std::function<void()> changed, QObject* parent)
    : QObject(parent),
      port_(port),
      blocked_(std::move(blocked)),
      held_(std::move(held)),
      changed_(std::move(changed)),
      events_(new PortEvents(this)) {
    // Single-shot: each timeout is one more Look, started again only while the port is blocked or
    // a reopen is still being retried.
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &PortFollower::Look);
    connect(events_, &PortEvents::changed, this, &PortFollower::Events);
    // The port's names are learnt and their folders watched straight away, so the first change to
    // the adapter is already seen.
    Relearn();
}

void PortFollower::Relearn() {
    follow_.Learn(port_.Port());
    for (const std::filesystem::path& folder : follow_.Folders()) events_->Watch(folder);
}

void PortFollower::Events(const std::vector<PortEvent>& events) {
    // Events about other devices are dropped here and leave pending_ and the reopen window
    // untouched.
    if (!follow_.Concerns(events)) return;
    pending_ = true;
    // Every event that concerns the port restarts the reopen window, so the 2000 ms count from the
    // latest one.
    since_.start();
    Look();
}

void PortFollower::Look() {
    if (!pending_) return;
    // While the port belongs to someone else nothing is decided, pending_ stays set, and Look is
    // asked again every kRetryMs until blocked_ returns false.
    if (blocked_()) {
        retry_.start();
        return;
    }
    if (port_.Connected()) follow_.Learn(port_.Port());
    const PortFollow::Decision decision = follow_.Decide(port_.Connected());
    switch (decision.step) {
        case PortFollow::Step::Stay:
            break;
        case PortFollow::Step::Close:
            // Not held: closing ends the poller's read at once, which is the point.
            port_.CloseVanished();
            changed_();
            break;
        case PortFollow::Step::Open:
            // The rename and the open run inside held_, which keeps the poller off the port while
            // its name changes.
            held_([this, &decision] {
                port_.SetPort(decision.port);
                (void)port_.Open();  // why not is the port's Absence(), shown by the live panel
            });
            if (port_.Connected()) {
                Relearn();
                changed_();
            } else if (since_.elapsed() < kReopenWindowMs) {
                retry_.start();
                return;
            }
            break;
    }
    // Reached after Stay, Close, a successful Open or an abandoned one. Only a blocked port or a
    // retried open leave pending_ set.
    pending_ = false;
}

}  // namespace kvx
