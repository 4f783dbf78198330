// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of a test as an ordinary user: permissions mean nothing to root, which is who the
// tests often run as. Under root the piece runs in a child process that has become "nobody";
// otherwise it runs as it is.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kvx::test {

inline constexpr uid_t kNobody = 65534;

// Returns what body returned (0 to 255), or -1 when the child could not be run.
inline int AsOrdinaryUser(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(255);
        }
        ::_exit(body() & 0xFF);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace kvx::test
