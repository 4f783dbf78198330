// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_choices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "link/com_port.h"

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The adapter as it names itself: maker and product.
std::string UsbDescription(const PortRoots& roots, const std::string& device) {
    // No USB folder means the port is not on USB, so there is no description.
    const fs::path dir = UsbDeviceFolder(roots.sysClassTty, device);
    if (dir.empty()) return {};
    const std::string product = FirstLine(dir / "product");
    if (product.empty()) return {};
    const std::string maker = FirstLine(dir / "manufacturer");
    // The maker is put in front unless the product already starts with it: maker "FTDI" and
    // product "FT232R USB UART" give "FTDI FT232R USB UART".
    return maker.empty() || product.starts_with(maker) ? product : maker + " " + product;
}

std::string Joined(const std::string& a, const std::string& b) {
    // The separator goes in only when both parts are there; otherwise the one that is not empty is
    // returned.
    return a.empty() || b.empty() ? a + b : a + ", " + b;
}

// The device a name leads to; the path itself when it leads nowhere.
fs::path Resolved(const std::string& port) {
    const fs::path path = ComPort::DevicePath(port);
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    // canonical fails when the path or a link's target is missing. The absolute, normalized path
    // then stands in, so names of vanished devices still compare by spelling.
    return error ? fs::absolute(path, error).lexically_normal() : resolved;
}

}  // namespace

bool SamePort(const std::string& a, const std::string& b) {
    // Equal names short-circuit, without touching the file system.
    return a == b || Resolved(a) == Resolved(b);
}

std::string ByIdName(const std::string& port, const std::string& byId) {
    const fs::path folder = fs::path(byId).lexically_normal();
    // A port whose path lies directly in the by-id folder is returned as it is, decided lexically,
    // without checking that it exists.
    if (fs::path(ComPort::DevicePath(port)).lexically_normal().parent_path() == folder) return port;
    const fs::path device = Resolved(port);
    std::error_code error;
    // A device that is not there has no by-id name.
    if (!fs::exists(device, error)) return {};
    // Each entry is followed to its final device and compared. An error reading the folder ends
    // the search with no name.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (fs::canonical(it->path(), ignored) == device) return it->path().string();
    }
    return {};
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

fs::path UsbDeviceFolder(const std::string& sysClassTty, std::string device) {
    // sysfs writes the '/' of a device in a subfolder of /dev as '!'.
    std::replace(device.begin(), device.end(), '/', '!');
    std::error_code error;
    fs::path dir = fs::canonical(fs::path(sysClassTty) / device / "device", error);
    // The search goes at most six folders up from the tty's device folder and stops at the root,
    // where nothing relative remains. An error from exists also ends it.
    for (int up = 0; !error && up < 6 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
        if (fs::exists(dir / "idVendor", error) || fs::exists(dir / "product", error)) return dir;
    }
    return {};
}

PortChoices ListPortChoices(const PortRoots& roots) {
    PortList devices = ComPort::EnumComPorts(roots.sysClassTty, roots.dev);
    // When the devices cannot be listed, there are no choices, only the problem.
    if (!devices.problem.ok()) return {{}, std::move(devices.problem)};
    std::vector<PortChoice> choices;
    for (const std::string& name : devices.names) {
        choices.push_back({name, UsbDescription(roots, name)});
    }
    std::error_code error;
    // A missing by-id folder sets error before the first pass, so the loop adds nothing, and that
    // is not a problem.
    for (fs::directory_iterator it(roots.byId, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path target = fs::read_symlink(it->path(), error);
        // An entry that is not a readable link is skipped, and the error is cleared so the
        // iteration goes on.
        if (error) {
            error.clear();
            continue;
        }
        // The device as named under /dev ("ttyUSB0", "pts/3"), else its whole path: the link,
        // followed once.
        const fs::path whole =
            (target.is_absolute() ? target : it->path().parent_path() / target).lexically_normal();
        fs::path device = whole.lexically_relative(roots.dev);
        // A target outside dev (the relative path climbs out with "..") keeps its whole path as
        // its device name.
        if (device.empty() || *device.begin() == "..") device = whole;
        choices.push_back(
            {it->path().string(), Joined(device.string(), UsbDescription(roots, device.string()))});
    }
    // One order for both kinds of name, by PortNameBefore.
    std::sort(choices.begin(), choices.end(), [](const PortChoice& a, const PortChoice& b) {
        return PortNameBefore(a.name, b.name);
    });
    return {std::move(choices), {}};
}

std::vector<PortChoice> StableNamesFirst(const std::vector<PortChoice>& choices,
                                         const std::string& dev) {
    // The devices are named as under dev ("ttyUSB0"), the by-id names by their whole path, which
    // is a link; followed once, as the list found their devices.
    const auto stable = [](const PortChoice& c) {
        std::error_code error;
        // Stable means an absolute name that is itself a symbolic link, which is what a by-id
        // entry is.
        return c.name.starts_with('/') && fs::is_symlink(c.name, error);
    };
    const auto file = [&dev, &stable](const PortChoice& c) {
        // A plain name is resolved under dev; an absolute one is kept. Neither is followed.
        if (!stable(c))
            return (c.name.starts_with('/') ? fs::path(c.name) : fs::path(dev) / c.name)
                .lexically_normal();
        std::error_code error;
        const fs::path link(c.name);
        const fs::path target = fs::read_symlink(link, error);
        return (target.is_absolute() ? target : link.parent_path() / target).lexically_normal();
    };
    std::vector<PortChoice> first;
    std::vector<PortChoice> rest;
    for (const PortChoice& choice : choices) {
        if (stable(choice)) {
            first.push_back(choice);
        } else if (std::none_of(choices.begin(), choices.end(), [&](const PortChoice& other) {
                       return stable(other) && file(other) == file(choice);
                   })) {
            rest.push_back(choice);
        }
    }
    // Stable names come first and the remaining devices after, each group in its input order.
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

}  // namespace kvx
