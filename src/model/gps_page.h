// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GPS page (page type 12): main image bytes 136, 137 and 139.
#include "model/images.h"
#include "model/limits.h"

namespace kvx {

struct GpsPage {
    bool trackingOn = false;               // CheckBoxGPSTrackingOn
    int periodVal = kGpsPeriodLimits.min;  // UpDownGPSPeriodVal / EditGPSPeriodVal
    int periodUnit = -1;                   // ComboBoxGPSPeriodUnit (kGpsPeriodUnitItems)
    bool transportSms = false;             // RadioButtonTrSMS checked (else RadioButtonTrModem)
    bool bbOn = false;                     // CheckBoxBBOnOff
    int bbSavePeriod = kBbPeriodSecondsLimits.min;  // UpDownBBSavePeriod / EditBBSavePeriod
    int bbSavePeriodUnit = 0;                       // BBSavePeriodUnit (kBbSavePeriodUnitItems)

    bool operator==(const GpsPage&) const = default;
};

// With the black box off, bits 0-6 of byte 137 are cleared whatever period and unit are shown.
void StoreGpsPage(const GpsPage& page, Images& images, int pageType);
// The black box is on when bits 0-5 of byte 137 are not 0 or bit 6 is 1; the period is limited
// by the unit's range (10..59 seconds, 1..59 minutes), so an off black box shows 10 seconds.
GpsPage LoadGpsPage(Images& images, int pageType);

}  // namespace kvx
