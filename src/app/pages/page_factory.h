// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the one widget that edits every page of a kind. Picture pages and types outside the
// tree have no widget: the window draws those itself.
#include <QWidget>

#include "app/pages/page_widget.h"
#include "model/page_type.h"

namespace kvx {

// nullptr for PageKind::Picture and PageKind::None; otherwise a new widget owned by parent.
PageWidget* CreatePageWidget(PageKind kind, QWidget* parent);

}  // namespace kvx
