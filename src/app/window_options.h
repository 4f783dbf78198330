// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's command line: kvx3180-programmer [--data-dir] [FILE.cnt]
#include <QString>
#include <QStringList>

namespace kvx {

struct WindowOptions {
    bool dataFolder = false;  // --data-dir: keep the window's files in WindowDataFolder()
    QString file;             // a configuration file to open at start, as given
    QString screenshotDir;    // --screenshot-dir DIR (for the screenshot script): walk the pages
    QString error;            // what is wrong with the arguments; empty when they are good
};

// arguments: as QCoreApplication::arguments() gives them, the program first. A "--" ends the
// options, so a file whose name starts with "-" can still be given.
WindowOptions ParseWindowOptions(const QStringList& arguments);

// The one-line usage text.
QString WindowUsage();

}  // namespace kvx
