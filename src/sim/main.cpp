// SPDX-License-Identifier: GPL-3.0-or-later
// kvx3180-sim: a simulated controller on a pseudo-terminal, for trying the programmer without
// hardware. Prints the slave's path on the first line of standard output, then takes commands on
// standard input, one a line ("help" lists them).
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "kvx_version.h"
#include "model/language.h"
#include "model/text_catalogue.h"
#include "sim/command_line.h"
#include "sim/simulator.h"

namespace {

// Printed after every option error and before the help text, each time through Tr so it follows
// the language chosen first.
constexpr const char* kUsage =
    "usage: kvx3180-sim [--link PATH] [--load FILE.cnt] [--dump FILE.cnt] [--pace]\n"
    "                   [--state N] [--firmware TEXT] [--imei TEXT] [--imei-lfcr]\n"
    "                   [--fault CMD:KIND:COUNT[:PARAM]]... [--level-wave IN:LOW:HIGH:S]...\n"
    "       kvx3180-sim --help | --version\n";

constexpr const char* kHelp =
    "\nA simulated KVX3180 controller on a pseudo-terminal. Prints the terminal's path on the\n"
    "first line, then takes commands on standard input, one a line (\"help\" lists them).\n"
    "\nOptions:\n"
    "  --link PATH         keep a symbolic link to the terminal at PATH\n"
    "  --load FILE.cnt     start with the controller's memory from a configuration file\n"
    "  --dump FILE.cnt     write the memory to a configuration file on SIGUSR1, on the\n"
    "                      command \"dump\" and at the end (SIGINT, SIGTERM, \"quit\")\n"
    "  --pace              send replies at the line speed (about 2.08 ms a character)\n"
    "  --state N           the controller's state code, 0 to 255\n"
    "  --firmware TEXT     the firmware version it reports, 8 characters (\" G.04.06\")\n"
    "  --imei TEXT         the IMEI it reports\n"
    "  --imei-lfcr         end the IMEI line with LF CR instead of CR LF\n"
    "  --fault CMD:KIND:COUNT[:PARAM]\n"
    "                      spoil the next COUNT replies to CMD\n"
    "      CMD   identify read write readext writeext finish register setclock readclock\n"
    "            analog touchkey imei, or a command code in hex (21, 0x21)\n"
    "      KIND  noreply short badchecksum wrongecho status delay\n"
    "  --level-wave INPUT:LOW:HIGH:SECONDS\n"
    "                      the level of input 0-7 swings between LOW and HIGH (0-255)\n"
    "                      once every SECONDS, with a little noise\n"
    "  --lang ru|en        the language of what is printed (default: the system's)\n"
    "  --help, -h          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\nEnd of standard input does not end the run.\n"
    "\nExit status: 0 after a normal end, 1 when the final dump failed, 2 for bad options or\n"
    "a simulator that could not start.\n";

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is left out, so both the language option and the rest of the parsing see only the
    // options.
    std::vector<std::string> args(argv + 1, argv + argc);
    kvx::SimSettings settings;
    std::string text;
    // The language first: every text below is printed in it.
    kvx::SetTextLanguage(kvx::TakeLanguageOption(args, text));
    // A non-empty text after TakeLanguageOption reports a bad language option, so both kinds of
    // bad option end the same way: the message, the usage and status 2, as the help text promises.
    if (!text.empty() || !kvx::ParseSimArguments(args, settings, text)) {
        std::cerr << "kvx3180-sim: " << kvx::Tr(text) << '\n' << kvx::Tr(kUsage);
        return 2;
    }
    // Checked only after the whole command line has parsed, so "--help --bogus" still fails with
    // status 2 instead of printing the help.
    if (settings.help) {
        std::cout << kvx::Tr(kUsage) << kvx::Tr(kHelp);
        return 0;
    }
    if (settings.version) {
        std::cout << "kvx3180-sim " << KVX_VERSION << '\n';
        return 0;
    }

    // Signals are taken one at a time by the loop below, never in a handler; they are blocked
    // before the serving thread starts so that it inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
    // signalfd needs its signals blocked; otherwise SIGINT or SIGTERM would still run their
    // default action and end the process before the final dump.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A write to a closed standard output or pipe then fails with EPIPE instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // Started in the background of a shell, a read of the terminal fails instead of stopping us.
    signal(SIGTTIN, SIG_IGN);
    // The blocked signals become records read from this descriptor, so the loop below can wait on
    // signals and on standard input with one poll().
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::cerr << "kvx3180-sim: " << kvx::Tr("signalfd failed") << '\n';
        return 2;
    }

    // Memory is loaded before ApplySimSettings and Start, so the command-line settings are applied
    // on top of the file and the first request from the line already sees both.
    kvx::Simulator sim(settings.options);
    if (!settings.load.empty() && !kvx::LoadSimMemory(sim, settings.load, text)) {
        std::cerr << "kvx3180-sim: " << text << '\n';
        return 2;
    }
    kvx::ApplySimSettings(settings, sim);
    if (!sim.Start()) {
        std::cerr << "kvx3180-sim: " << sim.Error() << '\n';
        return 2;
    }
    // std::endl flushes, so a script that reads the path from a pipe gets it as soon as the line
    // is open.
    std::cout << sim.SlavePath() << std::endl;

    // Holds the start of a command until its newline arrives in a later read.
    std::string pending;
    bool console = true;
    bool quit = false;
    while (!quit) {
        // A descriptor of -1 is ignored by poll(), so after standard input ends only signals can
        // wake the loop.
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {console ? 0 : -1, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            // Only a complete siginfo record is acted on.
            if (read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo == SIGUSR1) {
                    kvx::DumpSimMemory(sim, settings.dump, text);
                    std::cerr << text << std::endl;
                } else {
                    // SIGINT, SIGTERM and SIGHUP all end the loop; the final dump after it still
                    // runs.
                    quit = true;
                }
            }
        }
        // POLLHUP and POLLERR are included so that a closed standard input is read once, returns 0
        // and switches the console off.
        if (!quit && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[512];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0) {
                // A script that closed its end, or a background run: go on until a signal.
                console = false;
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            // Stops at a quit even with more lines buffered: for "nofaults\nquit\nstate 3\n" the
            // first two run and "state 3" is never run.
            for (std::size_t end; !quit && (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                const auto result = kvx::RunSimCommand(line, sim, settings.dump, text);
                if (result == kvx::SimCommandResult::Quit) quit = true;
                // Replies to failed commands go to standard error, all others to standard output.
                if (!text.empty())
                    (result == kvx::SimCommandResult::Error ? std::cerr : std::cout)
                        << text << std::endl;
            }
        }
    }
    // The serving thread is stopped first, so no request changes memory while the final dump reads
    // it.
    sim.Stop();
    // Without --dump the end is always status 0; with it, status 1 tells that the final dump
    // failed.
    if (settings.dump.empty()) return 0;
    const bool dumped = kvx::DumpSimMemory(sim, settings.dump, text);
    std::cerr << text << std::endl;
    return dumped ? 0 : 1;
}
