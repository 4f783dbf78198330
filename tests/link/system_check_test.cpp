// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/system_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "link/frame_trace.h"
#include "link/latency_notice.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// A prepared machine: a real pseudo-terminal as the adapter's device (a character device anyone
// may make), and fake /proc, sysfs, udev folders and /etc/group around it.
class SystemCheckTest : public ::testing::Test {
  protected:
    // The checks are written in English; these tests read that English.
    SystemCheckTest() : before_(TextLanguage()) { SetTextLanguage(Language::English); }
    // Restores the language found at construction, so later tests see what they had before.
    ~SystemCheckTest() override { SetTextLanguage(before_); }
    const Language before_;

    void SetUp() override {
        // mkdtemp replaces the X's in place, so pattern then holds the name of the folder it made.
        char pattern[] = "/tmp/kvx-check-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        // posix_openpt, grantpt and unlockpt make a slave pseudo-terminal; ptsname gives its path,
        // such as /dev/pts/3, which stands in as the adapter's device.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        device = ::ptsname(master);
        struct stat info {};
        ASSERT_EQ(::stat(device.c_str(), &info), 0);
        // rdev later names the udev data file c<major>:<minor>; deviceGid becomes the tty group's
        // number in the fake group file.
        rdev = info.st_rdev;
        deviceGid = info.st_gid;
        // With 0660 only owner and group may open the device, so the groups check depends on
        // membership; one test widens it to 0666.
        ASSERT_EQ(::chmod(device.c_str(), 0660), 0);

        // Only dev points at the real system, because the device is a real pts; every other root
        // lives under the temporary folder.
        roots.dev = "/dev";
        roots.byId = (root / "by-id").string();
        roots.sysClassTty = (root / "sys/class/tty").string();
        roots.proc = (root / "proc").string();
        roots.udevData = (root / "udev").string();
        roots.groupFile = (root / "group").string();
        roots.udevRules = {(root / "rules").string()};
        roots.programFolders = {(root / "bin").string()};
        for (const char* d : {"by-id", "proc", "udev", "rules", "bin"}) {
            fs::create_directories(root / d);
        }
        // sysfs: the tty's device is a USB serial port below an FTDI adapter.
        std::string tty = device.substr(5);  // "pts/3"
        // substr(5) drops "/dev/", and the slash becomes "!" as sysfs names it: "pts/3" becomes
        // "pts!3".
        tty.replace(tty.find('/'), 1, "!");
        const fs::path usb = root / "sys/devices/usb1/1-1";
        fs::create_directories(usb / "1-1:1.0/port0/driver-target");
        Write(usb / "idVendor", "0403");
        Write(usb / "idProduct", "6001");
        fs::create_directories(root / "sys/class/tty" / tty);
        // The tty's device link leads to the port folder, two levels below the files idVendor and
        // idProduct; the driver link's target need not exist, since the device check reports only
        // its name, ftdi_sio.
        fs::create_directory_symlink(usb / "1-1:1.0/port0",
                                     root / "sys/class/tty" / tty / "device");
        fs::create_directory_symlink(root / "sys/bus/usb-serial/drivers/ftdi_sio",
                                     usb / "1-1:1.0/port0/driver");
        latency = usb / "1-1:1.0/port0/latency_timer";
        // The device's group is named tty here, whatever its number on this machine.
        Write(root / "group", "tty:x:" + std::to_string(deviceGid) +
                                  ":bob\ndialout:x:20:bob\nplugdev:x:46:alice\n");
        // alice's groups hold 1000 and 46 but not the device's group; 4242 is the number the busy
        // test gives to its own process.
        user = {1000, "alice", {1000, 46}, 4242};
    }
    void TearDown() override {
        if (master >= 0) ::close(master);
        // The error_code overload keeps a failing remove_all from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void Write(const fs::path& file, const std::string& text, bool append = false) {
        // trunc replaces the file's text; append adds to it, as the brltty test does with its
        // rules file.
        std::ofstream(file, append ? std::ios::app : std::ios::trunc) << text;
    }
    void Process(int pid, const std::string& comm, bool holdsDevice = false) {
        const fs::path p = root / "proc" / std::to_string(pid);
        fs::create_directories(p / "fd");
        Write(p / "comm", comm + "\n");
        // A process holds the device when one of its fd entries is a link to it.
        if (holdsDevice) fs::create_symlink(device, p / "fd/3");
    }
    // Runs every check and picks one by name; when none matches, it adds a failure and returns an
    // empty result so the test can go on.
    CheckResult Result(const std::string& name, const std::string& port) const {
        for (const CheckResult& r : CheckSystem(port, roots, user)) {
            if (r.name == name) return r;
        }
        ADD_FAILURE() << "no check " << name;
        return {};
    }

    fs::path root;
    int master = -1;
    std::string device;
    dev_t rdev = 0;
    gid_t deviceGid = 0;
    fs::path latency;
    SystemRoots roots;
    UserIdentity user;
};

TEST_F(SystemCheckTest, GroupsSayWhoIsMissingAndHowToJoin) {
    const std::string ttyGroup = "tty";
    struct Case {
        const char* what;
        UserIdentity user;
        bool withPort;
        CheckState state;
        std::string inText;
        std::string inFix;
    };
    const Case cases[] = {
        {"not in the device's group",
         {1000, "alice", {1000}, 1},
         true,
         CheckState::Problem,
         "alice is not in tty",
         "sudo usermod -aG tty alice\nthen log out and in again"},
        {"added, not logged in again",
         {1001, "bob", {1001}, 1},
         true,
         CheckState::Problem,
         "bob was added to tty",
         "log out and in again (or run: newgrp tty)"},
        {"in the group",
         {1000, "alice", {1000, deviceGid}, 1},
         true,
         CheckState::Ok,
         "alice is in tty",
         ""},
        {"root", {0, "root", {0}, 1}, true, CheckState::Ok, "root may open every port", ""},
        {"no port: dialout",
         {1000, "alice", {1000}, 1},
         false,
         CheckState::Problem,
         "alice is not in dialout",
         "sudo usermod -aG dialout alice"},
        {"no port: in dialout",
         {1000, "alice", {1000, 20}, 1},
         false,
         CheckState::Ok,
         "alice is in dialout",
         ""},
    };
    for (const Case& c : cases) {
        user = c.user;
        // alice lacks the device's gid, so she gets a usermod fix; bob is listed in the group file
        // but not in his current groups, so he only needs to log in again; uid 0 is always Ok;
        // without a port, dialout (20) is checked instead.
        const CheckResult r = Result("groups", c.withPort ? device : "");
        EXPECT_EQ(r.state, c.state) << c.what << ": " << r.text;
        EXPECT_NE(r.text.find(c.inText), std::string::npos) << c.what << ": " << r.text;
        EXPECT_NE(r.fix.find(c.inFix), std::string::npos) << c.what << ": " << r.fix;
    }
    // A port open to everyone needs no group.
    ASSERT_EQ(::chmod(device.c_str(), 0666), 0);
    user = {1000, "alice", {1000}, 1};
    EXPECT_EQ(Result("groups", device).state, CheckState::Ok);
}

TEST_F(SystemCheckTest, ModemManagerMustBeToldToLeaveTheAdapterAlone) {
    // With no process named ModemManager under the fake proc, the check says "not running".
    EXPECT_EQ(Result("ModemManager", device).text, "not running");
    Process(77, "ModemManager");
    CheckResult r = Result("ModemManager", device);
    EXPECT_EQ(r.state, CheckState::Problem);
    EXPECT_NE(r.fix.find("ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
                         "ENV{ID_MM_DEVICE_IGNORE}=\"1\""),
              std::string::npos)
        << r.fix;
    // The udev data file for the device, named c<major>:<minor>, carries ID_MM_DEVICE_IGNORE=1,
    // which turns the check to Ok.
    Write(root / "udev" / ("c" + std::to_string(major(rdev)) + ":" + std::to_string(minor(rdev))),
          "S:serial/by-id/x\nE:ID_MM_DEVICE_IGNORE=1\n");
    EXPECT_EQ(Result("ModemManager", device).state, CheckState::Ok);
    // Without a port there is no adapter to ask about.
    EXPECT_EQ(Result("ModemManager", "").state, CheckState::Unknown);
}

TEST_F(SystemCheckTest, BrlttyIsAProblemOnlyWhenItsRulesClaimTheChip) {
    EXPECT_EQ(Result("brltty", device).text, "not installed");
    // An empty file in a program folder is enough to count brltty as installed, and without rules
    // it is still Ok.
    Write(root / "bin/brltty", "");
    EXPECT_EQ(Result("brltty", device).state, CheckState::Ok);
    // The rule names another product, so this adapter stays Ok; without a port the general check
    // is a Problem whose text names CH340.
    Write(root / "rules/85-brltty.rules",
          "ENV{PRODUCT}==\"1a86/7523/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", GOTO=\"x\"\n");
    EXPECT_EQ(Result("brltty", device).state, CheckState::Ok);  // not this adapter
    const CheckResult general = Result("brltty", "");
    EXPECT_EQ(general.state, CheckState::Problem);
    EXPECT_NE(general.text.find("CH340"), std::string::npos) << general.text;
    // The appended rule writes 403 with no leading zero, yet it still matches idVendor 0403; the
    // text shows the adapter as 0403:6001.
    Write(root / "rules/85-brltty.rules", "ENV{PRODUCT}==\"403/6001/*\", GOTO=\"x\"\n", true);
    const CheckResult r = Result("brltty", device);
    EXPECT_EQ(r.state, CheckState::Problem);
    EXPECT_NE(r.text.find("0403:6001"), std::string::npos) << r.text;
    EXPECT_NE(r.fix.find("sudo apt remove brltty"), std::string::npos);
}

TEST_F(SystemCheckTest, DeviceDriverByIdAndLatencyTimer) {
    // The by-id link points at the device, and the device check's text then names the link's path.
    fs::create_symlink(device, root / "by-id/usb-FTDI_FT232R_A1-if00-port0");
    CheckResult r = Result("device", device);
    EXPECT_EQ(r.state, CheckState::Ok);
    EXPECT_EQ(r.text, device + ", driver ftdi_sio, by-id " +
                          (root / "by-id/usb-FTDI_FT232R_A1-if00-port0").string());
    // A latency timer of 16 is a Problem whose fix is a udev rule setting 1; a value of 1 is Ok.
    Write(latency, "16\n");
    r = Result("latency", device);
    EXPECT_EQ(r.state, CheckState::Problem);
    EXPECT_NE(r.fix.find("ATTR{latency_timer}=\"1\""), std::string::npos) << r.fix;
    Write(latency, "1\n");
    EXPECT_EQ(Result("latency", device).state, CheckState::Ok);

    // A path that does not exist, then a regular file, are each reported with their own text.
    r = Result("device", (root / "ttyUSB9").string());
    EXPECT_EQ(r.state, CheckState::Problem);
    EXPECT_NE(r.text.find("does not exist"), std::string::npos);
    r = Result("device", roots.groupFile);  // a file, not a device
    EXPECT_EQ(r.state, CheckState::Problem);
    EXPECT_NE(r.text.find("not a character device"), std::string::npos);
}

TEST_F(SystemCheckTest, BusyNamesTheProcessHoldingThePort) {
    // 4242 matches the user's fourth field, so its hold on the device does not count; bash holds
    // nothing.
    Process(4242, "kvx3180-cli", true);  // ourselves: never "another program"
    Process(500, "bash");
    EXPECT_EQ(Result("busy", device).state, CheckState::Ok);
    Process(600, "minicom", true);
    CheckResult r = Result("busy", device);
    EXPECT_EQ(r.state, CheckState::Problem);
    EXPECT_NE(r.text.find("600 (minicom)"), std::string::npos) << r.text;
    // Once the holder is gone, proc/700/fd is a file rather than a folder, so its descriptors
    // cannot be listed and the result is Unknown rather than Ok.
    fs::remove_all(root / "proc/600");
    // A process whose descriptors we may not see: not "free", but not seen either.
    fs::create_directories(root / "proc/700");
    Write(root / "proc/700/fd", "");
    EXPECT_EQ(Result("busy", device).state, CheckState::Unknown);
}

TEST_F(SystemCheckTest, ReportShowsEachCheckAndItsFix) {
    const std::vector<CheckResult> results = {
        {"groups", CheckState::Problem, "alice is not in dialout",
         "sudo usermod -aG dialout "
         "alice\nthen log out"},
        {"brltty", CheckState::Ok, "not installed", {}},
        {"busy", CheckState::Unknown, "other users' programs are not seen", {}}};
    // Each line starts with FAIL, OK or ? padded to six columns; the fix goes under it after "fix:
    // ", and its later lines line up with the fix's first word.
    EXPECT_EQ(CheckReport(results),
              "FAIL  groups: alice is not in dialout\n"
              "      fix: sudo usermod -aG dialout alice\n"
              "           then log out\n"
              "OK    brltty: not installed\n"
              "?     busy: other users' programs are not seen\n");
    // Only a Problem counts; Unknown does not.
    EXPECT_TRUE(AnyProblem(results));
    EXPECT_FALSE(AnyProblem({results[1], results[2]}));
}

// The trace's word on a slow adapter: once a port whatever how often it is asked, every line of
// it marked as a note, the udev line among them; nothing for an adapter already at 1 ms.
TEST_F(SystemCheckTest, LatencyNoticeIsSaidOnceAPortInTheTrace) {
    Write(latency, "16\n");
    LatencyNotice notice(roots);
    std::ostringstream out;
    FrameTrace trace;
    trace.OpenStream(out);
    // Three rounds on one port: the notice comes only in the first, while each round records a
    // frame.
    for (int i = 0; i < 3; ++i) {
        if (const std::string text = notice.Take(device); !text.empty()) trace.Note(text);
        trace.Record(true, "21DF");
    }
    std::istringstream lines(out.str());
    int notes = 0, frames = 0;
    bool udevLine = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" NOTE ") != std::string::npos) {
            ++notes;
            udevLine = udevLine || line.find("ATTR{latency_timer}=\"1\"") != std::string::npos;
        }
        if (line.find(" PC->KVX 21DF") != std::string::npos) ++frames;
    }
    EXPECT_GE(notes, 2) << out.str();  // what was found, then the fix
    EXPECT_TRUE(udevLine) << out.str();
    EXPECT_NE(out.str().find(device + ": latency timer 16 ms"), std::string::npos) << out.str();
    EXPECT_EQ(frames, 3);
    // Once said, the notice gives nothing more for that port.
    EXPECT_EQ(notice.Take(device), "");

    Write(latency, "1\n");
    // At 1 ms there is nothing to say, and a device that does not exist gives nothing either.
    EXPECT_EQ(LatencyNotice(roots).Take(device), "");
    EXPECT_EQ(LatencyNotice(roots).Take((root / "ttyUSB9").string()), "");
}

}  // namespace
}  // namespace kvx
