// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include "files/xdg_folders.h"
#include "model/text_catalogue.h"

namespace kvx {

// XdgDataFolder makes the choice between XDG_DATA_HOME and HOME; an empty path comes back as an
// empty string, which EnterDataFolder answers with its first message.
QString WindowDataFolder() {
    return QString::fromStdString(XdgDataFolder().string());
}

QString EnterDataFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return QString::fromStdString(
            Tr("No data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path"));
    }
    const QFileInfo info(folder);
    // Only a missing path is created; a path that exists, folder or not, goes straight to
    // setCurrent, which fails on a plain file and gives the third message.
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        // mkpath succeeds when the parent is already there; only the last folder gets the
        // owner-only permissions, and the parents keep the defaults.
        if (!QDir().mkpath(parent) ||
            !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            return QString::fromStdString(
                Tr("Cannot create the data folder %1: check that its parent folder exists and is "
                   "writable",
                   {QDir::toNativeSeparators(folder).toStdString()}));
        }
    }
    if (!QDir::setCurrent(folder)) {
        return QString::fromStdString(
            Tr("Cannot enter the data folder %1: check that it is a folder you may open",
               {QDir::toNativeSeparators(folder).toStdString()}));
    }
    return {};
}

}  // namespace kvx
