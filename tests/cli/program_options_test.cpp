// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs answer to --help and --version, and how kvx3180-cli refuses a command
// line it cannot use, as a user at a shell sees it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace kvx {
namespace {

// status stays -1 when the program was not built or could not be run; otherwise it holds the
// child's exit code.
struct Ran {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Runs a program of the build with its arguments (split at blanks); status -1 when it was not
// built.
Ran RunProgram(const std::string& program, const std::string& arguments) {
    Ran ran;
    const std::string path = test::BuiltProgram(program);
    // An empty path means the build left this program out; the -1 status lets each test decide
    // whether to skip or fail.
    if (path.empty()) return ran;
    test::ChildOptions options;
    options.argv = {path};
    std::istringstream words(arguments);
    // Splitting with >> drops every blank, so an empty string adds no argument (the
    // missing-command case needs that) and no argument can contain a space.
    for (std::string word; words >> word;) options.argv.push_back(word);
    const test::ChildRun run = test::RunChild(options);
    // A non-empty failure means the child could not be run at all; it is reported as a test
    // failure, and status still stays -1.
    if (!run.failure.empty()) {
        ADD_FAILURE() << program << " " << arguments << ": " << run.failure;
        return ran;
    }
    ran.status = run.code;
    // Standard output comes first, then standard error, not interleaved, so a first line taken
    // from this text comes from standard error only when standard output is empty.
    ran.out = run.out + run.err;
    return ran;
}

TEST(ProgramOptionsTest, EveryProgramTellsItsVersion) {
    // Each name is copied into a std::string so that == and + below work on text rather than on
    // pointers.
    for (const std::string program : {"kvx3180-cli", "kvx3180-sim", "kvx3180-programmer"}) {
        const Ran ran = RunProgram(program, "--version");
        // Only the programmer may be absent; a missing cli or simulator leaves status -1 and fails
        // the checks below.
        if (ran.status < 0 && program == "kvx3180-programmer") continue;  // built without Qt
        EXPECT_EQ(ran.status, 0) << program;
        // The version macro is a string literal joined at compile time, so the output must be
        // exactly the name, one blank, the version and a newline.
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
            // Each text may appear anywhere in the output; order is not checked, only the leading
            // blanks written into the exit-status entries.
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
        // GTEST_SKIP leaves the whole test, so the remaining cases are skipped as well.
        if (ran.status < 0) GTEST_SKIP() << "kvx3180-cli not built";
        EXPECT_EQ(ran.status, 2) << c.arguments;
        // Without a newline, find gives npos and substr keeps the whole output.
        EXPECT_EQ(ran.out.substr(0, ran.out.find('\n')), c.first) << c.arguments;
        EXPECT_NE(ran.out.find("usage"), std::string::npos) << c.arguments;
    }
}

}  // namespace
}  // namespace kvx
