// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/masked_line_edit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "app/pages/page_ui.h"
#include "app/pages/stored_text_validator.h"

namespace kvx {

MaskedLineEdit::MaskedLineEdit(const QString& mask, QWidget* parent) : QLineEdit(parent) {
    setInputMask(mask);
    setValidator(new StoredTextValidator(this));
}

int MaskedLineEdit::TypedEnd() {
    // What an empty box of this mask shows: its blanks and literals. A position that shows
    // something else holds a typed character.
    QLineEdit empty;
    empty.setInputMask(inputMask());
    const QString blank = empty.displayText();
    const QString shown = MaskedText(this);
    for (auto i = std::min(shown.size(), blank.size()); i > 0; --i) {
        if (shown[i - 1] != blank[i - 1]) return static_cast<int>(i);
    }
    return 0;
}

void MaskedLineEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) KeepCursorAtTyped();
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock ||
        event == QKeySequence::MoveToEndOfDocument) {
        KeepCursorAtTyped();
    }
}

void MaskedLineEdit::KeepCursorAtTyped() {
    // A selection made by the press (a drag starts here, a double click selects) stays as it is.
    if (hasSelectedText()) return;
    const int end = TypedEnd();
    if (cursorPosition() > end) setCursorPosition(end);
}

}  // namespace kvx
