// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "files/config_file.h"
#include "temp_folder.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// 2026-12-13 04:30:12 local time.
std::chrono::system_clock::time_point At(int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 13;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

Images Sample(std::uint8_t seed) {
    Images images = FreshImages();
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        images.main[i] = static_cast<std::uint8_t>(seed + i);
        images.touch[i] = static_cast<std::uint8_t>(seed * i);
    }
    return images;
}

TEST(BackupsTest, NameHoldsDateTimeFirmwareAndImei) {
    const auto when = At(4, 30, 12);
    EXPECT_EQ(BackupFileName(when, " G.04.06", "353012345678901     "),
              "20261213-043012_G.04.06_353012345678901.cnt");
    EXPECT_EQ(BackupFileName(when, " G.04.06", ""), "20261213-043012_G.04.06.cnt");
    // Nothing from the controller may leave the folder or hide the name.
    EXPECT_EQ(BackupFileName(when, "../\x1B/x", "IMEI:35/30"), "20261213-043012_..x_3530.cnt");
    EXPECT_EQ(BackupFileName(when, "", ""), "20261213-043012.cnt");
}

TEST(BackupsTest, FolderFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(BackupFolder(), fs::path("/data/here/kvx3180/backups"));
    // Unset or relative: ~/.local/share.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(BackupFolder(), fs::path(std::getenv("HOME")) / ".local/share/kvx3180/backups");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(BackupFolder(), fs::path(std::getenv("HOME")) / ".local/share/kvx3180/backups");
    if (saved != nullptr) ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

TEST(BackupsTest, SavesAReadableFileAndListsNewestFirst) {
    TempFolder temp;
    const fs::path folder = temp / "data" / "backups";  // created when missing
    const auto first = SaveBackup(folder, Sample(1), " G.04.06", "353012345678901", At(4, 30, 12));
    ASSERT_TRUE(first.error.empty()) << first.error;
    const auto second = SaveBackup(folder, Sample(2), " G.02.06", "", At(5, 0, 0));
    const auto third = SaveBackup(folder, Sample(3), " G.04.06", "353012345678901", At(4, 30, 12));
    ASSERT_TRUE(third.error.empty());
    EXPECT_EQ(third.path.filename(), "20261213-043012_G.04.06_353012345678901_2.cnt")
        << "a name already taken is not overwritten";
    { std::ofstream(folder / "notes.cnt") << "not a backup"; }

    Images read = FreshImages();
    ASSERT_EQ(ReadConfigFile(first.path, read), ConfigFileOk);
    EXPECT_TRUE(CompareImages(read, Sample(1)));

    const auto list = ListBackups(folder);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, second.path);
    EXPECT_EQ(list[0].time, "2026-12-13 05:00:00");
    EXPECT_EQ(list[0].firmware, "G.02.06");
    EXPECT_EQ(list[0].imei, "");
    EXPECT_EQ(list[1].path, third.path);
    EXPECT_EQ(list[2].path, first.path);
    EXPECT_EQ(list[2].imei, "353012345678901");
    EXPECT_TRUE(fs::exists(folder / "notes.cnt"));
}

TEST(BackupsTest, KeepsTheNewestThousand) {
    TempFolder temp;
    const fs::path folder = temp / "backups";
    fs::create_directories(folder);
    // 1000 older backups (one a minute from midnight) and one file that is not a backup.
    for (int i = 0; i < 1000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "20261213-%02d%02d00_G.04.06.cnt", i / 60, i % 60);
        std::ofstream(folder / name) << "x";
    }
    { std::ofstream(folder / "mine.cnt") << "kept"; }
    const auto saved = SaveBackup(folder, Sample(4), " G.04.06", "", At(23, 0, 0));
    ASSERT_TRUE(saved.error.empty());
    const auto list = ListBackups(folder);
    EXPECT_EQ(list.size(), kBackupLimit);
    EXPECT_EQ(list.front().path, saved.path);
    EXPECT_FALSE(fs::exists(folder / "20261213-000000_G.04.06.cnt")) << "the oldest goes";
    EXPECT_TRUE(fs::exists(folder / "20261213-000100_G.04.06.cnt"));
    EXPECT_TRUE(fs::exists(folder / "mine.cnt"));
}

TEST(BackupsTest, AFolderThatCannotBeWrittenIsReportedNotThrown) {
    TempFolder temp;
    // A file where the folder should be stops root as well as anyone else.
    const fs::path blocked = temp / "blocked";
    { std::ofstream(blocked) << "a file"; }
    for (const fs::path& folder : {blocked, blocked / "backups"}) {
        const auto saved = SaveBackup(folder, Sample(5), " G.04.06", "", At(4, 0, 0));
        EXPECT_TRUE(saved.path.empty()) << folder;
        EXPECT_NE(saved.error.find(folder.string()), std::string::npos) << saved.error;
    }
    // A folder that exists but refuses the file (not root): the writer's failure is reported.
    if (::geteuid() != 0) {
        const fs::path ro = temp / "ro";
        fs::create_directories(ro);
        ::chmod(ro.c_str(), 0555);
        const auto saved = SaveBackup(ro, Sample(5), " G.04.06", "", At(4, 0, 0));
        EXPECT_FALSE(saved.error.empty());
        ::chmod(ro.c_str(), 0755);
        EXPECT_TRUE(ListBackups(ro).empty());
    }
}

}  // namespace
}  // namespace kvx
