// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of every page for checking the layout: selects each node of the tree in turn and saves
// the window as it then looks, followed by the about box, the system check, the port dialog after
// a find and the batch station.
#include <QString>
#include <QStringList>

namespace kvx {

class MainWindow;

// Writes NN-<caption>.png per page type, about.png, system-check.png and station.png into folder
// (created when missing).
// Returns the files written; a file that cannot be saved is left out.
QStringList WriteScreenshots(MainWindow& window, const QString& folder);

}  // namespace kvx
