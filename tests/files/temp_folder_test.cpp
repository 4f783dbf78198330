// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' temporary folders go away with everything in them, whatever a test did inside.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include "../cli/as_ordinary_user.h"

namespace kvx::test {
namespace {

namespace fs = std::filesystem;

TEST(TempFolderTest, RemovesItselfWithWhatTheTestLockedInside) {
    // As an ordinary user: root removes a locked folder's contents anyway.
    const int code = AsOrdinaryUser([] {
        fs::path kept;
        {
            const TempFolder folder("kvx-temp-test");
            if (folder.path().empty()) return 1;
            kept = folder.path();
            fs::create_directories(folder / "locked/deeper");
            WriteAll(folder / "locked/deeper/file", {1, 2, 3});
            fs::permissions(folder / "locked/deeper",
                            fs::perms::owner_read | fs::perms::owner_exec);
            fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        }
        return fs::exists(fs::symlink_status(kept)) ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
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
