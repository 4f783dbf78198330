// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backups.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/config_file.h"
#include "temp_folder.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// 2026-12-13 04:30:12 local time.
std::chrono::system_clock::time_point At(int hour, int minute, int second) {
    // Builds a local time on a fixed day. tm_year counts from 1900 and tm_mon from zero, and
    // tm_isdst = -1 lets mktime decide on daylight saving, so the given hour is the wall-clock
    // hour that appears in backup names.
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

// Seconds after the epoch as the file's modification time.
void SetModified(const fs::path& path, std::time_t seconds) {
    // Sets access and modification time to the same second. AT_SYMLINK_NOFOLLOW changes a link
    // itself, not its target. The ASSERT ends only this helper.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    // Keeps the permission bits together with the setuid, setgid and sticky bits; a path that
    // cannot be stat'ed gives 0, which never equals 0600 or 0700.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Distinct contents per seed: main byte i is seed + i and touch byte i is seed * i, both modulo
// 256. For example, seed 2 and i = 3 give 5 and 6. Everything else stays as FreshImages leaves it.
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
    // The firmware's leading blank and the IMEI's trailing blanks are dropped; the parts are
    // date-time, firmware and IMEI, joined by underscores.
    EXPECT_EQ(BackupFileName(when, " G.04.06", "353012345678901     "),
              "20261213-043012_G.04.06_353012345678901.cnt");
    // Each part keeps its place when unknown, so that the list reads it back by position.
    EXPECT_EQ(BackupFileName(when, " G.04.06", ""), "20261213-043012_G.04.06_.cnt");
    // Nothing from the controller may leave the folder or hide the name.
    EXPECT_EQ(BackupFileName(when, "../\x1B/x_y", "IMEI:35/30"), "20261213-043012_..xy_3530.cnt");
    // With both parts empty, the two underscores still keep every part in its place.
    EXPECT_EQ(BackupFileName(when, "", ""), "20261213-043012__.cnt");
}

TEST(BackupsTest, FolderFollowsXdgDataHome) {
    // A copy is kept because setenv may invalidate the pointer getenv returned.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/here", 1);
    // An absolute XDG_DATA_HOME is used as given, with kvx3180/backups appended.
    EXPECT_EQ(BackupFolder(), fs::path("/data/here/kvx3180/backups"));
    // Unset or relative: ~/.local/share.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative value is ignored as if unset, and HOME/.local/share is used instead.
    EXPECT_EQ(BackupFolder(), fs::path(std::getenv("HOME")) / ".local/share/kvx3180/backups");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(BackupFolder(), fs::path(std::getenv("HOME")) / ".local/share/kvx3180/backups");
    // Neither gives an absolute path: no folder, never one relative to wherever the program runs.
    const std::string home = std::getenv("HOME");
    // With XDG_DATA_HOME unset, HOME unset, empty or relative leaves no folder at all. Saving then
    // writes nothing and names both variables in its problem.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        if (value == nullptr) {
            ::unsetenv("HOME");
        } else {
            ::setenv("HOME", value, 1);
        }
        EXPECT_EQ(BackupFolder(), fs::path()) << (value ? value : "unset");
        const auto saved = SaveBackupNow(FreshImages(), "", "");
        EXPECT_TRUE(saved.path.empty());
        EXPECT_NE(ProblemText(saved.problem).find("neither XDG_DATA_HOME nor HOME"),
                  std::string::npos)
            << ProblemText(saved.problem);
    }
    ::setenv("HOME", home.c_str(), 1);
    // HOME is restored first. XDG_DATA_HOME is set again only if it was set before the test;
    // otherwise it stays unset.
    if (saved != nullptr) ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

TEST(BackupsTest, SavesAReadableFileAndListsNewestFirst) {
    TempFolder temp;
    // Neither folder exists yet; SaveBackup creates both.
    const fs::path folder = temp / "data" / "backups";  // created when missing
    const auto first = SaveBackup(folder, Sample(1), " G.04.06", "353012345678901", At(4, 30, 12));
    ASSERT_TRUE(first.problem.ok()) << ProblemText(first.problem);
    const auto second = SaveBackup(folder, Sample(2), " G.02.06", "", At(5, 0, 0));
    // Same time, firmware and IMEI as the first backup, so the name is taken and "_2" is added.
    const auto third = SaveBackup(folder, Sample(3), " G.04.06", "353012345678901", At(4, 30, 12));
    ASSERT_TRUE(third.problem.ok());
    EXPECT_EQ(third.path.filename(), "20261213-043012_G.04.06_353012345678901_2.cnt")
        << "a name already taken is not overwritten";
    { std::ofstream(folder / "notes.cnt") << "not a backup"; }

    Images read = FreshImages();
    // A backup is an ordinary configuration file that ReadConfigFile reads back unchanged.
    ASSERT_TRUE(ReadConfigFile(first.path, read).ok());
    EXPECT_TRUE(CompareImages(read, Sample(1)));

    // The order is the order of writing, whatever the names say.
    SetModified(first.path, 100);
    SetModified(second.path, 200);
    SetModified(third.path, 300);
    const auto list = ListBackups(folder);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, third.path);
    EXPECT_EQ(list[1].path, second.path);
    // The time shown is read back from the name's date-time part, not from the file's modification
    // time.
    EXPECT_EQ(list[1].time, "2026-12-13 05:00:00");
    EXPECT_EQ(list[1].firmware, "G.02.06");
    // An empty IMEI in a well-formed name still counts as known.
    EXPECT_EQ(list[1].imei, "");
    EXPECT_TRUE(list[1].known);
    EXPECT_EQ(list[2].path, first.path);
    EXPECT_EQ(list[2].imei, "353012345678901");
    EXPECT_TRUE(fs::exists(folder / "notes.cnt"));
}

// A full folder plus one new backup: exactly one old backup is removed, and files that are not
// backups are neither counted nor removed.
TEST(BackupsTest, KeepsTheNewestThousand) {
    TempFolder temp;
    const fs::path folder = temp / "backups";
    fs::create_directories(folder);
    // 1000 older backups (one a minute from midnight) and one file that is not a backup.
    for (int i = 0; i < 1000; ++i) {
        char name[64];
        // Names count up one minute at a time, hour i / 60 and minute i % 60; e.g. i = 61 gives
        // 010100 and the last, i = 999, gives 163900.
        std::snprintf(name, sizeof name, "20261213-%02d%02d00_G.04.06.cnt", i / 60, i % 60);
        std::ofstream(folder / name) << "x";
    }
    { std::ofstream(folder / "mine.cnt") << "kept"; }
    // 23:00 is later than every name written above.
    const auto saved = SaveBackup(folder, Sample(4), " G.04.06", "", At(23, 0, 0));
    ASSERT_TRUE(saved.problem.ok());
    const auto list = ListBackups(folder);
    EXPECT_EQ(list.size(), kBackupLimit);
    EXPECT_EQ(list.front().path, saved.path);
    // 000000 is the earliest name; the next one, 000100, must stay.
    EXPECT_FALSE(fs::exists(folder / "20261213-000000_G.04.06.cnt")) << "the oldest goes";
    EXPECT_TRUE(fs::exists(folder / "20261213-000100_G.04.06.cnt"));
    EXPECT_TRUE(fs::exists(folder / "mine.cnt"));
}

// Every way the save fails must come back as a problem with an empty path, never as an exception.
TEST(BackupsTest, AFolderThatCannotBeWrittenIsReportedNotThrown) {
    TempFolder temp;
    // A file where the folder should be stops root as well as anyone else.
    const fs::path blocked = temp / "blocked";
    { std::ofstream(blocked) << "a file"; }
    // The file is tried both as the folder and as the parent of the folder; either way the problem
    // text names the folder given.
    for (const fs::path& folder : {blocked, blocked / "backups"}) {
        const auto saved = SaveBackup(folder, Sample(5), " G.04.06", "", At(4, 0, 0));
        EXPECT_TRUE(saved.path.empty()) << folder;
        EXPECT_NE(ProblemText(saved.problem).find(folder.string()), std::string::npos)
            << ProblemText(saved.problem);
    }
    // A folder that exists but refuses the file (not root): the writer's failure is reported.
    if (::geteuid() != 0) {
        const fs::path ro = temp / "ro";
        fs::create_directories(ro);
        ::chmod(ro.c_str(), 0555);
        const auto saved = SaveBackup(ro, Sample(5), " G.04.06", "", At(4, 0, 0));
        EXPECT_FALSE(saved.problem.ok());
        ::chmod(ro.c_str(), 0755);
        EXPECT_TRUE(ListBackups(ro).empty());
    }
}

// This checks that a backup just written is never the one pruned, whatever the other files' times.
TEST(BackupsTest, AClockSetBackNeverPrunesTheBackupJustWritten) {
    TempFolder temp;
    const fs::path folder = temp / "backups";
    fs::create_directories(folder);
    // 1000 backups written while the clock ran ahead: later names and modification times than
    // the backup about to be written. Their names order them opposite to their times.
    const std::time_t ahead = std::time(nullptr) + 400 * 24 * 3600;
    for (int i = 0; i < 1000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "20271213-%02d%02d00_G.04.06_.cnt", i / 60, i % 60);
        std::ofstream(folder / name) << "x";
        SetModified(folder / name, ahead - i);
    }
    // The new backup's name and real modification time are both earlier than all 1000 others.
    // Pruning strictly by time would remove it; instead the oldest of the others goes.
    const auto saved = SaveBackup(folder, Sample(4), " G.04.06", "", At(4, 0, 0));
    ASSERT_TRUE(saved.problem.ok()) << ProblemText(saved.problem);
    EXPECT_TRUE(fs::exists(saved.path)) << "reported saved and still there";
    EXPECT_EQ(ListBackups(folder).size(), kBackupLimit);
    // i = 999 gives 163900 (hour 16, minute 39) and is the oldest by time, so it is removed;
    // 000000 is the newest and stays.
    EXPECT_FALSE(fs::exists(folder / "20271213-163900_G.04.06_.cnt")) << "the oldest by time goes";
    EXPECT_TRUE(fs::exists(folder / "20271213-000000_G.04.06_.cnt"));
}

TEST(BackupsTest, FilesAreTheUsersAloneWhateverTheUmask) {
    // The umask belongs to the whole process, so it is set only around the save and restored right
    // after.
    for (const mode_t mask : {0000, 0022, 0077, 0277}) {
        TempFolder temp;
        const fs::path data = temp / "share" / "kvx3180";
        const mode_t previous = ::umask(mask);
        const auto saved = SaveBackup(data / "backups", Sample(6), " G.04.06", "", At(4, 0, 0));
        ::umask(previous);
        ASSERT_TRUE(saved.problem.ok()) << ProblemText(saved.problem);
        // The file is 0600, and both the backups folder and the data folder it creates are 0700,
        // whatever the umask. Since they are created that way, there is nothing to tighten and no
        // note.
        EXPECT_EQ(Mode(saved.path), 0600u) << "umask " << mask;
        EXPECT_EQ(Mode(data / "backups"), 0700u) << "umask " << mask;
        EXPECT_EQ(Mode(data), 0700u) << "umask " << mask;
        EXPECT_TRUE(saved.note.empty()) << saved.note;
    }
}

// An existing folder that others may enter is narrowed to 0700, and the note reports the old and
// new modes.
TEST(BackupsTest, AFolderOthersMayEnterIsTightenedOnceAndSaid) {
    TempFolder temp;
    const fs::path folder = temp / "backups";
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const auto first = SaveBackup(folder, Sample(7), " G.04.06", "", At(4, 0, 0));
    ASSERT_TRUE(first.problem.ok()) << ProblemText(first.problem);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_NE(first.note.find(folder.string()), std::string::npos) << first.note;
    EXPECT_NE(first.note.find("0755 -> 0700"), std::string::npos) << first.note;
    // The folder is already 0700 at this point, so the second save adds no note.
    const auto second = SaveBackup(folder, Sample(7), " G.04.06", "", At(4, 0, 1));
    EXPECT_TRUE(second.problem.ok());
    EXPECT_TRUE(second.note.empty()) << "said once: " << second.note;
}

// What stands where the folder should be: every way out names the reason, the same for saving
// and for listing, and nothing is written.
TEST(BackupsTest, AnUnusableFolderIsNamedWithItsReason) {
    // Cases: a regular file, a path under that file, a dangling link, and a path through a
    // dangling link in a parent. The empty path stands for no folder at all.
    TempFolder temp;
    { std::ofstream(temp / "file") << "a file"; }
    fs::create_symlink(temp / "nowhere", temp / "dangling");
    fs::create_directories(temp / "data");
    fs::create_symlink(temp / "gone", temp / "data" / "kvx3180");
    struct Case {
        fs::path folder;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {temp / "file", "not a folder"},
        {temp / "file" / "backups", "not a folder"},
        {temp / "dangling", "which does not exist"},
        {temp / "data" / "kvx3180" / "backups", "which does not exist"},
        {fs::path(), "neither XDG_DATA_HOME nor HOME"},
    };
    for (const Case& c : cases) {
        const auto saved = SaveBackup(c.folder, Sample(5), " G.04.06", "", At(4, 0, 0));
        EXPECT_TRUE(saved.path.empty()) << c.folder;
        EXPECT_NE(ProblemText(saved.problem).find(c.reason), std::string::npos)
            << ProblemText(saved.problem);
        // Errors raised while creating the folder must not reach the user; only the reason above
        // is shown.
        EXPECT_EQ(ProblemText(saved.problem).find("File exists"), std::string::npos)
            << ProblemText(saved.problem);
        Problem problem;
        // Listing reports the same reason through its optional problem argument.
        EXPECT_TRUE(ListBackups(c.folder, &problem).empty());
        EXPECT_NE(ProblemText(problem).find(c.reason), std::string::npos) << ProblemText(problem);
    }
    // The link targets were never created, so no link was followed to make a folder.
    EXPECT_FALSE(fs::exists(temp / "nowhere"));
    EXPECT_FALSE(fs::exists(temp / "gone"));
    // A folder not made yet is no problem: nothing listed, nothing wrong.
    Problem problem{ProblemCode::Unexpected, 0, "unset"};
    EXPECT_TRUE(ListBackups(temp / "later" / "backups", &problem).empty());
    EXPECT_EQ(problem, Problem{});
}

TEST(BackupsTest, AWriteThatFailsPartWayNamesTheReasonAndLeavesNothing) {
    TempFolder temp;
    const fs::path folder = temp / "backups";
    fs::create_directories(folder);
    // A file size limit fails the write as a full disk would, without a disk to fill.
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default; with it
    // ignored, the write fails with EFBIG, shown as "File too large".
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // 100 bytes is too small for the sample, so the write fails part way.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto saved = SaveBackup(folder, Sample(8), " G.04.06", "", At(4, 0, 0));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(saved.path.empty());
    EXPECT_NE(ProblemText(saved.problem).find("File too large"), std::string::npos)
        << ProblemText(saved.problem);
    // Whatever was written in part has been removed.
    EXPECT_TRUE(fs::is_empty(folder)) << "no half backup, no temporary file";
}

TEST(BackupsTest, ANameIsTakenExclusivelyAndNothingInTheWayIsFollowed) {
    TempFolder temp;
    const fs::path folder = temp / "backups";
    fs::create_directories(folder);
    // The stem without a suffix. Candidate names are .cnt, then _2.cnt, _3.cnt, and so on.
    const std::string stem = (folder / "20261213-040000_G.04.06_").string();
    // A FIFO (a reader would block on it), a link to a file outside, a folder: all kept as
    // they are; the backup takes the next free name.
    ASSERT_EQ(::mkfifo((stem + ".cnt").c_str(), 0600), 0);
    { std::ofstream(temp / "outside") << "outside"; }
    // A link to a file outside the folder takes "_2" and a folder takes "_3"; the backup must land
    // on the first free name, "_4", without opening any of them.
    fs::create_symlink(temp / "outside", stem + "_2.cnt");
    fs::create_directories(stem + "_3.cnt");
    const auto saved = SaveBackup(folder, Sample(9), " G.04.06", "", At(4, 0, 0));
    ASSERT_TRUE(saved.problem.ok()) << ProblemText(saved.problem);
    EXPECT_EQ(saved.path, stem + "_4.cnt");
    EXPECT_TRUE(fs::is_fifo(stem + ".cnt"));
    std::ifstream outside(temp / "outside");
    // The link's target is unchanged, so nothing was written through the link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "outside");
    const auto list = ListBackups(folder);
    // The FIFO, the link and the folder are not regular files, so only the new backup is listed.
    ASSERT_EQ(list.size(), 1u) << "a FIFO, a link or a folder is no backup";
    EXPECT_EQ(list[0].path, saved.path);

    // Many jobs in one second: each its own file, each whole. The time is made before the
    // threads: mktime re-reads the time zone, which is not for several threads at once.
    const auto second = At(5, 0, 0);
    // Sixteen saves with the same second, firmware and IMEI. Each thread writes only its own slot
    // of a vector sized beforehand, so the vector never reallocates while the threads run.
    std::vector<BackupSaveResult> results(16);
    std::vector<std::thread> jobs;
    for (std::size_t i = 0; i < results.size(); ++i) {
        jobs.emplace_back([&results, &folder, &second, i] {
            results[i] = SaveBackup(folder, Sample(static_cast<std::uint8_t>(10 + i)), " G.04.06",
                                    "353012345678901", second);
        });
    }
    for (std::thread& job : jobs) job.join();
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i].problem.ok()) << ProblemText(results[i].problem);
        paths.push_back(results[i].path);
        Images read = FreshImages();
        ASSERT_TRUE(ReadConfigFile(results[i].path, read).ok());
        // Each file holds its own seed's contents, so no two writers shared or mixed a file.
        EXPECT_TRUE(CompareImages(read, Sample(static_cast<std::uint8_t>(10 + i))));
    }
    std::sort(paths.begin(), paths.end());
    // After sorting, unique returns end only when no two paths are equal.
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end());
    // One backup from above plus sixteen new ones.
    EXPECT_EQ(ListBackups(folder).size(), 1 + results.size());
}

// Names are read by position: what is not as the program writes it is listed with an unknown
// firmware and IMEI rather than misread.
struct NameCase {
    const char* name;
    // Whether ListBackups shows the file at all.
    bool listed;
    // Whether firmware and IMEI were read from the name; when false, both must be empty.
    bool known;
    const char* firmware;
    const char* imei;
};

class BackupNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupNameTest, IsReadByPosition) {
    // Each case is a single file in an empty folder, so a listed case gives exactly one entry.
    const NameCase& c = GetParam();
    TempFolder temp;
    { std::ofstream(temp.path() / c.name) << "x"; }
    const auto list = ListBackups(temp.path());
    ASSERT_EQ(list.size(), c.listed ? 1u : 0u) << c.name;
    if (!c.listed) return;
    EXPECT_EQ(list[0].known, c.known) << c.name;
    EXPECT_EQ(list[0].firmware, c.firmware) << c.name;
    EXPECT_EQ(list[0].imei, c.imei) << c.name;
    // The time is read from the name even when its other parts are unknown.
    EXPECT_EQ(list[0].time, "2026-12-13 04:30:12");
}

// Known: an IMEI of any length, optionally followed by a copy number from 2 up without a leading
// zero (the "__12" case has an empty IMEI with copy 12). Listed but unknown: copy number 1 or 02,
// two copy numbers, letters after the IMEI, a missing IMEI or firmware part, control characters,
// or text after the time. Not listed: a date-time that is not valid, another extension, or no
// date-time. Test names use the index because file names cannot be gtest names.
INSTANTIATE_TEST_SUITE_P(
    Names, BackupNameTest,
    ::testing::Values(NameCase{"20261213-043012_G.04.06_353012345678901.cnt", true, true, "G.04.06",
                               "353012345678901"},
                      NameCase{"20261213-043012_G.04.06_3530.cnt", true, true, "G.04.06", "3530"},
                      NameCase{"20261213-043012_G.04.06_3530123456789.cnt", true, true, "G.04.06",
                               "3530123456789"},
                      NameCase{"20261213-043012_G.04.06_35.cnt", true, true, "G.04.06", "35"},
                      NameCase{"20261213-043012_G.04.06_35_2.cnt", true, true, "G.04.06", "35"},
                      NameCase{"20261213-043012_G.04.06__12.cnt", true, true, "G.04.06", ""},
                      NameCase{"20261213-043012__.cnt", true, true, "", ""},
                      NameCase{"20261213-043012_G.04.06_35_02.cnt", true, false, "", ""},
                      NameCase{"20261213-043012_G.04.06_35_1.cnt", true, false, "", ""},
                      NameCase{"20261213-043012_G.04.06_35_2_3.cnt", true, false, "", ""},
                      NameCase{"20261213-043012_G.04.06_35x.cnt", true, false, "", ""},
                      NameCase{"20261213-043012_G.04.06.cnt", true, false, "", ""},
                      NameCase{"20261213-043012.cnt", true, false, "", ""},
                      NameCase{"20261213-043012_G\x1B]0;x\x07_35.cnt", true, false, "", ""},
                      NameCase{"20261213-043012x_G_35.cnt", true, false, "", ""},
                      NameCase{"20261313-043012_G_35.cnt", false, false, "", ""},
                      NameCase{"20261213-043012_G_35.txt", false, false, "", ""},
                      NameCase{"notes.cnt", false, false, "", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The sheet's header names the controller a file came from only when the name says so.
TEST(BackupsTest, OriginOfAFileIsReadFromABackupOrAReadName) {
    const struct {
        const char* name;
        const char* imei;
        const char* firmware;
    } cases[] = {
        {"20261213-043012_G.04.06_353012345678901.cnt", "353012345678901", "G.04.06"},
        {"20261213-043012_G.04.06_353012345678901_2.cnt", "353012345678901", "G.04.06"},
        {"20261213-043012.cnt", "", ""},
        {"353012345678901_2026-12-13.cnt", "353012345678901", ""},
        {"35301234567890_2026-12-13.cnt", "", ""},
        {"353012345678901_2026-12-1x.cnt", "", ""},
        {"353012345678901_2026-12-13.txt", "", ""},
        {"kvx3180_2026-12-13.cnt", "", ""},
        {"site.cnt", "", ""},
    };
    for (const auto& c : cases) {
        // Only the file name is read; none of these files exists.
        const FileOrigin origin = OriginOfFileName(c.name);
        EXPECT_EQ(origin.imei, c.imei) << c.name;
        EXPECT_EQ(origin.firmware, c.firmware) << c.name;
    }
}

}  // namespace
}  // namespace kvx
