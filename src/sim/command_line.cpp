// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "files/config_file.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

// A name as typed on the command line or at the console, and the number it stands for.
struct Named {
    const char* name;
    int value;
};

// Names for fault specs and for the log. CommandName returns the first entry whose value matches.
constexpr Named kCommands[] = {
    {"identify", CmdIdentify}, {"read", CmdRead},         {"write", CmdWrite},
    {"readext", CmdReadExt},   {"writeext", CmdWriteExt}, {"finish", CmdFinish},
    {"register", CmdRegister}, {"setclock", CmdSetClock}, {"readclock", CmdReadClock},
    {"analog", CmdAnalog},     {"touchkey", CmdTouchKey}, {"imei", kImeiLine},
};

// Fault kinds by name. Lookup gives the int, and ParseFaultSpec casts it back to SimFault.
constexpr Named kKinds[] = {
    {"noreply", static_cast<int>(SimFault::NoReply)},
    {"short", static_cast<int>(SimFault::ShortReply)},
    {"badchecksum", static_cast<int>(SimFault::BadChecksum)},
    {"wrongecho", static_cast<int>(SimFault::WrongEcho)},
    {"status", static_cast<int>(SimFault::WriteStatus)},
    {"delay", static_cast<int>(SimFault::Delay)},
};

std::string Lower(std::string text) {
    // The cast through unsigned char keeps tolower defined for bytes above 127, such as those of
    // UTF-8 text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Accepts the text only when all of it is one number in [low, high]. value is left untouched on
// failure.
bool ParseInt(const std::string& text, int low, int high, int& value, int base = 10) {
    int v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or '+', so " 5" and "+5" fail. "-1" parses but fails a low
    // of 0. Trailing text such as "12x" fails the ptr check.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, base);
    if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high) return false;
    value = v;
    return true;
}

bool Lookup(const Named* table, std::size_t size, const std::string& name, int& value) {
    for (std::size_t i = 0; i < size; ++i) {
        // Only the typed name is lower-cased, so the table's names must be lower case: "READ"
        // matches "read".
        if (Lower(name) == table[i].name) {
            value = table[i].value;
            return true;
        }
    }
    return false;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

const char* CommandName(int command) {
    for (const Named& n : kCommands)
        if (n.value == command) return n.name;
    // A command value with no name in the table.
    return "?";
}

bool ParseKey(const std::string& text, std::array<std::uint8_t, 8>& key) {
    // Exactly 16 hex digits, two per byte, with the first pair going into key[0]. Either letter
    // case works; a "0x" prefix or any separator fails.
    if (text.size() != 16) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        int byte = 0;
        if (!ParseInt(text.substr(2 * i, 2), 0, 255, byte, 16)) return false;
        key[i] = static_cast<std::uint8_t>(byte);
    }
    return true;
}

// The text after the first word and one blank, exactly: a version begins with a blank.
std::string Rest(const std::string& line) {
    const std::size_t space = line.find(' ');
    // No blank means no rest, so "imei" alone gives an empty text.
    return space == std::string::npos ? std::string() : line.substr(space + 1);
}

// Passed through Tr before it is shown, like every other reply text.
constexpr const char* kHelp =
    "state N                 state code of the identification reply (0-255)\n"
    "version TEXT            firmware version, 8 characters (keep the leading blank)\n"
    "level INPUT VALUE       analog level of input 0-7, 0-255\n"
    "wave INPUT LOW HIGH SECONDS  the level swings between LOW and HIGH\n"
    "key HEX16               present a touch-memory key once, e.g. key 0A1B2C3D4E5F6071\n"
    "clock YY MM DD HH MM    set the running clock\n"
    "imei TEXT               IMEI text, line ends CR LF\n"
    "imei-lfcr TEXT          IMEI text, line ends LF CR (wrong on purpose)\n"
    "fault CMD:KIND:COUNT[:PARAM]  misbehave on the next COUNT requests of CMD\n"
    "nofaults                forget every pending fault\n"
    "hangup                  hang up the line as an unplugged adapter would\n"
    "dump [FILE]             write memory to a configuration file\n"
    "load FILE               read a configuration file into memory\n"
    "log                     list the requests received so far\n"
    "quit                    end (writes the --dump file)";

}  // namespace

bool ParseFaultSpec(const std::string& text, SimFaultSpec& spec, std::string& error) {
    const std::vector<std::string> parts = Split(text, ':');
    // Three or four colon-separated parts, such as "read:short:2" or "0x10:delay:1:500".
    if (parts.size() < 3 || parts.size() > 4) {
        error = Tr("fault \"%1\": expected CMD:KIND:COUNT[:PARAM]", {text});
        return false;
    }
    SimFaultSpec s;
    std::string code = parts[0];
    // The prefix is stripped only from a longer text, so "0x" alone stays as it is and then fails
    // as hex.
    if (code.size() > 2 && (code.rfind("0x", 0) == 0 || code.rfind("0X", 0) == 0))
        code = code.substr(2);
    // Names are tried first, on the unstripped part. Only then is the text read as a hex byte, so
    // "10" means 16.
    if (!Lookup(kCommands, std::size(kCommands), parts[0], s.command) &&
        !ParseInt(code, 0, 255, s.command, 16)) {
        error = Tr("fault \"%1\": unknown command %2", {text, parts[0]});
        return false;
    }
    int kind = 0;
    if (!Lookup(kKinds, std::size(kKinds), parts[1], kind)) {
        error = Tr("fault \"%1\": unknown kind %2", {text, parts[1]});
        return false;
    }
    s.kind = static_cast<SimFault>(kind);
    if (!ParseInt(parts[2], 1, 1000000, s.count)) {
        error = Tr("fault \"%1\": count must be a number from 1", {text});
        return false;
    }
    // The parameter is optional. Without it, s.param keeps the default of SimFaultSpec.
    if (parts.size() == 4 && !ParseInt(parts[3], 0, 600000, s.param)) {
        error = Tr("fault \"%1\": parameter must be a number from 0", {text});
        return false;
    }
    // spec is written only on success, so a failed parse leaves the caller's value as it was.
    spec = s;
    return true;
}

bool ParseLevelWave(const std::string& text, SimLevelWave& wave, std::string& error) {
    const std::vector<std::string> parts = Split(text, ':');
    SimLevelWave w;
    // Exactly four parts, for example "3:0:255:10" for input 3 swinging between 0 and 255 with a
    // SECONDS value of 10.
    if (parts.size() != 4 || !ParseInt(parts[0], 0, 7, w.input) ||
        !ParseInt(parts[1], 0, 255, w.low) || !ParseInt(parts[2], 0, 255, w.high) ||
        !ParseInt(parts[3], 1, 86400, w.seconds)) {
        error =
            Tr("level wave \"%1\": expected INPUT:LOW:HIGH:SECONDS (input 0-7, levels 0-255, "
               "1-86400 s)",
               {text});
        return false;
    }
    wave = w;
    return true;
}

static void ApplyLevelWave(const SimLevelWave& w, Simulator& sim) {
    // The casts cut nothing, because ParseLevelWave has already limited both levels to 0..255.
    sim.SetLevelWave(w.input, static_cast<std::uint8_t>(w.low), static_cast<std::uint8_t>(w.high),
                     std::chrono::seconds(w.seconds));
}

bool ParseSimArguments(const std::vector<std::string>& args, SimSettings& settings,
                       std::string& error) {
    // Options are parsed into a local copy. settings is assigned only after every argument has
    // passed, so an error leaves the caller's settings untouched.
    SimSettings s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it. So "--load --pace"
        // loads a file named "--pace".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = Tr("%1 needs a value", {a});
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            s.help = true;
        } else if (a == "--pace") {
            s.options.pace = true;
        } else if (a == "--imei-lfcr") {
            s.imeiLfCr = true;
        } else if (a == "--link") {
            if (!value(s.options.symlink)) return false;
        } else if (a == "--load") {
            if (!value(s.load)) return false;
        } else if (a == "--dump") {
            if (!value(s.dump)) return false;
        } else if (a == "--version") {
            s.version = true;
        } else if (a == "--firmware") {
            if (!value(s.firmware)) return false;
            s.firmwareSet = true;
        } else if (a == "--imei") {
            if (!value(s.imei)) return false;
            s.imeiSet = true;
        } else if (a == "--state") {
            if (!value(v)) return false;
            if (!ParseInt(v, 0, 255, s.state)) {
                error = Tr("--state must be a number from 0 to 255");
                return false;
            }
        } else if (a == "--fault") {
            if (!value(v)) return false;
            SimFaultSpec spec;
            if (!ParseFaultSpec(v, spec, error)) return false;
            // --fault and --level-wave may repeat and their values accumulate. Every other value
            // option keeps the last value given.
            s.faults.push_back(spec);
        } else if (a == "--level-wave") {
            if (!value(v)) return false;
            SimLevelWave wave;
            if (!ParseLevelWave(v, wave, error)) return false;
            s.waves.push_back(wave);
        } else {
            // Any argument that is not listed, a positional one too, ends parsing with an error.
            error = Tr("unknown option %1", {a});
            return false;
        }
    }
    settings = s;
    return true;
}

void ApplySimSettings(const SimSettings& settings, Simulator& sim) {
    // A negative state is not applied, so the simulator keeps its own.
    if (settings.state >= 0) sim.SetState(static_cast<std::uint8_t>(settings.state));
    if (settings.firmwareSet) sim.SetVersion(settings.firmware);
    // --imei-lfcr alone keeps the simulator's current IMEI text and only switches its line ends to
    // LF CR.
    if (settings.imeiSet || settings.imeiLfCr) {
        const std::string imei = settings.imeiSet ? settings.imei : sim.Imei();
        sim.SetImei(imei, settings.imeiLfCr);
    }
    // Faults are injected in command-line order, and level waves are applied after them.
    for (const SimFaultSpec& f : settings.faults)
        sim.InjectFault(f.command, f.kind, f.count, f.param);
    for (const SimLevelWave& w : settings.waves) ApplyLevelWave(w, sim);
}

bool DumpSimMemory(const Simulator& sim, const std::string& path, std::string& text) {
    if (path.empty()) {
        // An empty path means no write is attempted. The text is set on every path through this
        // function.
        text = Tr("no dump file: give --dump FILE or \"dump FILE\"");
        return false;
    }
    if (!WriteConfigFile(path, sim.ReadImages()).ok()) {
        text = Tr("cannot write %1", {path});
        return false;
    }
    text = Tr("memory dumped to %1", {path});
    return true;
}

bool LoadSimMemory(Simulator& sim, const std::string& path, std::string& text) {
    // The file is read into a copy of the current images. The simulator takes the copy only when
    // the read succeeds, so a bad file leaves memory as it was.
    Images images = sim.ReadImages();
    const Problem problem = ReadConfigFile(path, images);
    if (!problem.ok()) {
        // Only a bad checksum gets its own message. Every other problem is reported as unreadable.
        text = Tr(problem.code == ProblemCode::BadChecksum
                      ? "cannot load %1: an image fails its checksum"
                      : "cannot load %1: cannot read it as a configuration file",
                  {path});
        return false;
    }
    sim.LoadImages(images);
    text = Tr("loaded %1", {path});
    return true;
}

SimCommandResult RunSimCommand(const std::string& rawLine, Simulator& sim,
                               const std::string& dumpPath, std::string& reply) {
    std::string line = rawLine;
    // A trailing CR from a CR LF terminal is dropped before splitting. Otherwise it would cling to
    // the last argument, and "state 5\r" would fail as a number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::vector<std::string> args;
    // Arguments are split on any whitespace. version and imei instead take the raw rest of the
    // line through Rest.
    for (std::string a; in >> a;) args.push_back(a);
    // The reply is cleared first, so a command that succeeds silently returns an empty reply.
    reply.clear();
    word = Lower(word);
    auto fail = [&](const std::string& text) {
        reply = text;
        return SimCommandResult::Error;
    };
    int a = 0, b = 0;
    // A blank line is accepted and does nothing.
    if (word.empty()) return SimCommandResult::Ok;
    if (word == "quit" || word == "exit") return SimCommandResult::Quit;
    if (word == "help" || word == "?") {
        reply = Tr(kHelp);
    } else if (word == "state") {
        if (args.size() != 1 || !ParseInt(args[0], 0, 255, a))
            return fail(Tr("usage: state N (0-255)"));
        sim.SetState(static_cast<std::uint8_t>(a));
    } else if (word == "version") {
        // Rest keeps every blank after the first one. A version that begins with a blank is
        // therefore typed with two blanks after the word.
        sim.SetVersion(Rest(line));
    } else if (word == "level") {
        if (args.size() != 2 || !ParseInt(args[0], 0, 7, a) || !ParseInt(args[1], 0, 255, b))
            return fail(Tr("usage: level INPUT VALUE (input 0-7, value 0-255)"));
        sim.SetLevel(a, static_cast<std::uint8_t>(b));
    } else if (word == "wave") {
        SimLevelWave wave;
        std::string error;
        if (args.size() != 4 ||
            !ParseLevelWave(args[0] + ":" + args[1] + ":" + args[2] + ":" + args[3], wave, error))
            return fail(
                Tr("usage: wave INPUT LOW HIGH SECONDS (input 0-7, levels 0-255, 1-86400 s)"));
        ApplyLevelWave(wave, sim);
    } else if (word == "key") {
        std::array<std::uint8_t, 8> key{};
        if (args.size() != 1 || !ParseKey(args[0], key))
            return fail(Tr("usage: key HEX16 (16 hex digits)"));
        sim.PresentKey(key);
    } else if (word == "clock") {
        // Raw values as a clock set may carry them; the clock copes with any.
        int v[5] = {};
        // All five values are checked only against 0..255, not against a calendar. They go to
        // SimClock in the typed order YY MM DD HH MM.
        if (args.size() != 5) return fail(Tr("usage: clock YY MM DD HH MM"));
        for (std::size_t i = 0; i < 5; ++i)
            if (!ParseInt(args[i], 0, 255, v[i])) return fail(Tr("usage: clock YY MM DD HH MM"));
        sim.SetClock(SimClock{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                              static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]),
                              static_cast<std::uint8_t>(v[4])});
    } else if (word == "imei" || word == "imei-lfcr") {
        // Uses the same raw rest of the line. The command word alone decides the line ends.
        sim.SetImei(Rest(line), word == "imei-lfcr");
    } else if (word == "fault") {
        SimFaultSpec spec;
        std::string error;
        // Accepts either one CMD:KIND:COUNT word or the same parts separated by blanks. "fault
        // read short 2" is joined into "read:short:2".
        const std::string text = args.size() == 1 ? args[0] : [&] {
            std::string joined;
            for (const std::string& p : args) joined += (joined.empty() ? "" : ":") + p;
            return joined;
        }();
        if (!ParseFaultSpec(text, spec, error)) return fail(error);
        sim.InjectFault(spec.command, spec.kind, spec.count, spec.param);
    } else if (word == "nofaults") {
        sim.ClearFaults();
    } else if (word == "hangup") {
        // A failed hang-up returns Error, not Quit, so the console goes on.
        if (!sim.HangUp()) return fail(Tr("hang-up failed"));
    } else if (word == "dump") {
        if (args.size() > 1) return fail(Tr("usage: dump [FILE]"));
        // Without a file name, the --dump path is used. DumpSimMemory writes the reply in both
        // outcomes.
        if (!DumpSimMemory(sim, args.empty() ? dumpPath : args[0], reply))
            return SimCommandResult::Error;
    } else if (word == "load") {
        if (args.size() != 1) return fail(Tr("usage: load FILE"));
        if (!LoadSimMemory(sim, args[0], reply)) return SimCommandResult::Error;
    } else if (word == "log") {
        // One copy of the log, so that the count below is that of the lines listed.
        const std::vector<SimRequest> requests = sim.Requests();
        std::ostringstream out;
        for (const SimRequest& r : requests) {
            char name[16];
            char address[16];
            // The name is padded to 9 columns and the address written as six upper-case hex
            // digits, so the listed lines align.
            std::snprintf(name, sizeof name, "%-9s", CommandName(r.command));
            std::snprintf(address, sizeof address, "%06X", static_cast<unsigned>(r.address));
            out << Tr("%1 address %2 n %3", {name, address, std::to_string(r.n)}) << '\n';
        }
        // The count is that of the copy listed above. The rejected count comes from a separate
        // call to the simulator.
        out << Tr("%1 requests, %2 rejected",
                  {std::to_string(requests.size()), std::to_string(sim.Rejected())});
        reply = out.str();
    } else {
        // The unknown word is shown lower-cased, as it was compared.
        return fail(Tr("unknown command \"%1\"; try help", {word}));
    }
    return SimCommandResult::Ok;
}

}  // namespace kvx
