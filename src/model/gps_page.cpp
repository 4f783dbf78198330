// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/gps_page.h"

#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {

// Writes nothing unless the type is a GPS page; the kGps bindings then decide which bytes each
// field reaches.
void StoreGpsPage(const GpsPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Gps) return;
    StoreBound(bindings::kGps, page, images, pageType);
}

GpsPage LoadGpsPage(Images& images, int pageType) {
    GpsPage page;
    // Any other type gets the struct's defaults.
    if (PageKindOf(pageType) != PageKind::Gps) return page;
    LoadBound(bindings::kGps, page, images, pageType);
    return page;
}

}  // namespace kvx
