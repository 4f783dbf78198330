// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file so that a failure never leaves it truncated or half written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kvx {

// Writes bytes into a temporary file in the target's folder, flushes it to the disk and renames
// it over the target. Returns true when the target now holds exactly these bytes; on false the
// previous target (if any) is unchanged and no temporary file is left behind. A symbolic link is
// followed, so the file it points to is replaced, not the link. An existing target that the
// user may not write is refused, as opening it for writing would be.
bool ReplaceFileContents(const std::filesystem::path& target, const std::uint8_t* bytes,
                         std::size_t count);

// How a file that is only read is opened. The window's files are opened for reading and writing,
// so a file the user may not write is refused there; the command-line tool only reads.
enum class FileAccess { ReadWrite, ReadOnly };

// Reads at most limit bytes from the start of an existing regular file. Returns false when the
// file cannot be opened, is not a regular file, a read fails or closing fails; osError (when
// given) then holds the system's error number (EISDIR for a folder, EINVAL for anything else that
// is not a regular file: a FIFO or a device, which is never opened and so never waited for).
bool ReadFileHead(const std::filesystem::path& source, std::size_t limit,
                  std::vector<std::uint8_t>& bytes, FileAccess access = FileAccess::ReadWrite,
                  int* osError = nullptr);

}  // namespace kvx
