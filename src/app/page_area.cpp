// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_area.h"

#include <QStackedWidget>

#include "app/edit_watcher.h"
#include "app/page_tree.h"
#include "app/pages/page_widget.h"
#include "app/picture_page.h"

namespace kvx {

namespace {

bool Storable(int pageType) {
    const PageKind kind = PageKindOf(pageType);
    return kind != PageKind::None && kind != PageKind::Picture;
}

}  // namespace

PageArea::PageArea(Images& images, PageTree& tree, const PageFactory& factory, QSize pageSize,
                   QWidget* parent)
    : QScrollArea(parent), images_(images), tree_(tree) {
    // On a screen too low for the window the page area scrolls; where the window has its own
    // size, the scroll area is exactly the page area and shows no bars.
    setObjectName(QStringLiteral("PageScroll"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    stack_ = new QStackedWidget;
    stack_->setObjectName(QStringLiteral("PageArea"));
    stack_->setMinimumSize(pageSize);
    setWidget(stack_);

    blankPage_ = new QWidget(stack_);
    stack_->addWidget(blankPage_);
    for (const int type : {0, 14, 23}) {
        QWidget* page = PicturePage::ForPageType(type, stack_);
        stack_->addWidget(page);
        pictures_[type] = page;
    }
    for (const PageKind kind :
         {PageKind::General, PageKind::Connection, PageKind::Clock, PageKind::Power, PageKind::Gps,
          PageKind::Arming, PageKind::Input, PageKind::Output}) {
        if (PageWidget* page = factory(kind, stack_)) {
            stack_->addWidget(page);
            editors_[kind] = page;
        }
    }
    stack_->setCurrentWidget(blankPage_);

    connect(&tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                OnSelectionChanged(PageTree::PageTypeOf(current));
            });
    WatchEdits(stack_, this, [this] {
        screenTouched_ = true;
        emit edited();
    });
}

PageWidget* PageArea::EditorOf(int pageType) const {
    if (!Storable(pageType)) return nullptr;
    const auto found = editors_.find(PageKindOf(pageType));
    return found == editors_.end() ? nullptr : found->second;
}

QWidget* PageArea::PageWidgetOf(int pageType) const {
    if (const auto found = pictures_.find(pageType); found != pictures_.end()) return found->second;
    return EditorOf(pageType);
}

QWidget* PageArea::VisiblePage() const {
    return stack_->currentWidget();
}

int PageArea::SelectedPage() const {
    return tree_.SelectedPage();
}

void PageArea::StorePage(int pageType) {
    if (PageWidget* page = EditorOf(pageType)) page->StorePage(images_, pageType);
}

void PageArea::LoadPage(int pageType) {
    if (PageWidget* page = EditorOf(pageType)) page->LoadPage(images_, pageType);
    // The controls now show the images: what they signalled while loading was no edit.
    screenTouched_ = false;
}

void PageArea::SelectPage(int pageType) {
    tree_.SelectPage(pageType);
}

void PageArea::StoreScreenEdits(Images& copy) {
    if (PageWidget* page = EditorOf(currentPage_); page != nullptr && screenTouched_)
        page->StorePage(copy, currentPage_);
}

void PageArea::CommitEdits() {
    if (PageWidget* page = EditorOf(currentPage_)) page->CommitEdits();
}

void PageArea::OnSelectionChanged(int pageType) {
    // The page being left goes into the images first; picture pages hold nothing.
    StorePage(currentPage_);
    if (pageType >= 0 && pageType <= kLastPageType) {
        // The arming page prepares its key grid inside its own LoadPage.
        LoadPage(pageType);
        QWidget* page = PageWidgetOf(pageType);
        stack_->setCurrentWidget(page != nullptr ? page : blankPage_);
    }
    currentPage_ = pageType;
    emit pageSelected(pageType);
}

}  // namespace kvx
