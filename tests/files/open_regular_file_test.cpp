// SPDX-License-Identifier: GPL-3.0-or-later
// Every way the files are opened takes a regular file only: the reader of configuration and
// settings files, the writer that replaces them, and the trace's appender. Anything else is
// refused at once, never opened (a FIFO would wait, a device might act), and named as such.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/private_folder.h"
#include "temp_folder.h"

namespace kvx {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

struct Opener {
    const char* name;
    std::function<Problem(const fs::path&)> open;
};

const Opener kOpeners[] = {
    {"ReadFileHead",
     [](const fs::path& path) {
         std::vector<std::uint8_t> bytes;
         return ReadFileHead(path, 16, bytes);
     }},
    {"ReplaceFileContents",
     [](const fs::path& path) {
         const std::uint8_t byte = 0x42;
         return ReplaceFileContents(path, &byte, 1);
     }},
    {"OpenPrivateFileForAppend",
     [](const fs::path& path) {
         Problem problem;
         const int fd = OpenPrivateFileForAppend(path, problem);
         if (fd >= 0) ::close(fd);
         return problem;
     }},
};

struct RefusalCase {
    const char* name;
    std::function<void(const fs::path&)> make;  // puts it at the path
    std::string reason;
};

class OpenRegularFileTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OpenRegularFileTest, RefusesWithoutWaitingAndSaysWhy) {
    const RefusalCase& c = GetParam();
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.name);
        TempFolder folder;
        const fs::path path = folder.path() / "target";
        c.make(path);
        auto opening = std::async(std::launch::async, [&] { return opener.open(path); });
        if (opening.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << "waits";
            // Lets the open go by opening the FIFO's other end.
            const int other = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            opening.wait();
            if (other >= 0) ::close(other);
            continue;
        }
        const Problem problem = opening.get();
        EXPECT_EQ(ProblemText(problem), path.string() + ": " + c.reason);
        // What stood there still does.
        std::error_code error;
        EXPECT_FALSE(fs::is_regular_file(path, error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRegularFileTest,
    ::testing::Values(
        RefusalCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                    "not a regular file"},
        RefusalCase{"Device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
                    "not a regular file"},
        RefusalCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenRegularFile, OpensARegularFileInBlockingMode) {
    TempFolder folder;
    const fs::path path = folder.path() / "plain";
    Problem problem;
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT, 0600, problem);
    ASSERT_GE(fd, 0) << ProblemText(problem);
    EXPECT_TRUE(problem.ok());
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
    // Without O_CREAT a missing file is the system's reason.
    const int missing = OpenRegularFile(folder.path() / "missing", O_RDONLY, 0, problem);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(ProblemText(problem), (folder.path() / "missing").string() + ": no such file");
}

}  // namespace
}  // namespace kvx
