// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/numeric_up_down.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "model/limits.h"

namespace kvx {

NumericUpDown::NumericUpDown(const QString& editName, const QString& upDownName, QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    edit_->setObjectName(editName);
    setObjectName(upDownName);
    up_->setObjectName(upDownName + QStringLiteral("Up"));
    down_->setObjectName(upDownName + QStringLiteral("Down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
    }
    // Two characters fit the default range 0..99; setMaxLength widens this when the range needs
    // more.
    edit_->setMaxLength(2);
    edit_->setFixedWidth(44);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(edit_);
    row->addLayout(arrows);
    row->addStretch();

    connect(edit_, &QLineEdit::textChanged, this, &NumericUpDown::OnTextChanged);
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    // This writes the starting value into the box, so the text is never left empty at first.
    Show();
}

// For example, "  -12x" gives -12, "abc" gives 0, and "99999999999" gives INT_MAX. Capping at each
// digit keeps the long long from overflowing, and -INT_MAX still fits in an int.
int NumericUpDown::LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = std::min<long long>(number * 10 + (text[i].unicode() - u'0'), INT_MAX);
    }
    return static_cast<int>(negative ? -number : number);
}

void NumericUpDown::setValue(int value) {
    Assign(value);
    Show();
}

void NumericUpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it. For example, setRange(10, 5) gives 10..10.
    maximum_ = std::max(minimum, maximum);
    // This re-checks the current length against the new range's digits, then clamps the current
    // value into the range.
    setMaxLength(edit_->maxLength());
    setValue(value_);
}

void NumericUpDown::setLimits(const UpDownLimits& limits) {
    step_ = limits.step;
    // The length is set before the range, and setRange checks it again against the new range.
    setMaxLength(limits.maxLength);
    setRange(limits.min, limits.max);
}

void NumericUpDown::setMaxLength(int length) {
    // Never shorter than the range's numbers: the box would cut a value it is given.
    const auto digits =
        std::max(QString::number(minimum_).size(), QString::number(maximum_).size());
    // For example, a range of -10..99 needs 3 characters for "-10", so a requested length of 2
    // becomes 3.
    edit_->setMaxLength(std::max<int>(length, static_cast<int>(digits)));
}

void NumericUpDown::stepBy(int steps) {
    // Assign clamps the result, so stepping past either end stops at that end.
    setValue(value_ + steps * step_);
}

void NumericUpDown::OnTextChanged(const QString& text) {
    // For example, in range 0..50, typing "75" gives value 50, and the text is rewritten to "50".
    // An empty text gives 0, which equals value 0 when the minimum is 0, so the box stays empty.
    const int typed = LeadingNumber(text);
    Assign(typed);
    // Only a number outside the range is written back; a text such as "5x" stays as typed.
    if (typed != value_) Show();
}

void NumericUpDown::Show() {
    const QString shown = QString::number(value_);
    // The text is compared first, because setText would fire textChanged and run OnTextChanged
    // again.
    if (edit_->text() != shown) edit_->setText(shown);
}

void NumericUpDown::Assign(int value) {
    const int limited = std::clamp(value, minimum_, maximum_);
    // valueChanged is emitted only when the clamped value actually differs.
    if (limited == value_) return;
    value_ = limited;
    emit valueChanged(value_);
}

}  // namespace kvx
