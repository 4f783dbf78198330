// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages as the window's collaborators see them: which one is on screen, moving its controls
// into the configuration's images and back, and choosing another. The file commands and the
// controller operations need no more of the window than this.
#include "model/images.h"

namespace kvx {

class PageHost {
  public:
    virtual ~PageHost() = default;
    // Page type of the page on screen; -1 before the first selection.
    virtual int CurrentPage() const = 0;
    // Controls of a page -> images, and back. Page types without fields do nothing.
    virtual void StorePage(int pageType) = 0;
    virtual void LoadPage(int pageType) = 0;
    // As if chosen in the tree: the page left is stored, the one chosen loaded.
    virtual void SelectPage(int pageType) = 0;
    // The page on screen into `copy` when its controls changed since it was loaded: a look at the
    // edits that leaves the images alone.
    virtual void StoreScreenEdits(Images& copy) = 0;
    // Closes an open cell editor of the page on screen, its text kept: its text is an edit too.
    virtual void CommitEdits() = 0;
};

}  // namespace kvx
