// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/system_check.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "link/com_port.h"
#include "link/port_choices.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Named only in the advice of the ModemManager and latency checks; nothing here reads or writes
// it.
constexpr const char* kRulesFile = "/etc/udev/rules.d/99-kvx3180.rules";

// A device's folder in sysfs: the '/' of a device in a subfolder of /dev is written '!'.
fs::path SysFolder(const SystemRoots& roots, std::string tty) {
    // tty is taken as a copy, so the caller's name keeps its slashes.
    std::replace(tty.begin(), tty.end(), '/', '!');
    return fs::path(roots.sysClassTty) / tty;
}

// Reads the whole file, not one line; a file that cannot be opened yields an empty string, which
// the callers treat as nothing found.
std::string FileText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "ttyUSB0", "COM2", "/dev/serial/by-id/..." -> the device path under roots.dev.
fs::path NamedPath(const std::string& port, const SystemRoots& roots) {
    const fs::path device = ComPort::DevicePath(port);
    // A name holding a slash is kept whole as ComPort::DevicePath gives it, so a by-id path is not
    // cut to its last part; a bare name such as "ttyUSB0" is put under roots.dev.
    if (port.find('/') != std::string::npos) return device;
    return fs::path(roots.dev) / device.filename();
}

// What every device check shares: info holds the stat of path after links and is meaningful only
// while exists is true.
struct Device {
    fs::path named;   // as the user gave it
    fs::path path;    // after links
    std::string tty;  // its name under roots.dev: "ttyUSB0"
    struct stat info {};
    bool exists = false;
};

Device FindDevice(const std::string& port, const SystemRoots& roots) {
    Device d;
    d.named = NamedPath(port, roots);
    std::error_code error;
    // weakly_canonical resolves links as far as the path exists, so a by-id link ends at the
    // device itself; on an error the name as given is used.
    d.path = fs::weakly_canonical(d.named, error);
    if (error) d.path = d.named;
    d.exists = ::stat(d.path.c_str(), &d.info) == 0;
    const fs::path dev = fs::weakly_canonical(roots.dev, error);
    const fs::path relative = d.path.lexically_relative(dev);
    // tty is the path relative to the canonical roots.dev, for example "ttyUSB0" or a name with a
    // subfolder; a device outside roots.dev is empty or starts with "..", and falls back to its
    // file name.
    d.tty = relative.empty() || *relative.begin() == ".." ? d.path.filename().string()
                                                          : relative.string();
    return d;
}

// Fields are split on ':' as name, password, gid; the first line with this name and a non-empty
// gid wins, and nullopt covers no match as well as an unreadable file.
std::optional<gid_t> GroupId(const SystemRoots& roots, const std::string& name) {
    std::ifstream in(roots.groupFile);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string group, password, gid;
        std::getline(fields, group, ':');
        std::getline(fields, password, ':');
        std::getline(fields, gid, ':');
        if (group == name && !gid.empty()) return static_cast<gid_t>(std::stoul(gid));
    }
    return std::nullopt;
}

// The group's name and whether /etc/group lists the user in it.
struct GroupEntry {
    std::string name;
    bool listsUser = false;
};

// Lines are matched by the gid's decimal text and the members field is the rest of the line, split
// on commas; a gid with no line is named by its number and lists no one.
GroupEntry GroupOf(const SystemRoots& roots, gid_t gid, const std::string& user) {
    std::ifstream in(roots.groupFile);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, password, id, members;
        std::getline(fields, name, ':');
        std::getline(fields, password, ':');
        std::getline(fields, id, ':');
        std::getline(fields, members);
        if (id != std::to_string(gid)) continue;
        GroupEntry entry{name, false};
        std::istringstream list(members);
        for (std::string member; std::getline(list, member, ',');) {
            if (member == user) entry.listsUser = true;
        }
        return entry;
    }
    return {std::to_string(gid), false};
}

// Tests in this order: root passes at once; with a device, an owner with read and write, then read
// and write for others, else the device's group; without a device, the group dialout. Only then
// are the session's groups looked at, and a failure tells a user already listed in the group file,
// who needs a new login, from one not listed at all.
CheckResult Groups(const Device* device, const SystemRoots& roots, const UserIdentity& user) {
    CheckResult r{"groups", CheckState::Ok, {}, {}};
    if (user.uid == 0) {
        r.text = Tr("root may open every port");
        return r;
    }
    gid_t gid = 0;
    std::string what;
    if (device != nullptr) {
        // A device that does not exist has no mode or group to judge, so the verdict is Unknown
        // rather than a Problem.
        if (!device->exists) {
            r.state = CheckState::Unknown;
            r.text = Tr("no device to check the groups against");
            return r;
        }
        const mode_t mode = device->info.st_mode;
        // Both owner bits are needed; an owner lacking either falls through to the tests for
        // others and the group.
        if (device->info.st_uid == user.uid && (mode & S_IRUSR) && (mode & S_IWUSR)) {
            r.text = Tr("%1 belongs to %2", {device->named.string(), user.name});
            return r;
        }
        if ((mode & S_IROTH) && (mode & S_IWOTH)) {
            r.text = Tr("%1 is open to every user", {device->named.string()});
            return r;
        }
        // From here on the verdict rests only on membership of the device's group.
        gid = device->info.st_gid;
        what = Tr("the group of %1", {device->named.string()});
    } else {
        const std::optional<gid_t> dialout = GroupId(roots, "dialout");
        if (!dialout) {
            r.state = CheckState::Unknown;
            r.text = Tr("no group dialout on this system: check the group of the port's device");
            return r;
        }
        gid = *dialout;
        what = Tr("the group of serial adapters");
    }
    const GroupEntry group = GroupOf(roots, gid, user.name);
    // Membership is judged by the gids of this session (user.groups), not by the group file, which
    // only explains a failure below.
    if (std::find(user.groups.begin(), user.groups.end(), gid) != user.groups.end()) {
        r.text = Tr("%1 is in %2, %3", {user.name, group.name, what});
        return r;
    }
    r.state = CheckState::Problem;
    // Listed in the file yet absent from the session means the user was added after this session
    // began.
    if (group.listsUser) {
        r.text = Tr("%1 was added to %2 (%3) after logging in, so this session is not in it yet",
                    {user.name, group.name, what});
        r.fix = Tr("log out and in again (or run: newgrp %1)", {group.name});
    } else {
        r.text = Tr("%1 is not in %2, %3", {user.name, group.name, what});
        r.fix = Tr("sudo usermod -aG %1 %2\nthen log out and in again", {group.name, user.name});
    }
    return r;
}

// Every process we may look at: its number and the folder under /proc.
template <typename Visit>
int ForEachProcess(const SystemRoots& roots, Visit visit) {
    // Only entries whose names are all digits are visited, so entries such as "self" are skipped;
    // the count returned is how many visits returned false.
    int unreadable = 0;
    std::error_code error;
    for (fs::directory_iterator it(roots.proc, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!visit(static_cast<pid_t>(std::stol(name)), it->path())) ++unreadable;
    }
    return unreadable;
}

std::string Comm(const fs::path& process) {
    return FirstLine(process / "comm");
}

// Matches a process whose comm text equals program exactly; every process is visited, even after a
// match.
bool Running(const SystemRoots& roots, const std::string& program) {
    bool found = false;
    ForEachProcess(roots, [&](pid_t, const fs::path& process) {
        if (Comm(process) == program) found = true;
        return true;
    });
    return found;
}

struct UsbIds {
    std::string vendor;   // "0403", as sysfs writes it
    std::string product;  // "6001"
    bool Known() const { return !vendor.empty() && !product.empty(); }
};

// Empty ids when UsbDeviceFolder finds no USB device behind the tty; Known() is then false and the
// callers fall back to advice without ids.
UsbIds IdsOf(const Device& device, const SystemRoots& roots) {
    const fs::path usb = UsbDeviceFolder(roots.sysClassTty, device.tty);
    if (usb.empty()) return {};
    return {FirstLine(usb / "idVendor"), FirstLine(usb / "idProduct")};
}

// udev's PRODUCT value writes the ids in hexadecimal without leading zeros: "403/6001".
std::string ProductKey(const UsbIds& ids) {
    const auto trimmed = [](const std::string& hex) {
        const std::size_t first = hex.find_first_not_of('0');
        return first == std::string::npos ? std::string("0") : hex.substr(first);
    };
    // Example: vendor "0403" and product "6001" give "403/6001/", and an id of only zeros keeps a
    // single "0". The trailing slash keeps a longer product id that begins the same from matching
    // in Brltty.
    return trimmed(ids.vendor) + "/" + trimmed(ids.product) + "/";
}

// Without a running ModemManager there is nothing to check; with one but no existing device, the
// verdict is Unknown and asks for the port.
CheckResult ModemManager(const Device* device, const SystemRoots& roots) {
    CheckResult r{"ModemManager", CheckState::Ok, {}, {}};
    if (!Running(roots, "ModemManager")) {
        r.text = Tr("not running");
        return r;
    }
    if (device == nullptr || !device->exists) {
        r.state = CheckState::Unknown;
        r.text = Tr("running; name the port (--port) to see whether it leaves the adapter alone");
        return r;
    }
    // udev's record of the character device, named by its major and minor numbers, such as
    // "c188:0"; a missing record reads as empty and so counts as not ignored.
    const fs::path data =
        fs::path(roots.udevData) / ("c" + std::to_string(major(device->info.st_rdev)) + ":" +
                                    std::to_string(minor(device->info.st_rdev)));
    if (FileText(data).find("E:ID_MM_DEVICE_IGNORE=1") != std::string::npos) {
        r.text = Tr("running, told to leave %1 alone", {device->named.string()});
        return r;
    }
    r.state = CheckState::Problem;
    r.text = Tr("running, and may open %1 to look for a modem while the programmer uses it",
                {device->named.string()});
    // The rule offered names the adapter by its ids as sysfs writes them, leading zeros kept;
    // without ids only stopping the service is offered.
    const UsbIds ids = IdsOf(*device, roots);
    if (ids.Known()) {
        r.fix =
            Tr("add this line to %1:\n%2\n"
               "then: sudo udevadm control --reload && sudo udevadm trigger\n"
               "or stop it: sudo systemctl stop ModemManager",
               {kRulesFile, "ATTRS{idVendor}==\"" + ids.vendor + "\", ATTRS{idProduct}==\"" +
                                ids.product + "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""});
    } else {
        r.fix = Tr("stop it: sudo systemctl stop ModemManager");
    }
    return r;
}

// USB serial chips that brltty's rules are known to claim, as udev's PRODUCT writes them.
struct Chip {
    const char* product;
    const char* name;
};
// Written in the form ProductKey builds, trailing slash included, so both kinds of lookup use one
// match.
constexpr Chip kClaimedChips[] = {
    {"1a86/7523/", "CH340"}, {"10c4/ea60/", "CP210x"}, {"403/6001/", "FT232R"}};

CheckResult Brltty(const Device* device, const SystemRoots& roots) {
    CheckResult r{"brltty", CheckState::Ok, {}, {}};
    std::string rules;
    std::error_code error;
    // Gathers the text of every rules file whose name contains "brltty"; the error is cleared
    // after each folder, so a missing folder does not stop the search in the next one.
    for (const std::string& folder : roots.udevRules) {
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().filename().string().find("brltty") != std::string::npos) {
                rules += FileText(it->path());
            }
        }
        error.clear();
    }
    bool installed = !rules.empty();
    // Rules found count as installed even without the program; once one is found, || skips the
    // remaining exists calls.
    for (const std::string& folder : roots.programFolders) {
        installed = installed || fs::exists(fs::path(folder) / "brltty", error);
    }
    if (!installed) {
        r.text = Tr("not installed");
        return r;
    }
    // A product counts as claimed when the text ENV{PRODUCT}=="<product> occurs anywhere in the
    // gathered rules.
    const auto claims = [&](const std::string& product) {
        return rules.find("ENV{PRODUCT}==\"" + product) != std::string::npos;
    };
    std::string claimed;
    // With a device, only its own ids matter and unknown ids count as unclaimed; without one, the
    // claimed chips of the table are listed, for example "CH340, FT232R".
    if (device != nullptr && device->exists) {
        const UsbIds ids = IdsOf(*device, roots);
        if (!ids.Known() || !claims(ProductKey(ids))) {
            r.text = Tr("installed; its rules leave this adapter alone");
            return r;
        }
        claimed = Tr("this adapter (%1:%2)", {ids.vendor, ids.product});
    } else {
        for (const Chip& chip : kClaimedChips) {
            if (!claims(chip.product)) continue;
            claimed += (claimed.empty() ? "" : ", ") + std::string(chip.name);
        }
        if (claimed.empty()) {
            r.text = Tr("installed; its rules claim none of the common USB serial chips");
            return r;
        }
        claimed = Tr("USB serial chips (%1)", {claimed});
    }
    r.state = CheckState::Problem;
    r.text =
        Tr("installed, and its udev rules claim %1: it takes the port away as soon as the "
           "adapter is plugged in",
           {claimed});
    r.fix =
        Tr("if no braille display is used: sudo apt remove brltty\n"
           "else: sudo systemctl mask brltty-udev.service, then plug the adapter in again");
    return r;
}

// A missing path or one that is not a character device is a Problem with advice; otherwise the
// text lists the resolved path, the driver and, when one is found, the by-id link.
CheckResult DeviceCheck(const Device& device, const SystemRoots& roots) {
    CheckResult r{"device", CheckState::Ok, {}, {}};
    if (!device.exists) {
        r.state = CheckState::Problem;
        r.text = Tr("%1 does not exist", {device.named.string()});
        r.fix = Tr("plug the adapter in; kvx3180-cli ports lists the serial ports present");
        return r;
    }
    if (!S_ISCHR(device.info.st_mode)) {
        r.state = CheckState::Problem;
        r.text = Tr("%1 is not a serial device (not a character device)", {device.path.string()});
        r.fix = Tr("name the port itself: kvx3180-cli ports lists them");
        return r;
    }
    r.text = device.path.string();
    std::error_code error;
    // The driver is the last part of the sysfs driver link; the iterator below sets error afresh,
    // so a failed driver read does not stop the by-id search.
    const fs::path driver =
        fs::read_symlink(SysFolder(roots, device.tty) / "device" / "driver", error);
    r.text += ", " + Tr("driver %1", {error ? Tr("unknown") : driver.filename().string()});
    for (fs::directory_iterator it(roots.byId, error), end; !error && it != end;
         it.increment(error)) {
        // By device number: the library's equivalent() does not compare device files.
        struct stat link {};
        // ::stat follows each by-id link, and the first entry with the same device number is
        // reported.
        if (::stat(it->path().c_str(), &link) == 0 && S_ISCHR(link.st_mode) &&
            link.st_rdev == device.info.st_rdev) {
            r.text += ", " + Tr("by-id %1", {it->path().string()});
            break;
        }
    }
    return r;
}

// FTDI adapters hold short replies for their latency timer (16 ms unless set).
std::optional<CheckResult> Latency(const Device& device, const SystemRoots& roots) {
    // No readable latency_timer file gives no result, so the check is left out of the list
    // altogether.
    const fs::path file = SysFolder(roots, device.tty) / "device" / "latency_timer";
    const std::string value = FirstLine(file);
    if (value.empty()) return std::nullopt;
    CheckResult r{"latency", CheckState::Ok, Tr("latency timer %1 ms", {value}), {}};
    // Only 0 or 1 ms pass; with 16 ms, for example, each short reply can wait up to 16 ms before
    // it is passed on.
    if (value == "0" || value == "1") return r;
    r.state = CheckState::Problem;
    r.text += ": " + Tr("every short reply waits that long");
    r.fix =
        Tr("add this line to %1:\n%2\nthen plug the adapter in again; for now: echo 1 | sudo "
           "tee %3",
           {kRulesFile,
            "ACTION==\"add\", SUBSYSTEM==\"usb-serial\", DRIVER==\"ftdi_sio\", "
            "ATTR{latency_timer}=\"1\"",
            file.string()});
    return r;
}

CheckResult Busy(const Device& device, const SystemRoots& roots, const UserIdentity& user) {
    CheckResult r{"busy", CheckState::Ok, {}, {}};
    if (!device.exists) {
        r.state = CheckState::Unknown;
        r.text = Tr("no device to look for");
        return r;
    }
    std::string holders;
    // The visitor returns false only when a process's fd folder cannot be listed, so unreadable
    // counts the processes this user may not inspect; this process is skipped, so the check never
    // finds itself holding the port.
    const int unreadable = ForEachProcess(roots, [&](pid_t pid, const fs::path& process) {
        std::error_code error;
        fs::directory_iterator it(process / "fd", error);
        if (error) return false;
        if (pid == user.pid) return true;
        for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
            std::error_code same;
            // Compared with the path after links, since each fd entry links to the device itself;
            // each process is named once, on its first matching descriptor.
            if (fs::read_symlink(it->path(), same) == device.path) {
                holders += (holders.empty() ? "" : ", ") + std::to_string(pid) + " (" +
                           Comm(process) + ")";
                break;
            }
        }
        return true;
    });
    // Any holder found makes a Problem, even if other processes could not be seen.
    if (!holders.empty()) {
        r.state = CheckState::Problem;
        r.text = Tr("%1 is held by process %2", {device.named.string(), holders});
        r.fix = Tr("close that program (or: kill PID), then try again");
    } else if (unreadable > 0) {
        r.state = CheckState::Unknown;
        r.text =
            Tr("none of your programs holds it; other users' programs can be seen only by root");
    } else {
        r.text = Tr("no other program holds %1", {device.named.string()});
    }
    return r;
}

// Characters, not bytes, for the columns of the report.
std::size_t Width(std::string_view text) {
    // Bytes of the form 10xxxxxx only continue a UTF-8 character, so counting the others counts
    // characters; "FAIL" is 4, and a translated word with two-byte letters counts each letter
    // once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

// Collects what the checks compare against: uid, pid, a name, and the gids of this session.
UserIdentity CurrentUser() {
    UserIdentity user;
    user.uid = ::getuid();
    user.pid = ::getpid();
    if (const passwd* pw = ::getpwuid(user.uid)) user.name = pw->pw_name;
    // A uid with no passwd entry is named by its number.
    if (user.name.empty()) user.name = std::to_string(user.uid);
    // The first getgroups call only counts; the second fills the vector and shrinks it to what it
    // returned, or to none when it fails.
    const int count = ::getgroups(0, nullptr);
    user.groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) {
        user.groups.resize(
            static_cast<std::size_t>(std::max(::getgroups(count, user.groups.data()), 0)));
    }
    // The primary gid is added too, since getgroups need not include it; it may then appear twice,
    // which the membership search does not mind.
    user.groups.push_back(::getgid());
    return user;
}

std::vector<CheckResult> CheckSystem(const std::string& port, const SystemRoots& roots,
                                     const UserIdentity& user) {
    std::vector<CheckResult> results;
    std::optional<Device> device;
    // An empty port means no device: the device, latency and busy checks are left out, and the
    // groups, ModemManager and brltty checks run in their forms without a device.
    if (!port.empty()) device = FindDevice(port, roots);
    const Device* d = device ? &*device : nullptr;
    if (d != nullptr) results.push_back(DeviceCheck(*d, roots));
    results.push_back(Groups(d, roots, user));
    results.push_back(ModemManager(d, roots));
    results.push_back(Brltty(d, roots));
    if (d != nullptr) {
        if (d->exists) {
            if (std::optional<CheckResult> latency = Latency(*d, roots))
                results.push_back(*latency);
        }
        results.push_back(Busy(*d, roots, user));
    }
    return results;
}

// nullopt covers a missing device as well as one without a latency timer.
std::optional<CheckResult> CheckLatency(const std::string& port, const SystemRoots& roots) {
    const Device device = FindDevice(port, roots);
    if (!device.exists) return std::nullopt;
    return Latency(device, roots);
}

// The pointer points into results and is valid only while that vector is unchanged; nullptr when
// no check is a Problem.
const CheckResult* FirstProblem(const std::vector<CheckResult>& results) {
    const auto at = std::find_if(results.begin(), results.end(), [](const CheckResult& r) {
        return r.state == CheckState::Problem;
    });
    return at == results.end() ? nullptr : &*at;
}

std::string CheckReport(const std::vector<CheckResult>& results) {
    std::string report;
    for (const CheckResult& r : results) {
        // The verdict in a column as wide as the widest word; the check's name as it is.
        const std::string verdict = Tr(r.state == CheckState::Ok        ? "OK"
                                       : r.state == CheckState::Problem ? "FAIL"
                                                                        : "?");
        // Pads the verdict to six characters with at least one space: "OK" gets four, "FAIL" two,
        // and a translation six characters wide or wider just one.
        report += verdict + std::string(Width(verdict) < 6 ? 6 - Width(verdict) : 1, ' ');
        report += Tr(r.name) + ": " + r.text + "\n";
        // Lines after the first line of the fix are indented by the width of this prefix, so they
        // align under it.
        const std::string fixWord = "      " + Tr("fix:") + " ";
        std::istringstream fix(r.fix);
        bool first = true;
        // An empty fix gives getline nothing to read, so a check without advice adds no fix lines.
        for (std::string line; std::getline(fix, line); first = false) {
            report += (first ? fixWord : std::string(Width(fixWord), ' ')) + line + "\n";
        }
    }
    return report;
}

bool AnyProblem(const std::vector<CheckResult>& results) {
    return FirstProblem(results) != nullptr;
}

}  // namespace kvx
