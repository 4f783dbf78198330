// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/window_settings.h"

namespace kvx {

namespace {

// Shared by the constructor, which reads them, and Remember, which writes them.
const QString kSiteKey = QStringLiteral("Sheet/site");
const QString kInstallerKey = QStringLiteral("Sheet/installer");

}  // namespace

SheetDialog::SheetDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("SheetDialog"));
    const QSettings settings = WindowSettings();
    // Before anything has been remembered, the value is an empty QVariant and the field starts
    // empty.
    site_ = new QLineEdit(settings.value(kSiteKey).toString(), this);
    site_->setObjectName(QStringLiteral("SheetSite"));
    installer_ = new QLineEdit(settings.value(kInstallerKey).toString(), this);
    installer_->setObjectName(QStringLiteral("SheetInstaller"));
    secrets_ = new QCheckBox(tr("Показать пароли"), this);
    secrets_->setObjectName(QStringLiteral("SheetSecrets"));
    warning_ = new QLabel(tr("Лист будет содержать пароли и PIN код: любой, кто его увидит, сможет "
                             "управлять контроллером."),
                          this);
    warning_->setObjectName(QStringLiteral("SheetSecretsWarning"));
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: #a00000;"));
    // The check box starts unchecked, so the warning starts hidden, and the toggled connection
    // then keeps it visible exactly while the box is checked.
    warning_->setVisible(false);
    connect(secrets_, &QCheckBox::toggled, warning_, &QLabel::setVisible);

    auto* form = new QFormLayout;
    form->addRow(tr("Объект:"), site_);
    form->addRow(tr("Установщик:"), installer_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(secrets_);
    layout->addWidget(warning_);
    layout->addWidget(buttons);
    // A minimum width keeps the wrapped warning and the two fields readable.
    setMinimumWidth(380);
}

QString SheetDialog::site() const {
    // Trimmed, so a field holding only spaces counts as empty, both on the sheet and in the
    // settings.
    return site_->text().trimmed();
}

QString SheetDialog::installer() const {
    return installer_->text().trimmed();
}

bool SheetDialog::showSecrets() const {
    return secrets_->isChecked();
}

// Only the site and installer are stored; the password choice is not, so every new dialog starts
// with the passwords masked.
void SheetDialog::Remember() const {
    QSettings settings = WindowSettings();
    settings.setValue(kSiteKey, site());
    settings.setValue(kInstallerKey, installer());
}

}  // namespace kvx
