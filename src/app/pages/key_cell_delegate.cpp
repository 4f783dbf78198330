// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/key_cell_delegate.h"

#include <QLineEdit>

namespace kvx {

QWidget* KeyCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (index.column() == kCodeColumn) {
        edit->setObjectName(QStringLiteral("KeyCodeEdit"));
        edit->setInputMask(QStringLiteral(">nnnnnnnnnnnnnnnn; "));
    } else {
        edit->setObjectName(QStringLiteral("UserNameEdit"));
        edit->setInputMask(QStringLiteral("nnnnnnnn; "));
    }
    return edit;
}

void KeyCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void KeyCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // The code keeps its full width with a space in each empty position (a free row is 16
    // blanks); a name keeps only what was typed.
    const QString text = index.column() == kCodeColumn ? edit->displayText() : edit->text();
    model->setData(index, text, Qt::EditRole);
}

}  // namespace kvx
