// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Relay and output pages (page types 24-30): the 2-byte main image record (type - 24) and its
// name in the text image.
#include <string>

#include "model/images.h"
#include "model/limits.h"

namespace kvx {

struct OutputPage {
    bool releEn = false;   // CheckBoxReleEn
    std::string releName;  // ComboBoxReleName text (Windows-1251, up to 8 characters)
    bool pulse = false;    // RadioButtonRelePulse checked (else RadioButtonReleLevel)
    int pulseTime = kRelePulseLimits.min;  // UpDownRelePulseTime / EditRelePulseTime, seconds
    bool smsControlEn = false;             // CheckBoxSMSControlEn
    bool dtmfControlEn = false;            // CheckBoxDTMFControlEn
    bool releInversion = false;            // CheckBoxReleInversion

    bool operator==(const OutputPage&) const = default;
};

// "Реле 1", "Реле 2", "Выход 1" .. "Выход 5" (UTF-8), for the heading Label6.
std::string OutputHeading(int pageType);
// "Разрешено" on relay pages, "Разрешен" on output pages: the caption of CheckBoxReleEn, from the
// field table. Only for the relay and output page types.
std::string OutputEnableCaption(int pageType);

// Level switching stores 0 whatever length the disabled box still shows.
void StoreOutputPage(const OutputPage& page, Images& images, int pageType);
OutputPage LoadOutputPage(Images& images, int pageType);

}  // namespace kvx
