// SPDX-License-Identifier: GPL-3.0-or-later
// What the window does when devices come and go, on a prepared folder: regular files stand in for
// the devices, links for the by-id names and for a simulator's port.
#include "link/port_follow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace kvx {
namespace {

namespace fs = std::filesystem;
using Step = PortFollow::Step;

class PortFollowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kvx-follow-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "dev");
        fs::create_directories(root / "by-id");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path Device(const std::string& name) {
        std::ofstream(root / "dev" / name).close();
        return root / "dev" / name;
    }
    fs::path ById(const std::string& name, const fs::path& target) {
        fs::remove(root / "by-id" / name);
        fs::create_symlink(target, root / "by-id" / name);
        return root / "by-id" / name;
    }
    PortFollow Follow() const { return PortFollow((root / "by-id").string()); }

    fs::path root;
};

// A ttyUSB port with a by-id name: it goes, another adapter takes its old name, then the same
// adapter comes back as the next ttyUSB.
TEST_F(PortFollowTest, AdapterIsKnownByItsByIdName) {
    const fs::path usb0 = Device("ttyUSB0");
    const fs::path byId = ById("usb-FTDI_A1-if00-port0", usb0);
    PortFollow follow = Follow();
    follow.Learn(usb0.string());
    EXPECT_EQ(follow.ByIdName(), byId.string());
    EXPECT_EQ(follow.Decide(true), PortFollow::Decision{});

    fs::remove(byId);
    fs::remove(usb0);
    follow.Learn(usb0.string());  // learnt again while gone: the by-id name is kept
    EXPECT_EQ(follow.Decide(true), (PortFollow::Decision{Step::Close, usb0.string()}));
    EXPECT_EQ(follow.Decide(false), PortFollow::Decision{});

    Device("ttyUSB0");  // another adapter, without our by-id name
    ById("usb-Prolific_B2-if00-port0", usb0);
    EXPECT_EQ(follow.Decide(false), PortFollow::Decision{});

    ById("usb-FTDI_A1-if00-port0", Device("ttyUSB1"));
    EXPECT_EQ(follow.Decide(false), (PortFollow::Decision{Step::Open, byId.string()}));
}

// A port without a by-id name (the simulator's link, a typed path) is followed by its own name;
// a link left pointing at a device that has gone counts as gone.
TEST_F(PortFollowTest, PortWithoutByIdNameIsFollowedByItsName) {
    const fs::path pts = Device("pts3");
    const fs::path link = root / "kvx-sim";
    fs::create_symlink(pts, link);
    PortFollow follow = Follow();
    follow.Learn(link.string());
    EXPECT_EQ(follow.ByIdName(), "");
    EXPECT_EQ(follow.Decide(true), PortFollow::Decision{});

    fs::remove(pts);  // the link dangles
    EXPECT_EQ(follow.Decide(true), (PortFollow::Decision{Step::Close, link.string()}));
    fs::remove(link);
    EXPECT_EQ(follow.Decide(false), PortFollow::Decision{});

    fs::create_symlink(Device("pts7"), link);  // a new simulator at the same link
    EXPECT_EQ(follow.Decide(false), (PortFollow::Decision{Step::Open, link.string()}));
}

TEST_F(PortFollowTest, EventsConcernThePortItsByIdNameAndItsDevice) {
    const fs::path usb0 = Device("ttyUSB0");
    const fs::path byId = ById("usb-FTDI_A1-if00-port0", usb0);
    const fs::path link = root / "kvx";
    fs::create_symlink(byId, link);
    PortFollow follow = Follow();
    follow.Learn(link.string());
    EXPECT_TRUE(follow.Concerns({{link, false}}));
    EXPECT_TRUE(follow.Concerns({{root / "dev/ttyUSB1", true}, {byId, true}}));
    EXPECT_TRUE(follow.Concerns({{root / "dev/../dev/ttyUSB0", false}}));
    EXPECT_FALSE(follow.Concerns({{root / "dev/ttyUSB1", false}, {root / "by-id/other", true}}));
    EXPECT_FALSE(follow.Concerns({}));

    const std::vector<fs::path> folders = follow.Folders();
    for (const fs::path& folder : {root / "by-id", root, root / "dev"}) {
        EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end()) << folder;
    }
    // A port that was never learnt concerns nothing and is never opened.
    EXPECT_FALSE(Follow().Concerns({{link, true}}));
    EXPECT_EQ(Follow().Decide(false), PortFollow::Decision{});
}

TEST_F(PortFollowTest, ByIdNameOfAPortAndSamePort) {
    const fs::path usb0 = Device("ttyUSB0");
    const fs::path usb1 = Device("ttyUSB1");
    const fs::path byId = ById("usb-FTDI_A1-if00-port0", usb0);
    const std::string folder = (root / "by-id").string();
    EXPECT_EQ(ByIdName(usb0.string(), folder), byId.string());
    EXPECT_EQ(ByIdName(byId.string(), folder), byId.string());
    EXPECT_EQ(ByIdName(usb1.string(), folder), "");
    EXPECT_EQ(ByIdName((root / "dev/ttyUSB9").string(), folder), "");
    EXPECT_TRUE(SamePort(usb0.string(), byId.string()));
    EXPECT_FALSE(SamePort(usb1.string(), byId.string()));
}

}  // namespace
}  // namespace kvx
