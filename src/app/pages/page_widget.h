// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page of the window: maps its controls to the model's page struct and back. The model's pure
// Store/Load pair does the image work; the widget owns only the editing rules of its controls.
#include <QWidget>

#include "model/images.h"

namespace kvx {

class PageWidget : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    // Controls -> struct -> images. Pages of one kind share a widget; pageType picks the record.
    virtual void StorePage(Images& images, int pageType) = 0;
    // Images -> struct -> controls (Load may correct the image), and the page's heading.
    virtual void LoadPage(Images& images, int pageType) = 0;
    // Closes any open cell editor, its text kept, so the controls hold all the user typed.
    virtual void CommitEdits() {}
};

}  // namespace kvx
