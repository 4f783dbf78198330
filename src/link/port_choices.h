// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the port dialog offers: the serial devices present and the stable names udev gives USB
// adapters under /dev/serial/by-id, each with what the system knows about it.
#include <filesystem>
#include <string>
#include <vector>

#include "files/problem.h"

namespace kvx {

struct PortChoice {
    std::string name;    // as the port object takes it: "ttyUSB0", "/dev/serial/by-id/usb-..."
    std::string detail;  // the device behind a by-id name and the USB product; may be empty
    bool operator==(const PortChoice&) const = default;
};

// What the dialog offers, or why the devices could not be listed.
struct PortChoices {
    std::vector<PortChoice> choices;
    Problem problem;
};

// Where the lists come from; injectable for tests.
struct PortRoots {
    std::string sysClassTty = "/sys/class/tty";
    std::string dev = "/dev";
    std::string byId = "/dev/serial/by-id";
};

// The first line of a small file (sysfs, /proc), without its line end; empty when unreadable.
std::string FirstLine(const std::filesystem::path& file);

// The USB device above a tty in sysfs ("ttyUSB0", or "pts/3" for a device in a subfolder): the
// first folder up from its device that holds idVendor (or product), with the adapter's product,
// maker and ids. Empty for a port that is not on USB.
std::filesystem::path UsbDeviceFolder(const std::string& sysClassTty, std::string device);

// The devices of ComPort::EnumComPorts and the by-id names, sorted by PortNameBefore. A by-id
// name's detail is its device ("ttyUSB0"), then the USB description where sysfs has one; a
// device's detail is that description. A device list that cannot be read is the problem; a
// missing by-id folder just means no USB serial adapter.
PortChoices ListPortChoices(const PortRoots& roots = {});

// Whether two port names (as the port object takes them) lead to the same device, links followed.
bool SamePort(const std::string& a, const std::string& b);

// The name in the by-id folder that leads to the same device as `port`, which survives a replug
// into another USB socket; `port` itself when it is one, empty when the device has none.
std::string ByIdName(const std::string& port, const std::string& byId = PortRoots{}.byId);

// The choices for a list that names each port once: the by-id names, which stay with their
// adapter whatever order it was plugged in, come first, and a device that one of them leads to is
// left out. dev: where the devices' names are (PortRoots::dev).
std::vector<PortChoice> StableNamesFirst(const std::vector<PortChoice>& choices,
                                         const std::string& dev = "/dev");

}  // namespace kvx
