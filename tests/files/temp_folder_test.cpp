// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' temporary folders go away with everything in them, whatever a test did inside.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "child_process.h"

namespace kvx::test {
namespace {

namespace fs = std::filesystem;

// What the child does: a folder locked inside, then whether the folder outlived its owner.
int LockInsideAndReportWhatIsLeft() {
    fs::path kept;
    {
        const TempFolder folder("kvx-temp-test");
        if (folder.path().empty()) return 1;
        kept = folder.path();
        fs::create_directories(folder / "locked/deeper");
        WriteAll(folder / "locked/deeper/file", {1, 2, 3});
        fs::permissions(folder / "locked/deeper", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    }
    return fs::exists(fs::symlink_status(kept)) ? 2 : 0;
}

TEST(TempFolderTest, RemovesItselfWithWhatTheTestLockedInside) {
    // As an ordinary user, in a fresh run of this test: root removes a locked folder's contents
    // anyway.
    if (IsRerunChild()) std::_Exit(LockInsideAndReportWhatIsLeft());
    const ChildRun run = RerunThisTestAsOrdinaryUser();
    ASSERT_EQ(run.failure, "") << run.err;
    EXPECT_EQ(run.code, 0) << run.out << run.err;
}

TEST(TempFolderTest, NamesAreUniqueAndKeepTheirPrefix) {
    const TempFolder a("kvx-temp-test");
    const TempFolder b("kvx-temp-test");
    ASSERT_FALSE(a.path().empty());
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(a.path().filename().string().starts_with("kvx-temp-test-"));
    EXPECT_EQ(a.path().parent_path(), fs::temp_directory_path());
}

}  // namespace
}  // namespace kvx::test
