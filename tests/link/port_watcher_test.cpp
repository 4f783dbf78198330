// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_watcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kvx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PortWatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kvx-watch-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directory(root / "dev");
        ASSERT_GE(watcher.Descriptor(), 0);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Events until `expected` has been seen or a second has passed.
    bool Saw(const PortEvent& expected) {
        for (int i = 0; i < 10; ++i) {
            for (const PortEvent& e : watcher.Wait(100ms)) {
                seen.push_back(e);
                if (e == expected) return true;
            }
        }
        return false;
    }

    fs::path root;
    PortWatcher watcher;
    std::vector<PortEvent> seen;
};

TEST_F(PortWatcherTest, SeesAPortComeAndGo) {
    watcher.Watch(root / "dev");
    EXPECT_TRUE(watcher.Drain().empty());
    std::ofstream(root / "dev/ttyUSB0").close();
    EXPECT_TRUE(Saw({root / "dev/ttyUSB0", true}));
    fs::remove(root / "dev/ttyUSB0");
    EXPECT_TRUE(Saw({root / "dev/ttyUSB0", false}));
    // A link made where a simulator puts its port: replaced in one rename.
    fs::create_symlink("/dev/null", root / "dev/link.tmp");
    fs::rename(root / "dev/link.tmp", root / "dev/kvx");
    EXPECT_TRUE(Saw({root / "dev/kvx", true}));
}

// by-id does not exist before the first USB adapter: its creation is followed, and a name made
// in it before the watch took hold is still reported.
TEST_F(PortWatcherTest, FollowsAFolderThatAppearsLater) {
    const fs::path byId = root / "dev/serial/by-id";
    watcher.Watch(byId);
    fs::create_directories(byId);
    std::ofstream(byId / "usb-FTDI_A1-port0").close();
    EXPECT_TRUE(Saw({byId / "usb-FTDI_A1-port0", true}));
    fs::remove(byId / "usb-FTDI_A1-port0");
    EXPECT_TRUE(Saw({byId / "usb-FTDI_A1-port0", false}));
    // Removed with its last adapter and made again: followed again.
    fs::remove_all(root / "dev/serial");
    watcher.Wait(200ms);
    fs::create_directories(byId);
    std::ofstream(byId / "usb-FTDI_B2-port0").close();
    EXPECT_TRUE(Saw({byId / "usb-FTDI_B2-port0", true}));
}

}  // namespace
}  // namespace kvx
