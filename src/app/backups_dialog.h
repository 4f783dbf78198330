// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Резервные копии": the automatic backups of the controllers read, newest first, with the date,
// the IMEI and the firmware. "Открыть" hands the chosen file to the window, which opens it like
// any configuration file.
#include <QDialog>
#include <QString>
#include <vector>

#include "files/backups.h"

class QPushButton;
class QTableWidget;

namespace kvx {

class BackupsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BackupsDialog(std::vector<BackupEntry> backups, QWidget* parent = nullptr);

    // The file chosen with "Открыть" (or a double click); empty otherwise.
    QString ChosenPath() const { return chosen_; }

    QTableWidget* table() const { return table_; }
    QPushButton* openButton() const { return open_; }

  private:
    void OpenSelected();

    std::vector<BackupEntry> backups_;
    QTableWidget* table_ = nullptr;
    QPushButton* open_ = nullptr;
    QString chosen_;
};

}  // namespace kvx
