// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/power_page.h"

#include "model/page_fields.h"
#include "model/page_type.h"

namespace kvx {

void StorePowerPage(const PowerPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Power) return;
    const int t = pageType;
    SetList(images, PageField(t, "ComboBoxPowerSignAverTime"), page.powerSignAverTime);
    SetFlag(images, PageField(t, "CheckBoxExtPowerFault"), page.extPowerFault);
    SetList(images, PageField(t, "ComboBoxRecoveryTime"), page.recoveryTime);
    SetFlag(images, PageField(t, "CheckBoxExtPowerRec"), page.extPowerRec);
    SetFlag(images, PageField(t, "CheckBoxSendGPS_onPowerEv"), page.sendGpsOnPowerEv);
    SetFlag(images, PageField(t, "CheckBoxSendGPS_onBatteryEv"), page.sendGpsOnBatteryEv);
    SetField(images, PageField(t, "EditAccDischargeVal"),
             static_cast<unsigned>(kAccDischargeLimits.Clamp(page.accDischargeVal)));
    SetFlag(images, PageField(t, "CheckBoxBatteryDischargeEventEn"), page.batteryDischargeEventEn);
    SetFlag(images, PageField(t, "CheckBoxIn8QualLev"), page.in8QualLev);
    SetFlag(images, PageField(t, "CheckBoxAllLedsDis"), page.allLedsDis);
    SetFlag(images, PageField(t, "CheckBoxActSvStBlinkEn"), page.actSvStBlinkEn);
}

PowerPage LoadPowerPage(Images& images, int pageType) {
    PowerPage page;
    if (PageKindOf(pageType) != PageKind::Power) return page;
    const int t = pageType;
    page.powerSignAverTime = GetList(images, PageField(t, "ComboBoxPowerSignAverTime"));
    page.extPowerFault = GetFlag(images, PageField(t, "CheckBoxExtPowerFault"));
    page.recoveryTime = GetList(images, PageField(t, "ComboBoxRecoveryTime"));
    page.extPowerRec = GetFlag(images, PageField(t, "CheckBoxExtPowerRec"));
    page.sendGpsOnPowerEv = GetFlag(images, PageField(t, "CheckBoxSendGPS_onPowerEv"));
    page.sendGpsOnBatteryEv = GetFlag(images, PageField(t, "CheckBoxSendGPS_onBatteryEv"));
    page.accDischargeVal = kAccDischargeLimits.Clamp(
        static_cast<int>(GetField(images, PageField(t, "EditAccDischargeVal"))));
    page.batteryDischargeEventEn = GetFlag(images, PageField(t, "CheckBoxBatteryDischargeEventEn"));
    page.in8QualLev = GetFlag(images, PageField(t, "CheckBoxIn8QualLev"));
    page.allLedsDis = GetFlag(images, PageField(t, "CheckBoxAllLedsDis"));
    page.actSvStBlinkEn = GetFlag(images, PageField(t, "CheckBoxActSvStBlinkEn"));
    return page;
}

}  // namespace kvx
