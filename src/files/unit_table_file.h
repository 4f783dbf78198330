// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-unit table read from its file and checked against the template in one go, for the
// command-line tool and the window alike.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/images.h"
#include "model/unit_table.h"

namespace kvx {

// Larger than any table of units a station programs; a bigger file is refused unread.
inline constexpr std::size_t kUnitTableFileLimit = 4 * 1024 * 1024;

// The checked table, or nothing with one line a problem in `problems`: the file cannot be read
// (with the system's reason), is too large, or fails a check of ReadUnitTable.
std::optional<UnitTable> ReadUnitTableFile(const std::filesystem::path& path,
                                           const Images& templateImages,
                                           std::vector<std::string>& problems);

}  // namespace kvx
