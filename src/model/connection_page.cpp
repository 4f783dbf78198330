// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/connection_page.h"

#include <string>

#include "model/item_lists.h"
#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {
std::string ConnectionHeading(int pageType) {
    // PageRecord counts from 0 and the heading counts from 1, so record 0 is headed "Соединение
    // 1".
    return "Соединение " + std::to_string(PageRecord(pageType) + 1);
}

void StoreConnectionPage(const ConnectionPage& page, Images& images, int pageType) {
    // Other page types are ignored, so the phone-number image changes only for connection pages.
    if (PageKindOf(pageType) != PageKind::Connection) return;
    StoreBound(bindings::kConnection, page, images, pageType);
}

ConnectionPage LoadConnectionPage(Images& images, int pageType) {
    // For any other page type the defaults come back: a full-width blank phone and -1 in every
    // list.
    ConnectionPage page;
    if (PageKindOf(pageType) != PageKind::Connection) return page;
    LoadBound(bindings::kConnection, page, images, pageType);
    return page;
}

}  // namespace kvx
