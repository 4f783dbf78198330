// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions the window's file commands ask the user. The window asks through this interface
// so tests can answer in place of a person; DialogPrompts shows the real dialogs.
#include <QString>

class QWidget;

namespace kvx {

class WindowPrompts {
  public:
    virtual ~WindowPrompts() = default;
    // The path chosen in the save dialog, empty when cancelled. initial: the name offered.
    virtual QString SaveFileName(QWidget* parent, const QString& initial) = 0;
    // The path chosen in the open dialog, empty when cancelled. initial: the name offered.
    virtual QString OpenFileName(QWidget* parent, const QString& initial) = 0;
    // A warning with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    // "Сохранить изменения в файле?" before unsaved edits are replaced: Да, Нет or Отмена.
    enum class SaveChoice { Save, Discard, Cancel };
    virtual SaveChoice AskSaveChanges(QWidget* parent) = 0;
    // Before program changes overwrites the controller although the backup of what it read was
    // not saved: Да or Нет (the default, also for Escape); true for Да. reason: why not saved.
    virtual bool AskProgramWithoutBackup(QWidget* parent, const QString& reason) = 0;
    // A warning with OK.
    virtual void Warn(QWidget* parent, const QString& caption, const QString& text) = 0;
};

}  // namespace kvx
