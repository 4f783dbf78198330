// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/system_check_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model_text.h"
#include "link/system_check.h"

namespace kvx {

// Builds a read-only, unwrapped report in the system's fixed-pitch font above a Close box and a
// "Проверить снова" button, then runs Check once so the dialog opens already showing a report.
SystemCheckDialog::SystemCheckDialog(std::string port, QWidget* parent)
    : QDialog(parent), port_(std::move(port)) {
    setObjectName(QStringLiteral("SystemCheck"));
    setWindowTitle(tr("Проверка системы"));
    auto* layout = new QVBoxLayout(this);
    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("SystemCheckReport"));
    report_->setReadOnly(true);
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(report_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* again = buttons->addButton(tr("Проверить снова"), QDialogButtonBox::ActionRole);
    again->setObjectName(QStringLiteral("CheckAgain"));
    // Each press runs the whole check again and replaces the report, so a fix made outside the
    // window shows up without reopening the dialog.
    connect(again, &QPushButton::clicked, this, &SystemCheckDialog::Check);
    // Close maps to rejected, so the dialog ends through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 360);
    Check();
}

// Gives the report exactly as it is shown, one line per line of the text.
QString SystemCheckDialog::ReportText() const {
    return report_->toPlainText();
}

void SystemCheckDialog::Check() {
    // Checks the port given at construction, with default SystemRoots and the current user;
    // nothing is kept between runs.
    const std::vector<CheckResult> results = CheckSystem(port_, SystemRoots{}, CurrentUser());
    report_->setPlainText(ModelText(CheckReport(results)));
}

}  // namespace kvx
