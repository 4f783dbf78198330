// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port watcher in the window's event loop: its descriptor behind a socket notifier, the
// events it drains handed on as one signal.
#include <QObject>
#include <filesystem>
#include <vector>

#include "link/port_watcher.h"

class QSocketNotifier;

namespace kvx {

class PortEvents : public QObject {
    Q_OBJECT
  public:
    explicit PortEvents(QObject* parent = nullptr);
    void Watch(const std::filesystem::path& folder) { watcher_.Watch(folder); }

  signals:
    // What came and went since the last time; never empty.
    void changed(const std::vector<kvx::PortEvent>& events);

  private:
    PortWatcher watcher_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kvx
