// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connection pages (page types 2-9): the phone-number image record of connection (type - 2):
// its number in bytes 0-8 and its settings in bytes 9-15.
#include <array>
#include <string>

#include "model/images.h"
#include "model/limits.h"

namespace kvx {

// The three states of a box that allows the grey state.
enum class TriState { Unchecked, Grey, Checked };

struct ConnectionPage {
    std::string phone = std::string(kPhoneWidth, ' ');  // MaskEditPhone, Windows-1251, full width
    int dialCount = -1;                                 // ComboBoxDialCount (kAttemptCountItems)
    int smsCount = -1;                                  // ComboBoxSMSCount (kAttemptCountItems)
    int transpPrior = -1;              // ComboBoxTranspPrior, hidden: passes through unchanged
    bool notAck = false;               // CheckBoxNotACK
    std::array<bool, 8> maskDInput{};  // CheckBoxMaskDInput1..8
    bool maskDPower = false;           // CheckBoxMaskDPower
    bool maskDArm = false;             // CheckBoxMaskDArm
    bool maskDDisarm = false;          // CheckBoxMaskDDisarm
    bool maskDTest = false;            // CheckBoxMaskDTest
    bool maskSPower = false;           // CheckBoxMaskSPower
    bool maskSArm = false;             // CheckBoxMaskSArm
    bool maskSDisarm = false;          // CheckBoxMaskSDisarm
    bool maskSTest = false;            // CheckBoxMaskSTest
    std::array<bool, 8> maskSInput{};  // CheckBoxMaskSInput1..8
    TriState dGps =
        TriState::Unchecked;      // CheckBoxDGPS: grey = current coordinate, checked = track
    bool sGps = false;            // CheckBoxSGPS
    int voiceData = -1;           // ComboBoxVoiceData (kVoiceDataItems)
    int groupNum = -1;            // ComboBoxGroupNum (kGroupNumItems)
    int onLineTime = -1;          // ComboBoxOnLineTime (kOnLineTimeItems)
    bool notRcInCall = false;     // CheckBoxNotRcInCall
    int dialTranspWaitTime = -1;  // ComboBoxDialTranspWaitTime (kTranspWaitTimeItems)
    int smsTranspWaitTime = -1;   // ComboBoxSMSTranspWaitTime (kTranspWaitTimeItems)

    bool operator==(const ConnectionPage&) const = default;
};

// "Соединение " followed by the connection's number (UTF-8), for the heading Label74.
std::string ConnectionHeading(int pageType);

void StoreConnectionPage(const ConnectionPage& page, Images& images, int pageType);
ConnectionPage LoadConnectionPage(Images& images, int pageType);

}  // namespace kvx
