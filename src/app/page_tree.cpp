// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_tree.h"

#include <QHeaderView>
#include <QPalette>

#include "app/model_text.h"
#include "app/pages/page_ui.h"
#include "model/describe.h"
#include "model/page_type.h"

namespace kvx {

namespace {

constexpr int kPageTypeRole = Qt::UserRole;

// Tree level of every node, in depth-first order: the index is the page type.
constexpr int kLevels[kLastPageType + 1] = {
    0,                          // 0 root
    1, 2, 2, 2, 2, 2, 2, 2, 2,  // 1 general, 2..9 connections
    1, 1, 1, 1,                 // 10 clock, 11 power, 12 GPS, 13 arming input
    1, 2, 2, 2, 2, 2, 2, 2, 2,  // 14 inputs, 15..22 input 1..8
    1, 2, 2, 2, 2, 2, 2, 2,     // 23 outputs, 24..25 relays, 26..30 outputs 1..5
};

}  // namespace

QString PageTree::Caption(int pageType) {
    // The same captions the command-line tool prints its pages under.
    return ModelText(PageCaption(pageType));
}

PageTree::PageTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    // The root is never collapsed, so it needs no branch mark; that keeps the second level's
    // long captions inside the tree's fixed width.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);

    // The selected page stays marked while the user works on it in the page area.
    QPalette colours = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);

    // Build depth first, so creation order is page type order.
    QTreeWidgetItem* parents[3] = {};
    for (int type = 0; type <= kLastPageType; ++type) {
        const int level = kLevels[type];
        auto* item =
            level == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents[level - 1]);
        item->setText(0, Caption(type));
        item->setData(0, kPageTypeRole, type);
        parents[level] = item;
    }
    expandAll();
}

int PageTree::PageTypeOf(const QTreeWidgetItem* item) {
    return item == nullptr ? -1 : item->data(0, kPageTypeRole).toInt();
}

int PageTree::SelectedPage() const {
    return PageTypeOf(currentItem());
}

QTreeWidgetItem* PageTree::ItemOf(int pageType) const {
    if (pageType < 0 || pageType > kLastPageType) return nullptr;
    QTreeWidgetItemIterator it(const_cast<PageTree*>(this));
    for (; *it != nullptr; ++it) {
        if (PageTypeOf(*it) == pageType) return *it;
    }
    return nullptr;
}

void PageTree::SelectPage(int pageType) {
    if (QTreeWidgetItem* item = ItemOf(pageType)) setCurrentItem(item);
}

}  // namespace kvx
