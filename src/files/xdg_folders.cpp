// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/xdg_folders.h"

#include <cstdlib>

namespace kvx {

namespace {

// An empty variable gives an empty path, which is not absolute, so it falls through just as an
// unset one does. For example, XDG_DATA_HOME=data is skipped, and HOME=/home/u gives
// /home/u/.local/share/kvx3180.
std::filesystem::path Folder(const char* variable, const char* underHome) {
    namespace fs = std::filesystem;
    if (const char* base = std::getenv(variable); base != nullptr && fs::path(base).is_absolute()) {
        return fs::path(base) / "kvx3180";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / underHome / "kvx3180";
    }
    // The empty path means neither variable gave an absolute path.
    return {};
}

}  // namespace

std::filesystem::path XdgDataFolder() {
    return Folder("XDG_DATA_HOME", ".local/share");
}
std::filesystem::path XdgStateFolder() {
    return Folder("XDG_STATE_HOME", ".local/state");
}

}  // namespace kvx
