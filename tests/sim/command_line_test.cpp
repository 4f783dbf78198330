// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../files/temp_folder.h"
#include "files/config_file.h"

namespace kvx {
namespace {

// A spec is command:kind:count with an optional fourth parameter that defaults to 0. The command
// may be a name, a decimal number such as 12 or a 0x hex number. Counts of zero or non-numbers are
// refused, as are a negative parameter, a fifth field, an unknown kind or name, and "1FF".
TEST(SimFaultSpec, ParsesNamesCodesAndParameters) {
    struct Case {
        const char* text;
        bool ok;
        SimFaultSpec want;
    };
    const Case cases[] = {
        {"identify:noreply:3", true, {CmdIdentify, SimFault::NoReply, 3, 0}},
        {"WriteExt:status:1:5", true, {CmdWriteExt, SimFault::WriteStatus, 1, 5}},
        {"12:status:2:7", true, {CmdWriteExt, SimFault::WriteStatus, 2, 7}},
        {"0x01:short:1:4", true, {CmdRead, SimFault::ShortReply, 1, 4}},
        {"imei:delay:1:250", true, {kImeiLine, SimFault::Delay, 1, 250}},
        {"readclock:badchecksum:1", true, {CmdReadClock, SimFault::BadChecksum, 1, 0}},
        {"touchkey:wrongecho:1:0", true, {CmdTouchKey, SimFault::WrongEcho, 1, 0}},
        {"identify:noreply", false, {}},
        {"identify:noreply:0", false, {}},
        {"identify:noreply:x", false, {}},
        {"identify:sometimes:1", false, {}},
        {"nosuch:noreply:1", false, {}},
        {"1FF:noreply:1", false, {}},
        {"identify:delay:1:-5", false, {}},
        {"identify:delay:1:5:6", false, {}},
    };
    for (const Case& c : cases) {
        SimFaultSpec got;
        std::string error;
        // On failure only a non-empty error text is required; the spec's contents are not
        // compared.
        EXPECT_EQ(ParseFaultSpec(c.text, got, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(got.command, c.want.command) << c.text;
        EXPECT_EQ(got.kind, c.want.kind) << c.text;
        EXPECT_EQ(got.count, c.want.count) << c.text;
        EXPECT_EQ(got.param, c.want.param) << c.text;
    }
}

// --pace and --imei-lfcr take no value. --level-wave is input:low:high:seconds. --fault may be
// repeated and is kept in order. --version was not given, so s.version stays false.
TEST(SimArguments, TakesEveryOption) {
    SimSettings s;
    std::string error;
    ASSERT_TRUE(ParseSimArguments(
        {"--link",       "/tmp/kvx",    "--load",  "a.cnt",          "--dump",   "b.cnt",
         "--pace",       "--state",     "3",       "--firmware",     " G.02.06", "--imei",
         "123",          "--imei-lfcr", "--fault", "read:short:2:1", "--fault",  "finish:noreply:1",
         "--level-wave", "2:40:200:30"},
        s, error))
        << error;
    EXPECT_EQ(s.options.symlink, "/tmp/kvx");
    EXPECT_TRUE(s.options.pace);
    EXPECT_EQ(s.load, "a.cnt");
    EXPECT_EQ(s.dump, "b.cnt");
    EXPECT_EQ(s.state, 3);
    EXPECT_EQ(s.firmware, " G.02.06");
    EXPECT_FALSE(s.version);
    EXPECT_EQ(s.imei, "123");
    EXPECT_TRUE(s.imeiLfCr);
    ASSERT_EQ(s.faults.size(), 2u);
    EXPECT_EQ(s.faults[1].command, CmdFinish);
    ASSERT_EQ(s.waves.size(), 1u);
    EXPECT_EQ(s.waves[0].input, 2);
    EXPECT_EQ(s.waves[0].high, 200);
    EXPECT_EQ(s.waves[0].seconds, 30);

    Simulator sim;
    ApplySimSettings(s, sim);
    EXPECT_EQ(sim.State(), 3);
    // Applying the settings pads the IMEI with blanks to twenty characters: "123" plus seventeen
    // blanks.
    EXPECT_EQ(sim.Imei(), "123                 ");
}

TEST(SimArguments, RefusesWhatItCannotUse) {
    // These are refused: missing values, state 256 beyond a byte, a non-numeric state, wave input
    // 8, a wave high of 256, zero seconds, a short wave field list, and an option without its
    // dashes.
    const std::vector<std::vector<std::string>> cases = {
        {"--state"},
        {"--state", "256"},
        {"--state", "x"},
        {"--fault", "read"},
        {"--frobnicate"},
        {"--link"},
        {"pace"},
        {"--firmware"},
        {"--level-wave", "8:0:10:5"},
        {"--level-wave", "1:0:256:5"},
        {"--level-wave", "1:0:10:0"},
        {"--level-wave", "1:0:10"},
    };
    for (const auto& args : cases) {
        SimSettings s;
        std::string error;
        EXPECT_FALSE(ParseSimArguments(args, s, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

class SimCommands : public ::testing::Test {
  protected:
    SimCommandResult Run(const std::string& line) { return RunSimCommand(line, sim_, "", reply_); }
    Simulator sim_;
    std::string reply_;
};

TEST_F(SimCommands, ChangeTheSimulatedController) {
    // Besides the colon form, a fault is also accepted as space-separated words; an empty line
    // succeeds and does nothing, and only "quit" returns Quit.
    EXPECT_EQ(Run("state 2"), SimCommandResult::Ok);
    EXPECT_EQ(sim_.State(), 2);
    EXPECT_EQ(Run("clock 26 12 6 18 5"), SimCommandResult::Ok);
    EXPECT_EQ(sim_.Clock(), (SimClock{26, 12, 6, 18, 5}));
    EXPECT_EQ(Run("imei 356938035643809"), SimCommandResult::Ok);
    EXPECT_EQ(sim_.Imei(), "356938035643809     ");
    EXPECT_EQ(Run("fault read:noreply:1"), SimCommandResult::Ok);
    EXPECT_EQ(Run("fault write status 1 5"), SimCommandResult::Ok);
    EXPECT_EQ(Run("nofaults"), SimCommandResult::Ok);
    EXPECT_EQ(Run("quit"), SimCommandResult::Quit);
    EXPECT_EQ(Run(""), SimCommandResult::Ok);
}

TEST_F(SimCommands, RefuseBadArgumentsWithAMessage) {
    const char* cases[] = {
        "state",       "state 300",          "level 8 10",
        "level 0 256", "key 0123",           "key 0123456789ABCDEG",
        "clock 1 2 3", "fault read:never:1", "load",
        "dump",        "frobnicate",         "level 1",
        "wave 1 0 10", "wave 9 0 10 5",
    };
    for (const char* line : cases) {
        EXPECT_EQ(Run(line), SimCommandResult::Error) << line;
        EXPECT_FALSE(reply_.empty()) << line;
    }
    // State 4 is the simulator's starting state, so this shows that "state" and "state 300" were
    // both refused without effect.
    EXPECT_EQ(sim_.State(), 4) << "a refused command changes nothing";
}

TEST_F(SimCommands, DumpAndLoadGoThroughTheConfigurationFile) {
    const test::TempFolder dir("kvx-sim-cmd");
    const std::string file = (dir / "dump.cnt").string();
    // One byte is set in each memory, through Poke and PokeExt, so the load can be seen to restore
    // both images.
    sim_.Poke(0x0005, 0x42);
    sim_.PokeExt(0x0200, 0x17);
    ASSERT_EQ(Run("dump " + file), SimCommandResult::Ok) << reply_;
    EXPECT_EQ(std::filesystem::file_size(file), kConfigFileSize);

    Simulator other;
    EXPECT_EQ(RunSimCommand("load " + file, other, "", reply_), SimCommandResult::Ok) << reply_;
    EXPECT_EQ(other.Peek(0x0005), 0x42);
    EXPECT_EQ(other.PeekExt(0x0200), 0x17);

    // A damaged file changes nothing.
    {
        // The stream closes at the end of this block, so the damaged byte at offset 40 is on disk
        // before the next load reads it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        f.put('\x99');
    }
    // Clearing the byte first means a load that wrongly succeeded would bring 0x42 back and fail
    // the last check.
    other.Poke(0x0005, 0x00);
    EXPECT_EQ(RunSimCommand("load " + file, other, "", reply_), SimCommandResult::Error);
    EXPECT_NE(reply_.find("checksum"), std::string::npos) << reply_;
    EXPECT_EQ(other.Peek(0x0005), 0x00);
}

}  // namespace
}  // namespace kvx
