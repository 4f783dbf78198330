// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window follows its adapter: the port watcher's events go to PortFollow, whose decision is
// carried out on the window's port. Nothing is done while something else owns the port (a job,
// the port dialog): the look is made again once it is free. A port that came back but cannot be
// opened yet (udev still setting its group) is tried again for a short while.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "link/port_follow.h"

namespace kvx {

class ComPort;
class PortEvents;

class PortFollower : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRetryMs = 200;
    static constexpr int kReopenWindowMs = 2000;

    // Runs a change of the port's name and state with the poller held off the port.
    using Held = std::function<void(const std::function<void()>& change)>;

    // blocked: true while the port is someone else's; held: how a reopen is made (a closed port
    // may be renamed to its by-id name, which the poller reads); changed: after the follower
    // closed or opened the port (the window shows its state).
    PortFollower(ComPort& port, std::function<bool()> blocked, Held held,
                 std::function<void()> changed, QObject* parent = nullptr);

    // The port may have been renamed or opened (the port dialog): its names are learnt again and
    // watched.
    void Relearn();

  private:
    void Events(const std::vector<PortEvent>& events);
    void Look();

    ComPort& port_;
    std::function<bool()> blocked_;
    Held held_;
    std::function<void()> changed_;
    PortFollow follow_;
    PortEvents* events_ = nullptr;
    QTimer retry_;
    QElapsedTimer since_;  // since the last event about the port
    bool pending_ = false;
};

}  // namespace kvx
