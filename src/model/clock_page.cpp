// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/clock_page.h"

#include <string>

#include "model/codecs.h"
#include "model/fields.h"
#include "model/page_type.h"

namespace kvx {
void StoreClockPage(const ClockPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Clock) return;
    for (int n = 0; n < 4; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // Period first: a blank time then switches the point off, period included.
        SetList(images, fields::kTestPoints[i].period, page.period[i]);
        EncodeTestTime(images.main, n, page.time[i]);
    }
}

ClockPage LoadClockPage(Images& images, int pageType) {
    ClockPage page;
    if (PageKindOf(pageType) != PageKind::Clock) return page;
    for (int n = 0; n < 4; ++n) {
        const auto i = static_cast<std::size_t>(n);
        std::string text;
        DecodeTestTime(images.main, n, text);  // clears an out-of-range point before the period
        page.period[i] = GetList(images, fields::kTestPoints[i].period);
        page.time[i] = text;
    }
    return page;
}

}  // namespace kvx
