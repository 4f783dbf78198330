// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's command line: kvx3180-programmer [--lang ru|en] [--data-dir] [FILE.cnt]
#include <QString>
#include <QStringList>
#include <optional>

#include "model/language.h"

namespace kvx {

struct WindowOptions {
    bool dataFolder = false;           // --data-dir: keep the window's files in WindowDataFolder()
    QString file;                      // a configuration file to open at start, as given
    std::optional<Language> language;  // --lang ru|en: above the setting and the system
    QString screenshotDir;  // --screenshot-dir DIR (for the screenshot script): walk the pages
    QString error;          // what is wrong with the arguments; empty when they are good
};

// arguments: as QCoreApplication::arguments() gives them, the program first. A "--" ends the
// options, so a file whose name starts with "-" can still be given.
WindowOptions ParseWindowOptions(const QStringList& arguments);

// The arguments a restart of the window is given: the same folder, no file (the last state comes
// back from default.cnt), no --lang (the language chosen in the menu holds).
QStringList RestartArguments(const WindowOptions& options);

// The one-line usage text.
QString WindowUsage();

}  // namespace kvx
