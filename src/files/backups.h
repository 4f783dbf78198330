// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Automatic backups: every configuration read whole from a controller is kept as a normal
// configuration file in one folder, named for when it was read, the firmware and the IMEI, so
// that a client's previous configuration can be put back. The folder keeps the newest
// kBackupLimit files. Backups hold the controller's passwords and PIN: the folder is the
// user's alone (0700) and so is every file (0600).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/problem.h"
#include "model/images.h"

namespace kvx {

inline constexpr std::size_t kBackupLimit = 1000;

// $XDG_DATA_HOME/kvx3180/backups; XDG_DATA_HOME defaults to $HOME/.local/share (an unset or
// relative value is ignored, as the XDG rules say). Empty when neither gives an absolute path:
// there is then no place for backups, and BackupFolderProblem says so.
std::filesystem::path BackupFolder();

// Why the folder cannot hold backups as it stands: no folder at all, a dangling symbolic link,
// something that is not a folder, a folder that cannot be read. None when it is usable or does
// not exist yet (SaveBackup creates it).
Problem BackupFolderProblem(const std::filesystem::path& folder);

// The IMEI in the controller's IMEI line: its digits, empty when it has none.
std::string ImeiDigits(std::string_view imeiLine);

// "20261213-043012_G.04.06_353012345678901.cnt": local date and time, the firmware version and
// the IMEI, each part in its place and empty when unknown ("20261213-043012_G.04.06_.cnt");
// characters unfit for a file name are dropped.
std::string BackupFileName(std::chrono::system_clock::time_point when, std::string_view firmware,
                           std::string_view imei);

// The controller a configuration file came from, as far as its name tells: a backup's name
// holds the firmware and the IMEI, the name a read gets ("353012345678901_2026-12-13.cnt") the
// IMEI. Empty parts for any other name.
struct FileOrigin {
    std::string imei;
    std::string firmware;
};
FileOrigin OriginOfFileName(std::string_view fileName);

struct BackupSaveResult {
    std::filesystem::path path;  // the file written; empty on failure
    Problem problem;             // why nothing was written
    std::string note;            // what the user should know even so (a folder tightened)
};

// Writes the images into a new file of the folder, creating the folder when missing. The name
// is taken exclusively, so two jobs of one second never share a file: a name already taken
// gets "_2", "_3" ... Then removes the oldest backups beyond `keep`, never the one just written.
BackupSaveResult SaveBackup(const std::filesystem::path& folder, const Images& images,
                            std::string_view firmware, std::string_view imeiLine,
                            std::chrono::system_clock::time_point when,
                            std::size_t keep = kBackupLimit);

// SaveBackup into BackupFolder() at the present time: what every job that read a controller does.
BackupSaveResult SaveBackupNow(const Images& images, std::string_view firmware,
                               std::string_view imeiLine);

struct BackupEntry {
    std::filesystem::path path;
    std::string time;  // "2026-12-13 04:30:12"
    std::string firmware;
    std::string imei;
    // False for a name with a valid date and time whose rest is not as BackupFileName writes it:
    // firmware and IMEI are then unknown (empty), not guessed.
    bool known = true;
};

// The backups in the folder, newest (by modification time) first. Only regular files whose
// name starts with a backup's date and time and ends in ".cnt" count: other files in the folder
// are neither listed nor removed. problem (when given): BackupFolderProblem, or why the folder
// could not be read.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& folder,
                                     Problem* problem = nullptr);

// Removes the oldest backups (by modification time) beyond `keep`; `spare` is never removed.
void PruneBackups(const std::filesystem::path& folder, std::size_t keep = kBackupLimit,
                  const std::filesystem::path& spare = {});

}  // namespace kvx
