// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree of pages: fixed captions, fully expanded, each node carrying its page type (the
// depth-first index from the root = 0).
#include <QString>
#include <QTreeWidget>

namespace kvx {

class PageTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit PageTree(QWidget* parent = nullptr);

    // Page type of the selected node; -1 when none is selected.
    int SelectedPage() const;
    // Selects the node of a page type (0..30); other numbers are ignored.
    void SelectPage(int pageType);
    QTreeWidgetItem* ItemOf(int pageType) const;
    static int PageTypeOf(const QTreeWidgetItem* item);
    // Caption of the node of a page type, empty outside 0..30.
    static QString Caption(int pageType);
};

}  // namespace kvx
