// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/connection_page.h"

#include <string>

#include "model/item_lists.h"
#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {
namespace {

constexpr int kCallDurationByDtmf = 61;

}  // namespace

int OnLineTimeCode(int itemIndex) {
    if (itemIndex == 0) return 0;
    if (itemIndex == 1) return kCallDurationByDtmf;
    if (itemIndex >= 2 && itemIndex < static_cast<int>(kOnLineTimeItems.size())) {
        return itemIndex - 1;
    }
    // No selection: the window has always written item index - 1, cut to 6 bits, which is 62.
    return 62;
}

int OnLineTimeItem(int code) {
    if (code == 0) return 0;
    if (code == kCallDurationByDtmf) return 1;
    const int item = code + 1;
    return item < static_cast<int>(kOnLineTimeItems.size()) ? item : -1;
}

std::string ConnectionHeading(int pageType) {
    return "Соединение " + std::to_string(PageRecord(pageType) + 1);
}

void StoreConnectionPage(const ConnectionPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Connection) return;
    StoreBound(bindings::kConnection, page, images, pageType);
}

ConnectionPage LoadConnectionPage(Images& images, int pageType) {
    ConnectionPage page;
    if (PageKindOf(pageType) != PageKind::Connection) return page;
    LoadBound(bindings::kConnection, page, images, pageType);
    return page;
}

}  // namespace kvx
