// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's page area: one widget per page kind and the picture pages, stacked in a scroll
// area and shown as the tree's selection moves. The page being left goes into the images and the
// one chosen comes out of them; a change of any control is told as a possible edit.
#include <QScrollArea>
#include <functional>
#include <map>

#include "app/page_host.h"
#include "model/images.h"
#include "model/page_type.h"

class QStackedWidget;

namespace kvx {

class PageTree;
class PageWidget;

class PageArea : public QScrollArea, public PageHost {
    Q_OBJECT
  public:
    // Makes the one widget of a page kind; nullptr leaves that kind without controls.
    using PageFactory = std::function<PageWidget*(PageKind, QWidget*)>;

    // images: what the pages store into and load from, for the area's whole life.
    // pageSize: the least size of the page area, where the window has its own size.
    PageArea(Images& images, PageTree& tree, const PageFactory& factory, QSize pageSize,
             QWidget* parent);

    int CurrentPage() const override { return currentPage_; }
    void StorePage(int pageType) override;
    void LoadPage(int pageType) override;
    void SelectPage(int pageType) override;
    void StoreScreenEdits(Images& copy) override;
    void CommitEdits() override;

    // The node selected in the tree. While a selection is being handled it already names the
    // page chosen, where CurrentPage still names the one left.
    int SelectedPage() const;
    // The widget that shows a page type: a page widget, a picture page or nullptr.
    QWidget* PageWidgetOf(int pageType) const;
    QWidget* VisiblePage() const;

  signals:
    // After every selection change, once CurrentPage holds the new page (picture pages too).
    void pageSelected(int pageType);
    // A control of the pages may have changed: only a hint, the images decide.
    void edited();

  private:
    PageWidget* EditorOf(int pageType) const;
    void OnSelectionChanged(int pageType);

    Images& images_;
    PageTree& tree_;
    int currentPage_ = -1;
    bool screenTouched_ = false;  // a control of the page on screen changed since its load
    QStackedWidget* stack_ = nullptr;
    QWidget* blankPage_ = nullptr;  // shown for a kind without a widget
    std::map<PageKind, PageWidget*> editors_;
    std::map<int, QWidget*> pictures_;  // page type -> picture page
};

}  // namespace kvx
