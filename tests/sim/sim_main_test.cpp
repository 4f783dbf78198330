// SPDX-License-Identifier: GPL-3.0-or-later
// The kvx3180-sim executable as a script drives it: path on standard output, commands on
// standard input, memory in and out through configuration files, signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../files/temp_folder.h"
#include "child_process.h"
#include "files/config_file.h"
#include "link/frame.h"

// Passing environ to posix_spawn gives the simulator the test's own environment.
extern char** environ;

namespace kvx {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One run of the executable with pipes on its standard input and output.
class SimProcess {
  public:
    // Both pipes are close-on-exec, so the child keeps only the ends dup2 places on descriptors 0
    // and 1, and its standard error goes to /dev/null. If either pipe fails, the constructor
    // returns with pid_ still -1, so Started() reports false.
    explicit SimProcess(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        args.insert(args.begin(), KVX_SIM_EXE);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, KVX_SIM_EXE, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends. Otherwise the child would never see end of input
        // after CloseInput, and reads here would not see end of file when it exits.
        close(in[0]);
        close(out[1]);
        toSim_ = in[1];
        fromSim_ = out[0];
    }
    // A non-empty text from SignalChild means nothing was sent, so waitpid runs only for a run
    // that was still going and was just killed.
    ~SimProcess() {
        if (test::SignalChild(pid_, SIGKILL).empty()) waitpid(pid_, nullptr, 0);
        if (toSim_ >= 0) close(toSim_);
        if (fromSim_ >= 0) close(fromSim_);
    }

    // The next line of standard output, without its end; empty after the timeout.
    std::string ReadLine(std::chrono::milliseconds timeout = 3000ms) {
        // Output past the first newline stays in out_ for the next call, so lines are never lost
        // between calls.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::size_t end;
        while ((end = out_.find('\n')) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fromSim_, POLLIN, 0};
            // The remaining time is checked before poll because a negative poll timeout waits
            // forever. End of file or a read error also returns empty.
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char buffer[256];
            const ssize_t n = read(fromSim_, buffer, sizeof buffer);
            if (n <= 0) return {};
            out_.append(buffer, static_cast<std::size_t>(n));
        }
        std::string line = out_.substr(0, end);
        out_.erase(0, end + 1);
        return line;
    }

    void Command(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(toSim_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput() {
        // Closing the write end is what gives the simulator end of file on its standard input.
        close(toSim_);
        toSim_ = -1;
    }
    // Fails the test, and sends nothing, when the run has already ended.
    void Signal(int sig) { ASSERT_EQ(test::SignalChild(pid_, sig), ""); }

    // Exit status, or -1 when it has not ended within the timeout.
    int Wait(std::chrono::milliseconds timeout = 3000ms) {
        // waitpid is polled every 10 ms without blocking. A run killed by a signal reports 128
        // plus the signal, as shells do, and pid_ is cleared so the destructor sends nothing.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    bool Started() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    int toSim_ = -1;
    int fromSim_ = -1;
    std::string out_;
};

// The PC's end: raw line, one exchange at a time.
std::string Exchange(const std::string& path, const std::string& request, std::size_t length) {
    // The line is opened afresh for each exchange and put in raw mode, so the terminal layer
    // neither echoes nor rewrites the carriage return. Each read asks only for what is still
    // missing up to `length`. An empty result means nothing arrived within 1.5 s.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "open failed";
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    std::string reply;
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        const auto deadline = std::chrono::steady_clock::now() + 1500ms;
        while (reply.size() < length && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[600];
            const ssize_t n = read(fd, buffer, std::min(sizeof buffer, length - reply.size()));
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return reply;
}

class SimExecutable : public ::testing::Test {
  protected:
    // An empty path means the temporary folder could not be made.
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder"; }
    test::TempFolder folder_{"kvx-sim-exe"};
    const fs::path dir_ = folder_.path();
};

// The request addresses are low byte first: {0x01, 0x10, 0x00, 1} reads one byte at 0x0010, and
// {0x11, 0x69, 0x00, 2, 0x12, 0x34} writes two bytes at 0x69 and 0x6A. A read reply echoes the
// request and adds the data, so one byte gives 5 bytes, framed to 13 characters.
TEST_F(SimExecutable, ServesWhatItLoadedAndDumpsWhatWasWrittenOnTerm) {
    Images images = FreshImages();
    images.main[0x10] = 0xAB;
    images.touch[0x00] = 0xCD;
    const std::string load = (dir_ / "in.cnt").string();
    const std::string dump = (dir_ / "out.cnt").string();
    const std::string link = (dir_ / "port").string();
    ASSERT_TRUE(WriteConfigFile(load, images).ok());

    SimProcess sim({"--load", load, "--dump", dump, "--link", link, "--state", "3", "--firmware",
                    " G.02.06", "--fault", "analog:noreply:1"});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.ReadLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    EXPECT_EQ(fs::read_symlink(link).string(), path);

    // The link is tried here and the printed path below, so both names are shown to reach the same
    // line.
    EXPECT_EQ(Exchange(link, BuildFrame({0x21}), 23),
              BuildFrame({0x21, 3, ' ', 'G', '.', '0', '2', '.', '0', '6'}));
    EXPECT_EQ(Exchange(path, BuildFrame({0x01, 0x10, 0x00, 1}), 13),
              BuildFrame({0x01, 0x10, 0x00, 1, 0xAB}));
    EXPECT_EQ(Exchange(path, BuildFrame({0x02, 0x00, 0x02, 0x00, 1}), 15),
              BuildFrame({0x02, 0x00, 0x02, 0x00, 1, 0xCD}));
    // The fault spec given at start silences one 0x34 request, since its count is 1.
    EXPECT_EQ(Exchange(path, BuildFrame({0x34, 0}), 9), "");  // the injected fault
    EXPECT_EQ(Exchange(path, BuildFrame({0x11, 0x69, 0x00, 2, 0x12, 0x34}), 13).size(), 13u);

    // SIGTERM ends the run with status 0, after dumping memory to the --dump file and removing the
    // link.
    ASSERT_NO_FATAL_FAILURE(sim.Signal(SIGTERM));
    EXPECT_EQ(sim.Wait(), 0);
    Images dumped = FreshImages();
    ASSERT_TRUE(ReadConfigFile(dump, dumped).ok());
    EXPECT_EQ(dumped.main[0x10], 0xAB);
    EXPECT_EQ(dumped.main[0x69], 0x12);
    EXPECT_EQ(dumped.main[0x6A], 0x34);
    EXPECT_EQ(dumped.touch[0x00], 0xCD);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link goes with the simulator";
}

// Commands are read in order from standard input, so the dump's answer line proves the earlier
// commands were applied before any exchange.
TEST_F(SimExecutable, ConsoleCommandsReachTheLine) {
    const std::string dump = (dir_ / "cmd.cnt").string();
    SimProcess sim({});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.ReadLine();
    ASSERT_FALSE(path.empty());
    sim.Command("level 2 200");
    sim.Command("key 0A1B2C3D4E5F6071");
    sim.Command("clock 26 12 6 18 5");
    sim.Command("state 6");
    sim.Command("dump " + dump);
    ASSERT_EQ(sim.ReadLine(), "memory dumped to " + dump);  // all of the above were taken
    EXPECT_EQ(Exchange(path, BuildFrame({0x34, 2}), 9), BuildFrame({0x34, 2, 200}));
    EXPECT_EQ(Exchange(path, BuildFrame({0x35}), 23),
              BuildFrame({0x35, 1, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}));
    // The clock request 0x32 is answered with the 0x31 echo and the clock set by the command.
    EXPECT_EQ(Exchange(path, BuildFrame({0x32}), 15), BuildFrame({0x31, 26, 12, 6, 18, 5}));
    EXPECT_EQ(DecodeFrame(Exchange(path, BuildFrame({0x21}), 23)).at(1), 6);
    EXPECT_EQ(fs::file_size(dump), kConfigFileSize);
    sim.Command("quit");
    EXPECT_EQ(sim.Wait(), 0);
}

// The run must survive end of input. SIGUSR1 dumps memory and keeps the run going, so the file is
// awaited for up to a second, and SIGINT then ends the run with status 0.
TEST_F(SimExecutable, OutlivesItsConsoleAndDumpsOnUsr1) {
    const std::string dump = (dir_ / "usr1.cnt").string();
    SimProcess sim({"--dump", dump});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.ReadLine();
    sim.CloseInput();
    ASSERT_EQ(sim.Wait(300ms), -1) << "end of input must not end the run";
    EXPECT_EQ(Exchange(path, BuildFrame({0x21}), 23).size(), 23u);
    ASSERT_NO_FATAL_FAILURE(sim.Signal(SIGUSR1));
    for (int i = 0; i < 100 && !fs::exists(dump); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(fs::exists(dump));
    ASSERT_NO_FATAL_FAILURE(sim.Signal(SIGINT));
    EXPECT_EQ(sim.Wait(), 0);
}

// An unknown option, a bad fault spec, a file that is not a configuration and a missing file each
// end the run with status 2 before the path line is read.
TEST_F(SimExecutable, BadOptionsOrFilesEndWithStatusTwo) {
    const std::string garbage = (dir_ / "garbage.cnt").string();
    {
        std::FILE* f = std::fopen(garbage.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a configuration", f);
        std::fclose(f);
    }
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--fault", "read:never:1"},
        {"--load", garbage},
        {"--load", (dir_ / "missing.cnt").string()},
    };
    for (const auto& args : cases) {
        SimProcess sim(args);
        ASSERT_TRUE(sim.Started());
        EXPECT_EQ(sim.Wait(), 2) << args.back();
    }
}

}  // namespace
}  // namespace kvx
