// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input page's level display: the three value labels and the alarm colour of the current
// value. Pure, so the window calls them from its track bars, its unit button and the poller's
// level alike.
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

inline constexpr std::size_t kLevelReplyLength = 9;

// One colour for the whole program: red, or the system's button-face colour.
enum class AlarmColour { ButtonFace, Red };

// "В" on the unit button means the labels show percent (the button names the unit a click
// switches to); "%" means volts.
enum class LevelUnit { Percent, Volts };

// The unit button names the unit a click switches to: its caption "%" means the labels show volts.
LevelUnit UnitOfButton(const std::string& caption);
// Volts, on the unit button and after a value (in the chosen language where shown).
inline constexpr std::string_view kVoltsUnit = "В";
// The caption after a click: "В" (or its English) becomes "%", anything else volts in the chosen
// language.
std::string ToggledUnitCaption(const std::string& caption);

// The two limit track bars never cross: the one not moved follows the one moved.
struct Barriers {
    int lo = 0;
    int hi = 0;
    bool operator==(const Barriers&) const = default;
};
Barriers MoveHiBarrier(Barriers barriers, int hi);
Barriers MoveLoBarrier(Barriers barriers, int lo);

// x (0..255) as a label: percent of 255, or volts of the input's full scale (15 V on page types 15
// and 16, 5 V on the others), three significant digits, shortest form, with `decimalSeparator`.
std::string LevelText(int x, LevelUnit unit, int pageType, const std::string& decimalSeparator);

struct LevelLabels {
    std::string hi;
    std::string current;
    std::string lo;
    bool operator==(const LevelLabels&) const = default;
};
LevelLabels LevelLabelTexts(int hi, int current, int lo, LevelUnit unit, int pageType,
                            const std::string& decimalSeparator);

// The levels at which the current value shows red whatever came before, by the active-level item
// (-1: none), as closed ranges within 0..255; a hysteresis item's middle band keeps the colour it
// had and is in none.
struct LevelBand {
    int from = 0;
    int to = 0;
    bool operator==(const LevelBand&) const = default;
};
std::vector<LevelBand> AlarmBands(int activeItem, int lo, int hi);

// The colour after a new level v with limits lo/hi, by the active-level item (-1: none). The two
// hysteresis items keep `current` while v lies between the limits.
AlarmColour NextAlarmColour(AlarmColour current, int activeItem, int v, int lo, int hi);

}  // namespace kvx
