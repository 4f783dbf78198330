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
    reveal_->setToolTip(tr("Показать пароль"));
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
    // Showing what it showed when given its text, the box hands that text back: its mask drops
    // what it cannot show ("P@SS_1" as "PSS1"), and looking at a page must not change the
    // password.
    const QString shown = MaskedText(edit_);
    return shown == givenShown_ ? given_ : shown;
}

void SecretEdit::setText(const QString& text) {
    edit_->setText(text);
    given_ = text;
    givenShown_ = MaskedText(edit_);
}

void SecretEdit::conceal() {
    reveal_->setChecked(false);
}

bool SecretEdit::revealed() const {
    return edit_->echoMode() == QLineEdit::Normal;
}

}  // namespace kvx
