// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Limits of every up-down pair and the widths of the masked edit boxes. The widgets set their
// controls from these; the pages clamp with the same numbers.
#include <string_view>

namespace kvx {

struct UpDownLimits {
    int min = 0;
    int max = 0;
    int step = 1;
    int maxLength = 0;  // characters the edit box accepts

    constexpr int Clamp(int value) const { return value < min ? min : (value > max ? max : value); }
};

// Power page: UpDownAccDischargeVal, percent.
inline constexpr UpDownLimits kAccDischargeLimits{1, 80, 1, 2};
// GPS page: UpDownGPSPeriodVal.
inline constexpr UpDownLimits kGpsPeriodLimits{1, 59, 1, 2};
// GPS page: UpDownBBSavePeriod; the lower limit depends on BBSavePeriodUnit.
inline constexpr UpDownLimits kBbPeriodSecondsLimits{10, 59, 1, 2};
inline constexpr UpDownLimits kBbPeriodMinutesLimits{1, 59, 1, 2};
// Arming page: UpDownDelayARM, seconds.
inline constexpr UpDownLimits kDelayArmLimits{0, 60, 1, 2};
// Input pages: UpDownRecoveryTime, minutes; UpDownDelayTime, seconds (stored in 2-second units).
inline constexpr UpDownLimits kRecoveryTimeLimits{0, 63, 1, 2};
inline constexpr UpDownLimits kAlarmDelayLimits{0, 126, 2, 3};
// Relay and output pages: UpDownRelePulseTime, seconds.
inline constexpr UpDownLimits kRelePulseLimits{1, 250, 1, 3};
// Input pages: the two track bars of the alarm zone.
inline constexpr UpDownLimits kBarrierLimits{0, 255, 1, 3};

constexpr const UpDownLimits& BbPeriodLimits(int unitIndex) {
    return unitIndex == 1 ? kBbPeriodMinutesLimits : kBbPeriodSecondsLimits;
}

// What an up-down takes from its edit box's text: the decimal number the text starts with
// (blanks skipped, an optional sign, digits up to the first other character; no digits give 0),
// limited to the range.
int NumberFromText(std::string_view text, const UpDownLimits& limits);

// Widths of the masked edit boxes: their text always has this many characters, a space in each
// empty position.
inline constexpr int kDtmfPasswordWidth = 4;  // MaskEditDTMFPass  "9999;1; "
inline constexpr int kSmsPasswordWidth = 8;   // MaskEditPassword  "aaaaaaaa;1; "
inline constexpr int kPinWidth = 8;           // MaskEditPIN       "99999999;1; "
inline constexpr int kSmsCentreWidth = 18;    // MaskEditSMSCA     "#99999999999999999;1; "
inline constexpr int kPhoneWidth = 18;        // MaskEditPhone     "#99999999999999999;1; "
inline constexpr int kTestTimeWidth = 5;      // MaskEditTestTime1..4 "!99:99;1;-", empty "  :  "
inline constexpr int kKeyCodeWidth = 16;      // StringGrid1 column 1 "!>aaaaaaaaaaaaaaaa;1; "
inline constexpr int kTextFieldLength = 8;    // names: user names and the text image's fields

}  // namespace kvx
