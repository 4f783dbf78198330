// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options and console commands of the kvx3180-sim executable, kept apart from main() so that
// they are tested like the rest of the simulator.
#include <string>
#include <vector>

#include "sim/simulator.h"

namespace kvx {

struct SimFaultSpec {
    int command = 0;
    SimFault kind = SimFault::NoReply;
    int count = 1;
    int param = 0;
};

struct SimLevelWave {
    int input = 0;
    int low = 0;
    int high = 0;
    int seconds = 1;
};

// INPUT:LOW:HIGH:SECONDS, input 0-7, levels 0-255, a period of 1 s to a day.
bool ParseLevelWave(const std::string& text, SimLevelWave& wave, std::string& error);

struct SimSettings {
    Simulator::Options options;
    std::string load;      // configuration file read into memory before the start
    std::string dump;      // configuration file written on exit and on request
    int state = -1;        // -1: the simulator's own
    std::string firmware;  // the firmware version the simulated controller reports
    bool firmwareSet = false;
    std::string imei;
    bool imeiSet = false;
    bool imeiLfCr = false;
    std::vector<SimFaultSpec> faults;
    std::vector<SimLevelWave> waves;
    bool help = false;
    bool version = false;  // --version: the program's own version
};

// CMD:KIND:COUNT[:PARAM]; CMD a name (identify, read, ..., imei) or a hex code, KIND one of
// noreply short badchecksum wrongecho status delay. False with error set when it does not parse.
bool ParseFaultSpec(const std::string& text, SimFaultSpec& spec, std::string& error);

bool ParseSimArguments(const std::vector<std::string>& args, SimSettings& settings,
                       std::string& error);
// Everything but the options that the constructor takes and the files.
void ApplySimSettings(const SimSettings& settings, Simulator& sim);

// Memory to and from a configuration file; the text says what happened.
bool DumpSimMemory(const Simulator& sim, const std::string& path, std::string& text);
bool LoadSimMemory(Simulator& sim, const std::string& path, std::string& text);

enum class SimCommandResult { Ok, Error, Quit };

// One console line: state N, version TEXT, level INPUT VALUE, key HEX16, clock YY MM DD HH MM,
// wave INPUT LOW HIGH SECONDS, imei TEXT, imei-lfcr TEXT, fault CMD:KIND:COUNT[:PARAM], nofaults,
// hangup, dump [FILE], load FILE, log, help, quit. dumpPath is the file "dump" writes when it names
// none. The text for the person at the console goes to reply.
SimCommandResult RunSimCommand(const std::string& line, Simulator& sim, const std::string& dumpPath,
                               std::string& reply);

}  // namespace kvx
