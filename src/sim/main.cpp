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

#include "sim/command_line.h"
#include "sim/simulator.h"

namespace {

constexpr const char* kUsage =
    "usage: kvx3180-sim [--link PATH] [--load FILE.cnt] [--dump FILE.cnt] [--pace]\n"
    "                   [--state N] [--version TEXT] [--imei TEXT] [--imei-lfcr]\n"
    "                   [--fault CMD:KIND:COUNT[:PARAM]]...\n"
    "  CMD   identify read write readext writeext finish register setclock readclock analog\n"
    "        touchkey imei, or a command code in hex (21, 0x21)\n"
    "  KIND  noreply short badchecksum wrongecho status delay\n"
    "The --dump file is written on SIGUSR1, on the command \"dump\" and at the end (SIGINT,\n"
    "SIGTERM, \"quit\"). End of standard input does not end the run.\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    kvx::SimSettings settings;
    std::string text;
    if (!kvx::ParseSimArguments(args, settings, text)) {
        std::cerr << "kvx3180-sim: " << text << '\n' << kUsage;
        return 2;
    }
    if (settings.help) {
        std::cout << kUsage;
        return 0;
    }

    // Signals are taken one at a time by the loop below, never in a handler; they are blocked
    // before the serving thread starts so that it inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // Started in the background of a shell, a read of the terminal fails instead of stopping us.
    signal(SIGTTIN, SIG_IGN);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::cerr << "kvx3180-sim: signalfd failed\n";
        return 2;
    }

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
    std::cout << sim.SlavePath() << std::endl;

    std::string pending;
    bool console = true;
    bool quit = false;
    while (!quit) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {console ? 0 : -1, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo == SIGUSR1) {
                    kvx::DumpSimMemory(sim, settings.dump, text);
                    std::cerr << text << std::endl;
                } else {
                    quit = true;
                }
            }
        }
        if (!quit && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[512];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0) {
                // A script that closed its end, or a background run: go on until a signal.
                console = false;
                continue;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; !quit && (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                const auto result = kvx::RunSimCommand(line, sim, settings.dump, text);
                if (result == kvx::SimCommandResult::Quit) quit = true;
                if (!text.empty())
                    (result == kvx::SimCommandResult::Error ? std::cerr : std::cout)
                        << text << std::endl;
            }
        }
    }
    sim.Stop();
    if (settings.dump.empty()) return 0;
    const bool dumped = kvx::DumpSimMemory(sim, settings.dump, text);
    std::cerr << text << std::endl;
    return dumped ? 0 : 1;
}
