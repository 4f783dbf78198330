// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/power_page.h"

#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {

void StorePowerPage(const PowerPage& page, Images& images, int pageType) {
    // A call with any other page type writes nothing rather than writing power fields under
    // another page's type.
    if (PageKindOf(pageType) != PageKind::Power) return;
    // Each member of the page is written through the power page's binding table.
    StoreBound(bindings::kPower, page, images, pageType);
}

PowerPage LoadPowerPage(Images& images, int pageType) {
    PowerPage page;
    // For any other page type, the struct's defaults come back: -1 for the combo boxes, the
    // minimum for the discharge value, false for the check boxes.
    if (PageKindOf(pageType) != PageKind::Power) return page;
    LoadBound(bindings::kPower, page, images, pageType);
    return page;
}

}  // namespace kvx
