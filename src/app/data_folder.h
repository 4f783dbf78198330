// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window keeps "default.cnt" and "DODIrev.cfg". Both are named without a folder, so
// they live in the current folder; started from the desktop menu (--data-dir) the window first
// moves into its data folder, which keeps them out of $HOME.
#include <QString>

namespace kvx {

// $XDG_DATA_HOME/kvx3180; $HOME/.local/share/kvx3180 when XDG_DATA_HOME is unset, empty or not
// an absolute path, as the XDG base directory rules say; empty when HOME is not absolute either.
QString WindowDataFolder();

// Creates folder when missing (for this user only: "default.cnt" holds the controller's
// passwords and PIN) and makes it the current folder. Returns an empty string on success, else
// a message that names the folder and what went wrong.
QString EnterDataFolder(const QString& folder);

}  // namespace kvx
