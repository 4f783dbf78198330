// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What decides whether a serial port can work on this machine, checked one thing at a time, each
// with the exact fix: the user's groups, ModemManager, brltty, the device itself, another program
// holding it. Every place it looks is a root that tests replace with prepared folders; nothing
// here needs root, and what it cannot see without root it says so.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kvx {

struct SystemRoots {
    std::string dev = "/dev";
    std::string byId = "/dev/serial/by-id";
    std::string sysClassTty = "/sys/class/tty";
    std::string proc = "/proc";
    std::string udevData = "/run/udev/data";  // the udev database: properties of each device
    std::string groupFile = "/etc/group";
    // Where udev rules live, in udev's order.
    std::vector<std::string> udevRules = {"/etc/udev/rules.d", "/run/udev/rules.d",
                                          "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
    std::vector<std::string> programFolders = {"/usr/bin", "/usr/sbin", "/bin", "/sbin"};
};

// Who runs the check: the process's own user and groups, not what /etc/group says today (a user
// added to a group is in it only after logging in again).
struct UserIdentity {
    uid_t uid = 0;
    std::string name;
    std::vector<gid_t> groups;  // the primary group included
    pid_t pid = 0;              // our own process, never "another program"
};
UserIdentity CurrentUser();

enum class CheckState { Ok, Problem, Unknown };

struct CheckResult {
    std::string name;  // "groups", "ModemManager", "brltty", "device", "busy"
    CheckState state = CheckState::Ok;
    std::string text;  // what was found
    std::string fix;   // for a problem: what to do, as commands where there are any
};

// The checks for `port` (as ComPort takes a name: "ttyUSB0", a path, a by-id name), or for serial
// adapters in general when it is empty.
std::vector<CheckResult> CheckSystem(const std::string& port, const SystemRoots& roots,
                                     const UserIdentity& user);

// The latency check alone, for the trace: empty for a port whose adapter has no latency timer.
std::optional<CheckResult> CheckLatency(const std::string& port, const SystemRoots& roots);

// The first check that failed; null when none did.
const CheckResult* FirstProblem(const std::vector<CheckResult>& results);

// "OK   groups: ..." and, for a problem, "FAIL ..." with its fix indented below.
std::string CheckReport(const std::vector<CheckResult>& results);
bool AnyProblem(const std::vector<CheckResult>& results);

}  // namespace kvx
