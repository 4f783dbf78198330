// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/power_page.h"

#include "model/fields.h"
#include "model/page_type.h"

namespace kvx {

void StorePowerPage(const PowerPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Power) return;
    SetList(images, fields::kPowerSignAverTime, page.powerSignAverTime);
    SetFlag(images, fields::kExtPowerFault, page.extPowerFault);
    SetList(images, fields::kPowerRecoveryTime, page.recoveryTime);
    SetFlag(images, fields::kExtPowerRec, page.extPowerRec);
    SetFlag(images, fields::kSendGpsOnPowerEv, page.sendGpsOnPowerEv);
    SetFlag(images, fields::kSendGpsOnBatteryEv, page.sendGpsOnBatteryEv);
    SetValue(images, fields::kAccDischargeVal, kAccDischargeLimits.Clamp(page.accDischargeVal));
    SetFlag(images, fields::kBatteryDischargeEventEn, page.batteryDischargeEventEn);
    SetFlag(images, fields::kIn8QualLev, page.in8QualLev);
    SetFlag(images, fields::kAllLedsDis, page.allLedsDis);
    SetFlag(images, fields::kActSvStBlinkEn, page.actSvStBlinkEn);
}

PowerPage LoadPowerPage(Images& images, int pageType) {
    PowerPage page;
    if (PageKindOf(pageType) != PageKind::Power) return page;
    page.powerSignAverTime = GetList(images, fields::kPowerSignAverTime);
    page.extPowerFault = GetFlag(images, fields::kExtPowerFault);
    page.recoveryTime = GetList(images, fields::kPowerRecoveryTime);
    page.extPowerRec = GetFlag(images, fields::kExtPowerRec);
    page.sendGpsOnPowerEv = GetFlag(images, fields::kSendGpsOnPowerEv);
    page.sendGpsOnBatteryEv = GetFlag(images, fields::kSendGpsOnBatteryEv);
    page.accDischargeVal = kAccDischargeLimits.Clamp(GetValue(images, fields::kAccDischargeVal));
    page.batteryDischargeEventEn = GetFlag(images, fields::kBatteryDischargeEventEn);
    page.in8QualLev = GetFlag(images, fields::kIn8QualLev);
    page.allLedsDis = GetFlag(images, fields::kAllLedsDis);
    page.actSvStBlinkEn = GetFlag(images, fields::kActSvStBlinkEn);
    return page;
}

}  // namespace kvx
