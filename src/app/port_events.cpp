// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_events.h"

#include <QSocketNotifier>

namespace kvx {

PortEvents::PortEvents(QObject* parent) : QObject(parent) {
    // Without inotify the window simply does not follow: nothing is watched.
    if (watcher_.Descriptor() < 0) return;
    notifier_ = new QSocketNotifier(watcher_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        const std::vector<PortEvent> events = watcher_.Drain();
        if (!events.empty()) emit changed(events);
    });
}

}  // namespace kvx
