// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Children of the tests: started in a fresh process (fork, then only system calls until exec, so
// no lock another thread of the test held can hang the child), optionally as an ordinary user,
// always within a time bound; and signals that only ever reach a child of ours.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kvx::test {

inline constexpr uid_t kNobody = 65534;

// Root, to whom permissions mean nothing: the ordinary-user tests become "nobody" then.
bool RunsAsRoot();

struct ChildOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path
    bool asOrdinaryUser = false;    // under root the child becomes nobody before exec
    std::vector<std::string> env;   // NAME=VALUE added to (or replacing in) the test's own
    std::chrono::milliseconds bound{20000};
};

struct ChildRun {
    int code = -1;        // exit code, or 128 + the signal that ended it
    std::string out;      // standard output
    std::string err;      // standard error
    std::string failure;  // why it did not run or did not end within the bound; empty otherwise
};

ChildRun RunChild(const ChildOptions& options);

// Sends sig to pid only when pid is a live child of this process; otherwise sends nothing and
// says why. kill() takes 0 and -1 for the whole process group and every process there is.
std::string SignalChild(pid_t pid, int sig);

// A program of the build (KVX_BIN_DIR); empty when that folder is unknown or lacks it.
std::string BuiltProgram(const std::string& name);

// The test binary itself run again for one of its tests as an ordinary user, with
// KVX_TEST_CHILD=1 so that test's body knows it is the child. Its exit code is the body's.
ChildRun RerunThisTestAsOrdinaryUser();
bool IsRerunChild();

}  // namespace kvx::test
