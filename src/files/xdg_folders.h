// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's folders under the XDG base directories: an unset, empty or relative variable is
// ignored, as the rules say, and the default under $HOME is used.
#include <filesystem>

namespace kvx {

// $XDG_DATA_HOME/kvx3180, else ~/.local/share/kvx3180: backups, the production log. Empty when
// neither gives an absolute path.
std::filesystem::path XdgDataFolder();
// $XDG_STATE_HOME/kvx3180, else ~/.local/state/kvx3180: the serial trace. Empty likewise.
std::filesystem::path XdgStateFolder();

}  // namespace kvx
