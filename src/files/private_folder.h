// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders and files that hold secrets (the serial trace with its frames) are the user's alone,
// whatever the umask: folders 0700, files 0600.
#include <filesystem>

#include "files/problem.h"

namespace kvx {

struct PrivateFolderResult {
    Problem problem;          // none when the folder is ready
    bool tightened = false;   // it existed open to others and is now the user's alone
    unsigned modeBefore = 0;  // its permission bits before and after, when tightened
    unsigned modeAfter = 0;
};

// A DanglingLink problem when path is a symbolic link to nothing, else none: "File exists" or
// "No such file" would hide what is wrong.
Problem DanglingLink(const std::filesystem::path& path);

// Makes the folder and any missing parents, each 0700. An existing folder that others may enter
// is narrowed to its owner's bits (its parents are left alone: they may be shared). A path that
// exists but is not a folder, or a symbolic link to none (the folder or a parent), is refused.
PrivateFolderResult MakePrivateFolder(const std::filesystem::path& folder);

// Opens `path` for appending, creating it 0600, as a regular file only (OpenRegularFile). An
// existing file open to others is narrowed to 0600. Returns the descriptor, or -1 with `problem`
// set (detail: the path).
int OpenPrivateFileForAppend(const std::filesystem::path& path, Problem& problem);

}  // namespace kvx
