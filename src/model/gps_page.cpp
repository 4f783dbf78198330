// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/gps_page.h"

#include "model/page_fields.h"
#include "model/page_type.h"

namespace kvx {

void StoreGpsPage(const GpsPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Gps) return;
    const int t = pageType;
    SetFlag(images, PageField(t, "CheckBoxGPSTrackingOn"), page.trackingOn);
    SetField(images, PageField(t, "EditGPSPeriodVal"),
             static_cast<unsigned>(kGpsPeriodLimits.Clamp(page.periodVal)));
    SetList(images, PageField(t, "ComboBoxGPSPeriodUnit"), page.periodUnit);
    SetFlag(images, PageField(t, "RadioButtonTrSMS"), page.transportSms);
    const Field& bbPeriod = PageField(t, "EditBBSavePeriod");
    const Field& bbUnit = PageField(t, "BBSavePeriodUnit");
    if (page.bbOn) {
        SetList(images, bbUnit, page.bbSavePeriodUnit);
        const auto unit = static_cast<int>(GetField(images, bbUnit));  // as stored
        SetField(images, bbPeriod,
                 static_cast<unsigned>(BbPeriodLimits(unit).Clamp(page.bbSavePeriod)));
    } else {
        // The black box has no switch bit of its own: off is period 0 in seconds.
        SetField(images, bbUnit, 0);
        SetField(images, bbPeriod, 0);
    }
}

GpsPage LoadGpsPage(Images& images, int pageType) {
    GpsPage page;
    if (PageKindOf(pageType) != PageKind::Gps) return page;
    const int t = pageType;
    page.trackingOn = GetFlag(images, PageField(t, "CheckBoxGPSTrackingOn"));
    page.periodVal = kGpsPeriodLimits.Clamp(
        static_cast<int>(GetField(images, PageField(t, "EditGPSPeriodVal"))));
    page.periodUnit = GetList(images, PageField(t, "ComboBoxGPSPeriodUnit"));
    page.transportSms = GetFlag(images, PageField(t, "RadioButtonTrSMS"));
    const auto period = static_cast<int>(GetField(images, PageField(t, "EditBBSavePeriod")));
    const auto unit = static_cast<int>(GetField(images, PageField(t, "BBSavePeriodUnit")));
    page.bbOn = period != 0 || unit != 0;
    page.bbSavePeriodUnit = unit;
    // The unit's lower limit applies: an off black box (period 0 in seconds) shows 10 seconds, a
    // minute unit with period 0 shows 1 minute.
    page.bbSavePeriod = BbPeriodLimits(unit).Clamp(period);
    return page;
}

}  // namespace kvx
