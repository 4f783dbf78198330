// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's questions as real dialogs: the file dialogs for configuration files and warning
// message boxes.
#include "app/window_prompts.h"

namespace kvx {

class DialogPrompts : public WindowPrompts {
  public:
    QString SaveFileName(QWidget* parent, const QString& initial) override;
    QString OpenFileName(QWidget* parent, const QString& initial) override;
    bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    SaveChoice AskSaveChanges(QWidget* parent) override;
    bool AskProgramWithoutBackup(QWidget* parent, const QString& reason) override;
    void Warn(QWidget* parent, const QString& caption, const QString& text) override;
};

}  // namespace kvx
