// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closed_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "app/window_settings.h"

namespace kvx {

namespace {

const QString kGroup = QStringLiteral("ClosedFile");

// The file's bytes as a digest; empty when it cannot be read.
QByteArray Digest(const QString& path) {
    QFile file(path);
    // An empty digest marks a file that couldn't be opened or read, and RecallClosedFile treats it
    // as having no note.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

}  // namespace

void RememberClosedFile(const QString& defaultFile, const ClosedFile& file) {
    QSettings settings = WindowSettings();
    settings.beginGroup(kGroup);
    // The absolute path is stored, so a later start from a different working directory doesn't
    // match a note written for another folder's "default.cnt".
    settings.setValue(QStringLiteral("default"), QFileInfo(defaultFile).absoluteFilePath());
    // This digest of the file just written is what ties the note to those exact bytes.
    settings.setValue(QStringLiteral("digest"), Digest(defaultFile));
    settings.setValue(QStringLiteral("name"), file.name);
    settings.setValue(QStringLiteral("unsaved"), file.unsaved);
}

std::optional<ClosedFile> RecallClosedFile(const QString& defaultFile) {
    QSettings settings = WindowSettings();
    settings.beginGroup(kGroup);
    const QByteArray digest = settings.value(QStringLiteral("digest")).toByteArray();
    // The note is used only when it names the same absolute path and has a non-empty digest equal
    // to the file's current bytes; if anyone rewrote the file since, the digests differ and
    // nullopt is returned.
    if (settings.value(QStringLiteral("default")).toString() !=
            QFileInfo(defaultFile).absoluteFilePath() ||
        digest.isEmpty() || digest != Digest(defaultFile)) {
        return std::nullopt;
    }
    // Missing keys read as an empty name and false.
    return ClosedFile{settings.value(QStringLiteral("name")).toString(),
                      settings.value(QStringLiteral("unsaved")).toBool()};
}

}  // namespace kvx
