// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window does when serial devices come and go (the port watcher's events): the port it
// uses is closed as soon as its name vanishes, so the live panel says so at once rather than after
// its next time-out, and opened again when the same port comes back. A USB adapter is known by
// its by-id name, so that the same adapter is reopened whichever ttyUSB it comes back as, and
// another adapter plugged in meanwhile is left alone.
#include <filesystem>
#include <string>
#include <vector>

#include "link/port_choices.h"
#include "link/port_watcher.h"

namespace kvx {

class PortFollow {
  public:
    explicit PortFollow(std::string byIdFolder = PortRoots{}.byId);

    // The port in use, as the port object names it. Its device and by-id name are noted while it
    // is there; a name learnt again after it vanished keeps what was noted.
    void Learn(const std::string& port);
    const std::string& ByIdName() const { return byId_; }

    // The folders whose entries name the port: its own, its by-id name's, its device's.
    std::vector<std::filesystem::path> Folders() const;
    // Whether an event names the port, its by-id name or the device behind them.
    bool Concerns(const std::vector<PortEvent>& events) const;

    enum class Step { Stay, Close, Open };
    struct Decision {
        Step step = Step::Stay;
        std::string port;  // Open: the name to open, the by-id name when there is one
        bool operator==(const Decision&) const = default;
    };
    // What to do now, from what exists: an open port whose name is gone is closed; a closed one
    // whose name (by-id when known) is there again is opened.
    Decision Decide(bool connected) const;

  private:
    std::filesystem::path byIdFolder_;
    std::string port_;
    std::string byId_;
    std::filesystem::path device_;  // the device behind the port when last seen
};

}  // namespace kvx
