// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the configuration sheet asks before it is printed or exported: the site and the
// installer for its header (remembered between runs) and whether it shows the passwords, which
// says at once that the sheet then holds them.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kvx {

class SheetDialog : public QDialog {
    Q_OBJECT
  public:
    // title: the command that asks, "Печать" or "Экспорт в PDF". Filled from the settings.
    SheetDialog(const QString& title, QWidget* parent = nullptr);

    QString site() const;
    QString installer() const;
    bool showSecrets() const;
    // The site and installer into the settings, for the next sheet.
    void Remember() const;

    QLineEdit* siteEdit() const { return site_; }
    QLineEdit* installerEdit() const { return installer_; }
    QCheckBox* secretsBox() const { return secrets_; }
    QLabel* secretsWarning() const { return warning_; }

  private:
    QLineEdit* site_ = nullptr;
    QLineEdit* installer_ = nullptr;
    QCheckBox* secrets_ = nullptr;
    QLabel* warning_ = nullptr;
};

}  // namespace kvx
