// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace kvx::test {

namespace {

using Clock = std::chrono::steady_clock;

// Copies the test's environment, leaving out any entry whose name an extra entry sets, then
// appends the extras; with PATH=/a in the environment and extra {"PATH=/b"}, only PATH=/b remains,
// placed after the inherited entries.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || x.starts_with(name + "=");
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Each pointer points into a string's own buffer, so the strings must outlive the pointers and
// must not be changed meanwhile; the closing null is what execve-style calls need to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Exit status of an ended child as a shell gives it.
int CodeOf(int status) {
    // A child killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool RunsAsRoot() { return ::geteuid() == 0; }

std::string SignalChild(pid_t pid, int sig) {
    if (pid <= 0) return "refused to signal process id " + std::to_string(pid) + ": not a child";
    siginfo_t info{};
    // WNOWAIT: only looks, whoever reaps the child (the test, QProcess) still can.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0)
        return "refused to signal process " + std::to_string(pid) + ": not a child of this test (" +
               std::strerror(errno) + ")";
    // waitid with WNOHANG leaves the zeroed info untouched while the child still runs, so a
    // matching si_pid means it has exited but has not been reaped.
    if (info.si_pid == pid)
        return "refused to signal process " + std::to_string(pid) + ": it has already ended";
    if (::kill(pid, sig) != 0)
        return "signal to process " + std::to_string(pid) + " failed: " + std::strerror(errno);
    return {};
}

// Forks, drains both pipes until each closes or the bound passes, then polls for the exit under
// the same deadline; a late child is killed and reaped before returning.
ChildRun RunChild(const ChildOptions& options) {
    ChildRun run;
    if (options.argv.empty()) {
        run.failure = "no program to run";
        return run;
    }
    // Everything the child needs is made before fork: after it, the child only makes system calls.
    std::vector<std::string> argvStrings = options.argv;
    std::vector<std::string> envStrings = Environment(options.env);
    const std::vector<char*> argv = Pointers(argvStrings);
    const std::vector<char*> envp = Pointers(envStrings);
    // Not as root, the child keeps the test's own user even when an ordinary user was asked for.
    const bool becomeNobody = options.asOrdinaryUser && RunsAsRoot();
    int out[2], err[2];
    // O_CLOEXEC keeps every pipe end out of the exec'd program; only the copies that dup2 makes on
    // descriptors 1 and 2 survive, since dup2 does not carry the flag over.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.failure = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        run.failure = std::string("pipe: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // 126, 125 and 127 are turned back into failure texts after the child is reaped.
        if (devNull < 0 || ::dup2(devNull, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0)
            ::_exit(126);
        // Opened while still root: the user it becomes may not reach the build folder (a clone
        // in root's own home), yet may run the program itself.
        const int program = ::open(argv[0], O_RDONLY | O_CLOEXEC);
        if (program < 0) ::_exit(127);
        // Raw calls: the C library's setuid would try to reach threads this child does not have.
        if (becomeNobody &&
            (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setgid, kNobody) != 0 ||
             ::syscall(SYS_setuid, kNobody) != 0)) {
            ::_exit(125);
        }
        ::syscall(SYS_execveat, program, "", argv.data(), envp.data(), AT_EMPTY_PATH);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The write ends are already closed, so on a failed fork only the read ends remain to close.
    if (child < 0) {
        run.failure = std::string("fork: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }
    const auto deadline = Clock::now() + options.bound;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    // Counts pipes still open; a pipe leaves the loop on end of file or on a read error other than
    // EINTR.
    int open = 2;
    bool late = false;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        // A poll error other than an interruption ends the reading; the pipes still open are
        // closed just below.
        if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // revents also reports POLLHUP, where read returns 0 and the pipe is closed.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) ::close(p.fd);
    // Both pipes closed; the child may still be on its way out (or have passed them on).
    int status = 0;
    // Polling every 2 ms, rather than a blocking wait, lets the deadline also bound a child that
    // closed its pipes but keeps running.
    while (!late) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            run.code = CodeOf(status);
            break;
        }
        // 0 means still running; an error returns with code left at -1.
        if (done < 0) {
            run.failure = std::string("waitpid: ") + std::strerror(errno);
            return run;
        }
        if (Clock::now() >= deadline) {
            late = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (late) {
        // SignalChild checks once more that the child is ours and unreaped; the blocking waitpid
        // then reaps it, so no zombie remains.
        SignalChild(child, SIGKILL);
        ::waitpid(child, &status, 0);
        run.failure = options.argv[0] + " did not end within " +
                      std::to_string(options.bound.count()) + " ms and was killed";
        return run;
    }
    // A program that itself exits with one of these codes gets the same failure text.
    if (run.code == 125) run.failure = "could not become an ordinary user";
    if (run.code == 126) run.failure = "could not set up the child's standard streams";
    if (run.code == 127) run.failure = "could not run " + options.argv[0];
    return run;
}

// Empty when KVX_BIN_DIR is unset or the file is not in that folder.
std::string BuiltProgram(const std::string& name) {
    const char* bin = std::getenv("KVX_BIN_DIR");
    if (bin == nullptr) return {};
    const std::string path = std::string(bin) + "/" + name;
    return std::filesystem::exists(path) ? path : std::string();
}

bool IsRerunChild() {
    const char* child = std::getenv("KVX_TEST_CHILD");
    // Only the exact value "1" marks the child.
    return child != nullptr && std::string(child) == "1";
}

ChildRun RerunThisTestAsOrdinaryUser() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ChildOptions options;
    // /proc/self/exe names the running test binary; the filter limits the rerun to the test now
    // running.
    options.argv = {std::filesystem::read_symlink("/proc/self/exe").string(),
                    std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    options.asOrdinaryUser = true;
    options.env = {"KVX_TEST_CHILD=1"};
    return RunChild(options);
}

}  // namespace kvx::test
