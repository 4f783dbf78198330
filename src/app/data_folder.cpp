// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace kvx {

QString XdgDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(base + QStringLiteral("/kvx3180"));
}

QString EnterDataFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent) ||
            !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            return QStringLiteral(
                       "Cannot create the data folder %1: check that its parent "
                       "folder exists and is writable")
                .arg(QDir::toNativeSeparators(folder));
        }
    }
    if (!QDir::setCurrent(folder)) {
        return QStringLiteral(
                   "Cannot enter the data folder %1: check that it is a folder you "
                   "may open")
            .arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

}  // namespace kvx
