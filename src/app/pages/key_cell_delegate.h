// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit boxes of the key grid: the key code column takes 16 letters or digits and turns letters
// to upper case, blanks kept as spaces; the user name column takes up to 8 letters or digits.
#include <QStyledItemDelegate>

namespace kvx {

class KeyCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kCodeColumn = 0;
    static constexpr int kNameColumn = 1;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

}  // namespace kvx
