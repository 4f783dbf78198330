// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input pages (page types 15-22): the 10-byte main image record of input (type - 15) and the
// input's three texts in the text image.
#include <array>
#include <string>

#include "model/images.h"
#include "model/limits.h"

namespace kvx {

struct InputPage {
    bool sensEn = false;          // CheckBoxSensEn
    std::string sensName;         // ComboBoxSensName text (Windows-1251, up to 8 characters)
    std::string sensActSt;        // ComboBoxSensActSt text
    std::string sensPassSt;       // ComboBoxSensPassSt text
    int sensType = -1;            // ComboBoxSensType (kSensTypeItems)
    int sensActLevel = -1;        // ComboBoxSensActLevel (kSensActLevelItems)
    int hiBarrier = 0;            // TrackBarHiBarrier, 0..255
    int loBarrier = 0;            // TrackBarLoBarrier, 0..255
    bool zone24h = false;         // CheckBox24HZone
    int listenNum = -1;           // ComboBoxListenNum (kListenNumItems)
    bool releToAlarm = false;     // CheckBoxReleToAlarm
    bool z24hAlarmBlock = false;  // CheckBoxZ24HAlarmBlock
    int averageTime = -1;         // ComboBoxAverageTime (kAverageTimeItems)
    int alarmDelay = 0;           // UpDownDelayTime / EditAlarmDelay, seconds (stored / 2)
    int recoveryTime = 0;         // UpDownRecoveryTime / EditRecoveryTime, minutes
    std::array<int, 7> actRele{-1, -1, -1, -1, -1, -1, -1};   // ComboBoxActRele1..7
    int actArmDisMode = -1;                                   // ComboBoxActArmDisMode
    std::array<int, 7> passRele{-1, -1, -1, -1, -1, -1, -1};  // ComboBoxPassRele1..7
    int passArmDisMode = -1;                                  // ComboBoxPassArmDisMode
    int gpsAction = -1;                                       // ComboBoxGPSAction (kGpsActionItems)

    bool operator==(const InputPage&) const = default;
};

// "Вход " followed by the input's number (UTF-8), for the heading Label10.
std::string InputHeading(int pageType);

void StoreInputPage(const InputPage& page, Images& images, int pageType);
// The upper track bar is set before the lower one, so a lower limit above the upper drags the
// upper up: both show the stored lower value.
InputPage LoadInputPage(Images& images, int pageType);

}  // namespace kvx
