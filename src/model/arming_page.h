// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arming-input page (page type 13): main image bytes 121-126 and the eight keys of the
// touch-key image.
#include <array>
#include <string>

#include "model/images.h"
#include "model/limits.h"

namespace kvx {

struct ArmingPage {
    // Index of the checked radio button: 0 RadioButtonPulsAD, 1 RadioButtonLevelAD,
    // 2 RadioButtonPulsARM, 3 RadioButtonTouchAD; -1 with none checked leaves the mode as stored.
    int mode = -1;
    int delayArm = kDelayArmLimits.min;  // UpDownDelayARM / EditDelayARM, seconds
    std::array<int, 7> armToRele{-1, -1, -1, -1, -1, -1, -1};     // ComboBoxArmToRele1..7
    std::array<int, 7> disarmToRele{-1, -1, -1, -1, -1, -1, -1};  // ComboBoxDisarmToRele1..7
    int adHint = -1;                                              // ComboBoxADHint (kAdHintItems)
    bool sendGpsOnArm = false;                                    // CheckBoxSendGPS_onARM
    bool sendGpsOnDisarm = false;                                 // CheckBoxSendGPS_onDISARM
    // StringGrid1 rows 1..8: column 1 the key code (16 characters, blanks for no key), column 2
    // the user name (Windows-1251, up to 8 characters).
    std::array<std::string, 8> keyCode{};
    std::array<std::string, 8> userName{};

    bool operator==(const ArmingPage&) const = default;
};

void StoreArmingPage(const ArmingPage& page, Images& images, int pageType);
ArmingPage LoadArmingPage(Images& images, int pageType);

}  // namespace kvx
