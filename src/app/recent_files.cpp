// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <utility>

#include "app/window_settings.h"

namespace kvx {

namespace {

// Settings key whose value is the list of absolute paths, newest first.
const QString kKey = QStringLiteral("recentFiles");

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, QAction* before, QObject* parent)
    : QObject(parent), menu_(menu), before_(before) {
    Rebuild();
}

QStringList RecentFiles::Files() const {
    // Empty strings are removed and the list is cut to kMaxFiles, so a longer or hand-edited
    // stored list still gives at most eight entries.
    QStringList files = WindowSettings().value(kKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, kMaxFiles);
}

void RecentFiles::Add(const QString& path) {
    // Stored as an absolute path, so "a.cfg" and "./a.cfg" named from the same folder become one
    // entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    // Example: with [B, A, C], adding A gives [A, B, C]. With eight entries, adding a new file
    // drops the oldest.
    files.removeAll(absolute);
    files.prepend(absolute);
    Save(files.mid(0, kMaxFiles));
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    files.removeAll(QFileInfo(path).absoluteFilePath());
    // Saves and rebuilds the menu even when the path was not in the list.
    Save(files);
}

void RecentFiles::Save(const QStringList& files) {
    WindowSettings().setValue(kKey, files);
    Rebuild();
}

void RecentFiles::Rebuild() {
    // Later, not now: the entry being chosen may be the one that got us here.
    for (QAction* entry : std::as_const(entries_)) {
        // The old entries leave the menu before the new ones are made, so each rebuild replaces
        // the whole block instead of adding to it.
        menu_->removeAction(entry);
        entry->deleteLater();
    }
    entries_.clear();
    const QStringList files = Files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        // "&1 /path": the digit is the entry's key; an "&" in the path is shown, not taken.
        QString shown = QDir::toNativeSeparators(file);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Numbered from 1: files[0] shows as "&1 …" and files[7] as "&8 …".
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), menu_);
        // file is captured by value, so each entry emits the path it shows even after the list
        // changes.
        connect(action, &QAction::triggered, this, [this, file] { emit openRequested(file); });
        entries_.append(action);
    }
    // With no files there is no separator either, and nothing is put before before_.
    if (!entries_.isEmpty()) {
        auto* separator = new QAction(menu_);
        separator->setSeparator(true);
        entries_.append(separator);
    }
    // The entries and their separator go in as one block just above before_.
    menu_->insertActions(before_, entries_);
}

}  // namespace kvx
