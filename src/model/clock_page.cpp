// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clock_page.h"

#include <string>

#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {
// Does nothing unless the page type is the clock kind, so a call with another page's type leaves
// the images untouched.
void StoreClockPage(const ClockPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Clock) return;
    StoreBound(bindings::kClock, page, images, pageType);
}

// For any other page type this returns the defaults: periods -1 and blank "  :  " times.
ClockPage LoadClockPage(Images& images, int pageType) {
    ClockPage page;
    if (PageKindOf(pageType) != PageKind::Clock) return page;
    LoadBound(bindings::kClock, page, images, pageType);
    return page;
}

}  // namespace kvx
