// SPDX-License-Identifier: GPL-3.0-or-later
// find and --port auto among real pseudo-terminals: a simulated controller, a silent line and a
// line that answers every request with noise.
#include "cli/find_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/controller_commands.h"
#include "link/com_port.h"
#include "link/frame.h"
#include "link/port_candidates.h"
#include "sim/simulator.h"

namespace kvx {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A pseudo-terminal whose far side is played here: silent, or answering every request with noise
// that is no frame (a modem's echo, another device).
class FakeDevice {
  public:
    explicit FakeDevice(bool answers) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        char name[128];
        if (::ptsname_r(master_, name, sizeof name) != 0) return;
        path_ = name;
        // A slave that nobody holds open hangs the master up; keep one.
        slave_ = ::open(name, O_RDWR | O_NOCTTY);
        if (answers) player_ = std::thread([this] { Answer(); });
    }
    ~FakeDevice() {
        stop_ = true;
        if (player_.joinable()) player_.join();
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Path() const { return path_; }
    bool Ok() const { return !path_.empty() && slave_ >= 0; }

  private:
    void Answer() {
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[64];
            if (::read(master_, buf, sizeof buf) <= 0) continue;
            const std::string noise = "ERROR\r\nATZ OK ~~ 0x55AA garbage ###\r\n";
            if (::write(master_, noise.data(), noise.size()) < 0) return;
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread player_;
};

class FindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim_.Start()) << sim_.Error();
        ASSERT_TRUE(silent_.Ok());
        ASSERT_TRUE(noisy_.Ok());
    }
    void TearDown() override { ::unsetenv(kExtraPortsVariable); }

    int Find(std::vector<std::string> ports) {
        out_.str("");
        err_.str("");
        const auto start = Clock::now();
        const int code = RunFindCommand(ports, out_, err_);
        took_ = Clock::now() - start;
        return code;
    }
    // The probe's lines, one a port.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    Simulator sim_;
    FakeDevice silent_{false};
    FakeDevice noisy_{true};
    std::ostringstream out_;
    std::ostringstream err_;
    Clock::duration took_{};
};

TEST_F(FindTest, TellsTheControllerFromTheOtherPortsWithinTheTimeLimit) {
    Simulator busy;
    ASSERT_TRUE(busy.Start()) << busy.Error();
    ComPort busyHolder(busy.SlavePath());
    ASSERT_TRUE(busyHolder.Open().ok());

    const int code = Find({silent_.Path(), sim_.SlavePath(), noisy_.Path(), busy.SlavePath(),
                           "/dev/ttyKVX-not-there"});

    EXPECT_EQ(code, CliSuccess) << err_.str();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u) << out_.str();
    EXPECT_EQ(lines[0], silent_.Path() + ": silent");
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(sim_.SlavePath() + ": firmware G\\.04\\.06, IMEI 353012345678901, "
                                                "[0-9]+ ms")))
        << lines[1];
    EXPECT_EQ(lines[2], noisy_.Path() + ": not this device");
    EXPECT_EQ(lines[3], busy.SlavePath() + ": busy: used by another program");
    EXPECT_EQ(lines[4], "/dev/ttyKVX-not-there: no such device");
    // The silent and the noisy port were asked at the same time, not one after the other.
    EXPECT_LT(took_, 1500ms);
    // Only who is there was asked: the identification and the IMEI, nothing written.
    ASSERT_FALSE(sim_.Requests().empty());
    for (const SimRequest& r : sim_.Requests())
        EXPECT_TRUE(r.command == CmdIdentify || r.command == kImeiLine) << r.command;
    // The port is given back: the controller's port opens again at once.
    ComPort again(sim_.SlavePath());
    EXPECT_TRUE(again.Open().ok());
}

TEST_F(FindTest, SeveralControllersAreListedAndNoneIsANegativeResult) {
    Simulator other;
    other.SetVersion(" G.02.06");
    other.SetImei("111222333444555");
    ASSERT_TRUE(other.Start()) << other.Error();
    EXPECT_EQ(Find({sim_.SlavePath(), other.SlavePath()}), CliSuccess);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_NE(Lines()[1].find("firmware G.02.06, IMEI 111222333444555, "), std::string::npos)
        << Lines()[1];

    EXPECT_EQ(Find({silent_.Path(), noisy_.Path()}), CliDifferent);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Find({"--bogus"}), CliError);
    EXPECT_NE(err_.str().find("usage: kvx3180-cli find [PORT...]"), std::string::npos);
}

// --port auto takes the candidates: the ports present and KVX3180_PORTS.
TEST_F(FindTest, PortAutoUsesTheOneControllerAndStopsWithTheListOtherwise) {
    Simulator other;
    ASSERT_TRUE(other.Start()) << other.Error();
    other.SetImei("111222333444555");
    const auto imei = [this](const std::string& extra) {
        ::setenv(kExtraPortsVariable, extra.c_str(), 1);
        out_.str("");
        err_.str("");
        return RunImeiCommand({"--port", "auto"}, out_, err_);
    };

    EXPECT_EQ(imei(silent_.Path() + ":" + noisy_.Path()), CliError);
    EXPECT_NE(err_.str().find("kvx3180-cli imei: --port auto: no controller found"),
              std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("  " + noisy_.Path() + ": not this device"), std::string::npos);

    EXPECT_EQ(imei(silent_.Path() + ":" + sim_.SlavePath() + ":" + noisy_.Path()), CliSuccess)
        << err_.str();
    EXPECT_EQ(out_.str(), "353012345678901     \n");

    EXPECT_EQ(imei(sim_.SlavePath() + ":" + other.SlavePath()), CliError);
    EXPECT_NE(err_.str().find("several controllers found"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(sim_.SlavePath() + ": firmware"), std::string::npos);
    EXPECT_NE(err_.str().find(other.SlavePath() + ": firmware"), std::string::npos);
    EXPECT_TRUE(out_.str().empty());
}

TEST(PortCandidatesTest, ExtraPathsFollowTheDevicesOnceEach) {
    EXPECT_EQ(SplitPortPaths("/dev/pts/3::./port:"),
              (std::vector<std::string>{"/dev/pts/3", "./port"}));
    EXPECT_TRUE(SplitPortPaths("").empty());
    const PortList listed = WithExtraPorts({{"ttyS0", "ttyUSB0"}, {}}, "/tmp/kvx:ttyUSB0:/tmp/kvx");
    EXPECT_EQ(listed.names, (std::vector<std::string>{"ttyS0", "ttyUSB0", "/tmp/kvx"}));
    // A device list that could not be read stays the problem.
    const Problem unreadable{ProblemCode::PortError, 2, "Registry error"};
    EXPECT_EQ(WithExtraPorts({{}, unreadable}, "/tmp/kvx").problem, unreadable);
}

}  // namespace
}  // namespace kvx
