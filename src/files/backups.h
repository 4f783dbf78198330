// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Automatic backups: every configuration read whole from a controller is kept as a normal
// configuration file in one folder, named for when it was read, the firmware and the IMEI, so
// that a client's previous configuration can be put back. The folder keeps the newest
// kBackupLimit files.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/images.h"

namespace kvx {

inline constexpr std::size_t kBackupLimit = 1000;

// $XDG_DATA_HOME/kvx3180/backups; XDG_DATA_HOME defaults to ~/.local/share (an unset or relative
// value is ignored, as the XDG rules say).
std::filesystem::path BackupFolder();

// The IMEI in the controller's IMEI line: its digits, empty when it has none.
std::string ImeiDigits(std::string_view imeiLine);

// "20261213-043012_G.04.06_353012345678901.cnt": local date and time, the firmware version and
// the IMEI, each left out when unknown; characters unfit for a file name are dropped.
std::string BackupFileName(std::chrono::system_clock::time_point when, std::string_view firmware,
                           std::string_view imei);

struct BackupSaveResult {
    std::filesystem::path path;  // the file written; empty on failure
    std::string error;           // why nothing was written; empty on success
};

// Writes the images (atomically) into the folder, creating it when missing; a name already taken
// gets "_2", "_3" ... Then removes the oldest backups beyond `keep`.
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
};

// The backups in the folder, newest first. Only files named as BackupFileName names them count:
// other files in the folder are neither listed nor removed.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& folder);

// Removes the oldest backups beyond `keep`.
void PruneBackups(const std::filesystem::path& folder, std::size_t keep = kBackupLimit);

}  // namespace kvx
