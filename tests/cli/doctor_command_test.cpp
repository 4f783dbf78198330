// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/doctor_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kvx {
namespace {

// Holds the exit code and the two captured streams of one doctor run, so each expectation can
// check stdout and stderr on their own.
struct DoctorRun {
    int code;
    std::string out, err;
};

// Each call gets fresh string streams, so nothing printed by one run appears in the next one's
// captured text.
DoctorRun Doctor(const CliArgs& args) {
    std::ostringstream out, err;
    const int code = RunDoctorCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// Each list is malformed in a different way: --port with no value, an empty value, a bare
// positional word, and an extra option after a complete --port. Each must end with CliError and
// the usage on stderr, with nothing on stdout.
TEST(DoctorCommandTest, RefusesBadArgumentsWithItsUsage) {
    for (const CliArgs& args : {CliArgs{"--port"}, CliArgs{"--port="}, CliArgs{"ttyUSB0"},
                                CliArgs{"--port", "ttyUSB0", "--trace"}}) {
        const DoctorRun run = Doctor(args);
        EXPECT_EQ(run.code, CliError) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: kvx3180-cli doctor [--port P]\n"), std::string::npos)
            << run.err;
    }
}

// Whatever else this machine has, a port that is not there fails its device check: exit 1.
TEST(DoctorCommandTest, MissingPortFailsWithTheFix) {
    const DoctorRun run = Doctor({"--port=/nonexistent/ttyUSB9"});
    EXPECT_EQ(run.code, CliDifferent);
    EXPECT_NE(run.out.find("FAIL  device: /nonexistent/ttyUSB9 does not exist\n"
                           "      fix: plug the adapter in; kvx3180-cli ports lists the serial "
                           "ports present\n"),
              std::string::npos)
        << run.out;
    // Only the labels are checked, not their verdicts, which depend on the machine. They still
    // appear after the device check failed, so the report goes on past the first failure.
    EXPECT_NE(run.out.find("brltty: "), std::string::npos);
    EXPECT_NE(run.out.find("ModemManager: "), std::string::npos);
}

}  // namespace
}  // namespace kvx
