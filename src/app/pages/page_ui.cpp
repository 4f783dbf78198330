// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/page_ui.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/model_text.h"
#include "app/pages/masked_line_edit.h"
#include "app/pages/stored_text_validator.h"
#include "model/cp1251.h"
#include "model/limits.h"

namespace kvx {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromImageText(std::string_view bytes) {
    return FromUtf8(Cp1251ToUtf8(bytes));
}

std::string ToImageText(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

void FillList(QComboBox* box, std::span<const std::string_view> items) {
    // Blocked signals keep clear and addItem from reporting index changes to connected slots while
    // the list is refilled.
    const QSignalBlocker block(box);
    box->clear();
    for (std::string_view item : items) box->addItem(ModelText(item));
    // Adding to an empty box selects item 0, so the selection is dropped explicitly here.
    box->setCurrentIndex(-1);
}

void WidenPopup(QComboBox* box) {
    // The closed box sizes itself to about four characters. The popup below gets the width of the
    // longest item plus 32 pixels.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(4);
    QAbstractItemView* view = box->view();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) {
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    }
    view->setMinimumWidth(widest + 32);
}

void SelectItem(QComboBox* box, int index) {
    // An out-of-range index, such as 5 in a box of 3 items or any negative value, becomes -1, the
    // empty selection.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

QLineEdit* NewMaskedEdit(const QString& name, const QString& mask, QWidget* parent) {
    auto* edit = new MaskedLineEdit(mask, parent);
    edit->setObjectName(name);
    // Masks with 'n' or 'a' positions can hold letters, so the width is measured with the wide
    // 'Ш'. Other masks use '0'.
    FitWidth(edit, mask.contains(u'n') || mask.contains(u'a') ? u'Ш' : u'0');
    return edit;
}

void FitWidth(QLineEdit* edit, QChar widest) {
    const QFontMetrics metrics = edit->fontMetrics();
    // For a masked box, displayText has one character per mask position, blanks included, so its
    // length counts positions even while the box is empty.
    const int positions = static_cast<int>(edit->displayText().size());
    const int advance =
        std::max(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(u'0'));
    // Never narrower than before: a box that may show letters keeps their room when it echoes.
    edit->setFixedWidth(std::max(edit->minimumWidth(), positions * advance + 14));
}

QString MaskedText(QLineEdit* edit) {
    if (edit->echoMode() == QLineEdit::Normal) return edit->displayText();
    // In password mode displayText() is all echo characters; the blanks are only visible in
    // normal mode, so look there for a moment. Nothing is painted or signalled in between.
    const QSignalBlocker block(edit);
    // The mode is saved so the box returns to whichever mode it had, Password or another
    // non-Normal mode.
    const QLineEdit::EchoMode mode = edit->echoMode();
    edit->setEchoMode(QLineEdit::Normal);
    QString raw = edit->displayText();
    edit->setEchoMode(mode);
    return raw;
}

void EchoHash(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet sets the character that the password echo shows, and the width is then
    // fitted again for it.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
    FitWidth(edit, u'#');
}

QCheckBox* NewCheckBox(const QString& name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QRadioButton* NewRadio(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

QComboBox* NewList(const QString& name, std::span<const std::string_view> items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    FillList(box, items);
    return box;
}

QComboBox* NewNameBox(const QString& name, std::span<const std::string_view> items,
                      QWidget* parent) {
    QComboBox* box = NewList(name, items, parent);
    // Editable with NoInsert: typed text stays the box's text and is never added to the item list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(kTextFieldLength);
    // The validator is parented to the box, so Qt deletes it with the box. It judges the whole
    // text on each edit.
    box->setValidator(new StoredTextValidator(box));
    return box;
}

QLabel* NewWrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout* NewPageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    return layout;
}

void TightenGroups(QWidget* page) {
    // Only group boxes that already have a layout are touched. Groups made after this call keep
    // their margins, so it belongs after the page is finished.
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        if (QLayout* layout = group->layout()) layout->setContentsMargins(4, 2, 4, 4);
    }
}

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* NewHeading(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    // A font given in points reports a positive pointSizeF. A font given in pixels is scaled by
    // its pixel size instead, in integers: 13 pixels become 15.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 1.2);
    } else {
        font.setPixelSize(font.pixelSize() * 6 / 5);
    }
    label->setFont(font);
    return label;
}

QGroupBox* NewGroup(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

}  // namespace kvx
