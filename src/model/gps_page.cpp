// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/gps_page.h"

#include "model/fields.h"
#include "model/page_type.h"

namespace kvx {

void StoreGpsPage(const GpsPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Gps) return;
    SetFlag(images, fields::kGpsTrackingOn, page.trackingOn);
    SetValue(images, fields::kGpsPeriodVal, kGpsPeriodLimits.Clamp(page.periodVal));
    SetList(images, fields::kGpsPeriodUnit, page.periodUnit);
    SetValue(images, fields::kGpsTransport, page.transportSms ? 1 : 0);
    const auto& bbPeriod = fields::kBbSavePeriod;
    const auto& bbUnit = fields::kBbSavePeriodUnit;
    if (page.bbOn) {
        SetList(images, bbUnit, page.bbSavePeriodUnit);
        const int unit = GetList(images, bbUnit);  // as stored: one bit, two items
        SetValue(images, bbPeriod, BbPeriodLimits(unit).Clamp(page.bbSavePeriod));
    } else {
        // The black box has no switch bit of its own: off is period 0 in seconds.
        SetList(images, bbUnit, 0);
        SetValue(images, bbPeriod, 0);
    }
}

GpsPage LoadGpsPage(Images& images, int pageType) {
    GpsPage page;
    if (PageKindOf(pageType) != PageKind::Gps) return page;
    page.trackingOn = GetFlag(images, fields::kGpsTrackingOn);
    page.periodVal = kGpsPeriodLimits.Clamp(GetValue(images, fields::kGpsPeriodVal));
    page.periodUnit = GetList(images, fields::kGpsPeriodUnit);
    page.transportSms = GetValue(images, fields::kGpsTransport) != 0;
    const auto period = GetValue(images, fields::kBbSavePeriod);
    const int unit = GetList(images, fields::kBbSavePeriodUnit);
    page.bbOn = period != 0 || unit != 0;
    page.bbSavePeriodUnit = unit;
    // The unit's lower limit applies: an off black box (period 0 in seconds) shows 10 seconds, a
    // minute unit with period 0 shows 1 minute.
    page.bbSavePeriod = BbPeriodLimits(unit).Clamp(period);
    return page;
}

}  // namespace kvx
