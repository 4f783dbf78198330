// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clock page (page type 10): the four test-message points, main image bytes 128-135.
#include <array>
#include <string>

#include "model/images.h"

namespace kvx {

struct ClockPage {
    std::array<int, 4> period{-1, -1, -1, -1};  // ComboBoxTestTime1..4 (kTestTimeItems)
    // MaskEditTestTime1..4: "HH:MM", "  :  " when empty, "--:--" for a time that was out of range.
    std::array<std::string, 4> time{"  :  ", "  :  ", "  :  ", "  :  "};

    bool operator==(const ClockPage&) const = default;
};

// For each point in order: the period first, then the time, so a blank time also switches the
// point's message off.
void StoreClockPage(const ClockPage& page, Images& images, int pageType);
// For each point: the time is decoded first (clearing an out-of-range point in the image), then
// the period is read.
ClockPage LoadClockPage(Images& images, int pageType);

}  // namespace kvx
