// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window had open when it closed. Closing writes the images to "default.cnt" under that
// fixed name; this note keeps the file they belong to and whether they held unsaved edits, so the
// next start can show them under their own name again and Save goes where the user meant.
// The note names the "default.cnt" it describes and that file's bytes: a "default.cnt" written
// or replaced by anyone else since (another folder, another copy of the program) finds no note.
#include <QString>
#include <optional>

namespace kvx {

struct ClosedFile {
    QString name;          // the configuration file; empty when it had none (a backup's copy)
    bool unsaved = false;  // the images held edits not saved into it
};

// After `defaultFile` has been written on close.
void RememberClosedFile(const QString& defaultFile, const ClosedFile& file);
// At start, after `defaultFile` has been read: the note about it, when it still describes it.
std::optional<ClosedFile> RecallClosedFile(const QString& defaultFile);

}  // namespace kvx
