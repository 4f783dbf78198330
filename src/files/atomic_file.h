// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file so that a failure never leaves it truncated or half written, and opening a
// file only when it is a regular one.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "files/problem.h"

namespace kvx {

// Writes all count bytes to fd, going on after a signal. False with errno set when a write fails.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count);

// Writes bytes into a temporary file in the target's folder, flushes it to the disk and renames
// it over the target. Returns no problem when the target now holds exactly these bytes; on a
// problem (detail: the path as given) the previous target (if any) is unchanged and no temporary
// file is left behind. A symbolic link is followed, so the file it points to is replaced, not
// the link. An existing target that the user may not write is refused, as opening it for writing
// would be.
Problem ReplaceFileContents(const std::filesystem::path& target, const std::uint8_t* bytes,
                            std::size_t count);

// Opens path with open(2)'s flags and mode (O_NONBLOCK and O_CLOEXEC are added) only when it is a
// regular file, or none exists and flags hold O_CREAT. A FIFO or a device is never opened, so never
// waited for nor acted on; one put in its place between the look and the open is refused too.
// Returns the descriptor, in blocking mode again; or -1 and problem (detail: the path): a folder
// is the system's EISDIR, anything else that is no regular file NotRegularFile.
int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode, Problem& problem);

// How a file that is only read is opened. The window's files are opened for reading and writing,
// so a file the user may not write is refused there; the command-line tool only reads.
enum class FileAccess { ReadWrite, ReadOnly };

// Reads at most limit bytes from the start of an existing regular file (OpenRegularFile). A
// problem when it cannot be opened, a read fails or closing fails; detail: the path.
Problem ReadFileHead(const std::filesystem::path& source, std::size_t limit,
                     std::vector<std::uint8_t>& bytes, FileAccess access = FileAccess::ReadWrite);

}  // namespace kvx
