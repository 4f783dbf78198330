// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs answer to --help and --version, and how kvx3180-cli refuses a command
// line it cannot use, as a user at a shell sees it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kvx {
namespace {

struct Ran {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Runs a program of the build with its arguments; empty program when it was not built.
Ran RunProgram(const std::string& program, const std::string& arguments) {
    const char* bin = std::getenv("KVX_BIN_DIR");
    const std::string path = std::string(bin != nullptr ? bin : "") + "/" + program;
    Ran ran;
    if (bin == nullptr || !std::filesystem::exists(path)) return ran;
    std::FILE* pipe = ::popen((path + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return ran;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        ran.out.append(buffer, n);
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(ProgramOptionsTest, EveryProgramTellsItsVersion) {
    for (const std::string program : {"kvx3180-cli", "kvx3180-sim", "kvx3180-programmer"}) {
        const Ran ran = RunProgram(program, "--version");
        if (ran.status < 0 && program == "kvx3180-programmer") continue;  // built without Qt
        EXPECT_EQ(ran.status, 0) << program;
        EXPECT_EQ(ran.out, program + " " KVX_PROJECT_VERSION "\n") << program;
    }
}

TEST(ProgramOptionsTest, HelpListsEveryOptionAndTheExitCodes) {
    const struct {
        std::string program;
        std::vector<std::string> listed;
    } cases[] = {
        {"kvx3180-cli",
         {"ports", "program FILE --port P", "read FILE --port P", "compare FILE --port P",
          "imei --port P", "defaults FILE", "show FILE", "diff A B", "--port P, --port=P",
          "--trace", "--help", "--version", "Exit status:", "  0  success", "  1  a difference",
          "  2  an error"}},
        {"kvx3180-sim",
         {"--link PATH", "--load FILE.cnt", "--dump FILE.cnt", "--pace", "--state N",
          "--firmware TEXT", "--imei TEXT", "--imei-lfcr", "--fault CMD:KIND:COUNT[:PARAM]",
          "--help", "--version", "Exit status:"}},
        {"kvx3180-programmer", {"--help", "--version"}},
    };
    for (const auto& c : cases) {
        const Ran ran = RunProgram(c.program, "--help");
        if (ran.status < 0 && c.program == "kvx3180-programmer") continue;
        EXPECT_EQ(ran.status, 0) << c.program;
        for (const std::string& text : c.listed) {
            EXPECT_NE(ran.out.find(text), std::string::npos) << c.program << ": " << text;
        }
    }
}

TEST(ProgramOptionsTest, CommandLineErrorsNameTheProblem) {
    const struct {
        std::string arguments;
        std::string first;  // the first line printed
    } cases[] = {
        {"", "kvx3180-cli: a command is missing"},
        {"frobnicate", "kvx3180-cli: unknown command 'frobnicate'"},
        {"imei --port", "kvx3180-cli imei: --port needs a value (a port name)"},
        {"program a.cnt", "kvx3180-cli program: the option --port P is missing (the serial port)"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunProgram("kvx3180-cli", c.arguments);
        if (ran.status < 0) GTEST_SKIP() << "kvx3180-cli not built";
        EXPECT_EQ(ran.status, 2) << c.arguments;
        EXPECT_EQ(ran.out.substr(0, ran.out.find('\n')), c.first) << c.arguments;
        EXPECT_NE(ran.out.find("usage"), std::string::npos) << c.arguments;
    }
}

}  // namespace
}  // namespace kvx
