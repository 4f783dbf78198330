// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration being edited: the four images, the copy last opened, saved, read or set to
// defaults, and the file they belong to. It carries out the file commands (defaults, Open, Save,
// a backup opened as a copy, the name a read gets) and keeps "default.cnt" at start and close.
// It asks the user through WindowPrompts and reaches the page on screen through a PageHost, so it
// works without a window; with neither it asks nothing and has no page to store.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/window_prompts.h"
#include "files/problem.h"
#include "model/images.h"

class QWidget;

namespace kvx {

class PageHost;

class ConfigurationDocument {
  public:
    explicit ConfigurationDocument(std::unique_ptr<WindowPrompts> prompts);
    ~ConfigurationDocument();

    // The pages whose controls hold edits not yet in the images; nullptr for none.
    void SetPages(PageHost* pages) { pages_ = pages; }
    PageHost* pages() const { return pages_; }
    // The window the questions belong to.
    void SetDialogParent(QWidget* parent) { parent_ = parent; }
    // A null pointer keeps the prompts there are.
    void SetPrompts(std::unique_ptr<WindowPrompts> prompts);
    WindowPrompts& prompts() const { return *prompts_; }
    // Told when the file name or the unsaved state may have changed.
    std::function<void()> Changed;
    // Told of a file opened or saved, for the list of recent files.
    std::function<void(const QString&)> FileUsed;

    Images& images() { return images_; }
    // The file the images belong to, as the status bar shows it: "default.cnt" until another.
    const QString& Path() const { return path_; }
    void SetPath(const QString& path);

    // At start: "default.cnt" from the working folder, or the defaults where it cannot be read;
    // then the name and the unsaved state it was closed with, when the note still describes it.
    void Start();
    // At close: the images into "default.cnt" and, once written, the note of their own file.
    // Asks nothing: the problem when "default.cnt" could not be written is the caller's to tell.
    Problem Close();

    // True when the images, with the page on screen as its controls now stand, differ from what
    // was last opened, saved or set to defaults (byte 138, which the jobs clear, aside), and
    // whatever they hold while they are in no file yet: after a read, or after a start that
    // brought back the unsaved edits of the last close.
    bool HasUnsavedEdits();
    // The images as they stand are what the user has: nothing to save.
    void MarkSaved();
    // Before unsaved edits are replaced: "Сохранить изменения в файле?". Да saves (false when the
    // save did not happen), Нет goes on, Отмена stops. True when the command may go on.
    bool ConfirmDiscard();

    // "Установить стандартную конфигурацию": defaults over the images, the page reloaded.
    void New();
    // Asks for a file (offering the one chosen last) and opens it.
    void OpenChosen();
    // Reads a file without asking about unsaved edits, or says why not. True when it was read.
    // A file of the backups folder opens as a copy: no current file, so Save asks for a new name.
    bool Open(const QString& path);
    // Asks for a name (never in the backups folder) and writes the images there.
    void Save();
    // After a read from the controller: the images are what was read, unsaved until saved, named
    // after the controller (IMEI and date) in the previous file's folder.
    void NameAfterRead(const std::string& imeiLine);

    // The backups folder keeps only what controllers held: what the user edits goes elsewhere.
    static bool InBackupFolder(const QString& path);

  private:
    void Tell();

    std::unique_ptr<WindowPrompts> prompts_;
    PageHost* pages_ = nullptr;
    QWidget* parent_ = nullptr;
    Images images_ = FreshImages();
    Images saved_ = FreshImages();  // what was last opened, saved, read or set to defaults
    QString path_;
    QString lastOpenName_;   // what the open dialog offers next time
    bool copy_ = false;      // an opened backup: no current file, Save asks for one
    bool inNoFile_ = false;  // read, or brought back unsaved: unsaved until saved
};

}  // namespace kvx
