// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/input_page.h"

#include <algorithm>
#include <string>

#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {
std::string InputHeading(int pageType) {
    return "Вход " + std::to_string(PageRecord(pageType) + 1);
}

void StoreInputPage(const InputPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Input) return;
    StoreBound(bindings::kInput, page, images, pageType);
}

InputPage LoadInputPage(Images& images, int pageType) {
    InputPage page;
    if (PageKindOf(pageType) != PageKind::Input) return page;
    LoadBound(bindings::kInput, page, images, pageType);
    // The upper track bar is set first: a lower limit above the upper drags the upper up.
    page.hiBarrier = std::max(page.hiBarrier, page.loBarrier);
    return page;
}

}  // namespace kvx
