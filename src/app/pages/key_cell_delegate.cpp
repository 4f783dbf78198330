// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/key_cell_delegate.h"

#include "app/pages/masked_line_edit.h"
#include "app/pages/page_ui.h"

namespace kvx {

QWidget* KeyCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    const bool code = index.column() == kCodeColumn;
    auto* edit = new MaskedLineEdit(
        code ? QStringLiteral(">nnnnnnnnnnnnnnnn; ") : QStringLiteral("nnnnnnnn; "), parent);
    edit->setFrame(false);
    edit->setObjectName(code ? QStringLiteral("KeyCodeEdit") : QStringLiteral("UserNameEdit"));
    return edit;
}

void KeyCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void KeyCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // An editor the user typed nothing into leaves the cell as it was: the mask would drop what
    // it cannot show (a name from a file may hold any byte).
    if (!edit->isModified()) return;
    // The code keeps its full width with a space in each empty position (a free row is 16
    // blanks); a name keeps the blanks typed inside it and loses only those at its end.
    QString text = MaskedText(edit);
    if (index.column() == kNameColumn) {
        while (text.endsWith(u' ')) text.chop(1);
    }
    model->setData(index, text, Qt::EditRole);
}

}  // namespace kvx
