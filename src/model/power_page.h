// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Power and indication page (page type 11): main image bytes 118-120 and 127.
#include "model/images.h"
#include "model/limits.h"

namespace kvx {

struct PowerPage {
    int powerSignAverTime = -1;       // ComboBoxPowerSignAverTime (kPowerSignAverTimeItems)
    bool extPowerFault = false;       // CheckBoxExtPowerFault
    int recoveryTime = -1;            // ComboBoxRecoveryTime (kRecoveryTimeItems)
    bool extPowerRec = false;         // CheckBoxExtPowerRec
    bool sendGpsOnPowerEv = false;    // CheckBoxSendGPS_onPowerEv
    bool sendGpsOnBatteryEv = false;  // CheckBoxSendGPS_onBatteryEv
    int accDischargeVal = kAccDischargeLimits.min;  // UpDownAccDischargeVal / EditAccDischargeVal
    bool batteryDischargeEventEn = false;           // CheckBoxBatteryDischargeEventEn
    bool in8QualLev = false;                        // CheckBoxIn8QualLev
    bool allLedsDis = false;                        // CheckBoxAllLedsDis
    bool actSvStBlinkEn = false;                    // CheckBoxActSvStBlinkEn

    bool operator==(const PowerPage&) const = default;
};

void StorePowerPage(const PowerPage& page, Images& images, int pageType);
PowerPage LoadPowerPage(Images& images, int pageType);

}  // namespace kvx
