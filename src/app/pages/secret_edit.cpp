// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/secret_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "app/pages/page_ui.h"

namespace kvx {

SecretEdit::SecretEdit(const QString& editName, const QString& mask, QWidget* parent)
    : QWidget(parent), edit_(NewMaskedEdit(editName, mask, this)), reveal_(new QToolButton(this)) {
    EchoHash(edit_);
    reveal_->setObjectName(editName + QStringLiteral("Show"));
    reveal_->setCheckable(true);
    reveal_->setText(QStringLiteral("abc"));
    reveal_->setToolTip(QStringLiteral("Показать пароль"));
    reveal_->setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit_);
    row->addWidget(reveal_);
    row->addStretch();
    connect(reveal_, &QToolButton::toggled, this,
            [this](bool on) { edit_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
}

QString SecretEdit::text() const {
    return MaskedText(edit_);
}

void SecretEdit::setText(const QString& text) {
    edit_->setText(text);
}

void SecretEdit::conceal() {
    reveal_->setChecked(false);
}

bool SecretEdit::revealed() const {
    return edit_->echoMode() == QLineEdit::Normal;
}

}  // namespace kvx
