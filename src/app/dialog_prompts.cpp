// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/main_window.h"
#include "app/model_text.h"
#include "link/transfer_reporter.h"

namespace kvx {

namespace {

QString ConfigFilter() {
    return QCoreApplication::translate("kvx::DialogPrompts", "Файлы конфигурации (*.cnt)");
}

// Returns the chosen path, or an empty string when the dialog is cancelled or selects nothing; a
// non-empty initial preselects that file.
QString RunFileDialog(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode,
                      const QString& initial) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("SaveDialog")
                                                         : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(mode);
    // Save: any name in an existing folder; open: the file must exist.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setNameFilter(ConfigFilter());
    // The default suffix is added by Qt's own dialog to a name typed without one; the check below
    // covers a dialog that leaves it off.
    dialog.setDefaultSuffix(QStringLiteral("cnt"));
    // The window asks its own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setSizeGripEnabled(true);
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        // A relative initial keeps the dialog's own starting folder and preselects only its file
        // name: "old/plan.cnt" selects "plan.cnt" wherever the dialog opens.
        if (info.isAbsolute()) dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    QString path = files.first();
    // A native dialog may leave the suffix off; the window's files are *.cnt.
    if (mode == QFileDialog::AcceptSave && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".cnt");
    }
    return path;
}

}  // namespace

QString DialogPrompts::SaveFileName(QWidget* parent, const QString& initial) {
    return RunFileDialog(
        parent, QCoreApplication::translate("kvx::DialogPrompts", "Сохранение конфигурации"),
        QFileDialog::AcceptSave, initial);
}

QString DialogPrompts::OpenFileName(QWidget* parent, const QString& initial) {
    return RunFileDialog(
        parent, QCoreApplication::translate("kvx::DialogPrompts", "Открытие файла конфигурации"),
        QFileDialog::AcceptOpen, initial);
}

// Only Yes returns true, so Escape or closing the box counts as No.
bool DialogPrompts::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    return box.exec() == QMessageBox::Yes;
}

// The buttons are added with roles so that Yes is the default, Escape means Cancel and the caption
// is the window's title.
WindowPrompts::SaveChoice DialogPrompts::AskSaveChanges(QWidget* parent) {
    QMessageBox box(
        QMessageBox::Question, MainWindow::Title(),
        QCoreApplication::translate("kvx::DialogPrompts", "Сохранить изменения в файле?"),
        QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QCoreApplication::translate("kvx::DialogPrompts", "Да"),
                                     QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("kvx::DialogPrompts", "Нет"),
                                    QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("kvx::DialogPrompts", "Отмена"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape or the box's close button reports the escape button as clicked, so both come out as
    // Cancel, as does any other way the box ends.
    if (box.clickedButton() == yes) return SaveChoice::Save;
    if (box.clickedButton() == no) return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

bool DialogPrompts::AskProgramWithoutBackup(QWidget* parent, const QString& reason) {
    // reason goes straight between the backup text and the question, with no separator added, so
    // the caller's text must read as the middle of one sentence.
    QMessageBox box(QMessageBox::Warning, MainWindow::Title(),
                    ModelText(kBackupNotSaved) + reason +
                        QCoreApplication::translate("kvx::DialogPrompts",
                                                    ". Программировать без резервной копии?"),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QCoreApplication::translate("kvx::DialogPrompts", "Да"),
                                     QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("kvx::DialogPrompts", "Нет"),
                                    QMessageBox::NoRole);
    // Enter and Escape both keep the controller as it is: its old configuration is kept nowhere.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Blocks until Ok or Escape; unlike the two questions above, the caption is the caller's, not the
// window's title.
void DialogPrompts::Warn(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace kvx
