// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own settings (~/.config/kvx3180/kvx3180-programmer.conf): the recent files, the
// note of the file closed last, the sheet's site and installer.
#include <QSettings>

namespace kvx {

// By name rather than through the application object, so that every window, tests' included,
// uses the same file.
inline QSettings WindowSettings() {
    return QSettings(QStringLiteral("kvx3180"), QStringLiteral("kvx3180-programmer"));
}

}  // namespace kvx
