// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_level.h"

#include <array>
#include <charconv>

#include "model/page_type.h"
#include "model/russian_text.h"

namespace kvx {

LevelUnit UnitOfButton(const std::string& caption) {
    // Any caption other than "%" means percent, including the volts sign in any language.
    return caption == "%" ? LevelUnit::Volts : LevelUnit::Percent;
}

std::string ToggledUnitCaption(const std::string& caption) {
    const std::string volts = TrRussian(kVoltsUnit);
    // Both the source "В" and its translation count as volts, so the toggle works whatever
    // language the caption was written in.
    return caption == kVoltsUnit || caption == volts ? "%" : volts;
}

Barriers MoveHiBarrier(Barriers b, int hi) {
    b.hi = hi;
    // Example: lo 100 with hi moved to 50 gives lo 50 as well.
    if (b.hi < b.lo) b.lo = b.hi;
    return b;
}

Barriers MoveLoBarrier(Barriers b, int lo) {
    b.lo = lo;
    if (b.lo > b.hi) b.hi = b.lo;
    return b;
}

std::string LevelText(int x, LevelUnit unit, int pageType, const std::string& decimalSeparator) {
    double value = 0;
    std::string suffix = " %";
    if (unit == LevelUnit::Percent) {
        // Example: 128 gives 50.196..., shown as "50.2 %".
        value = x * 100.0 / 255.0;
    } else {
        // The first two input page types use a 15 V scale, so 255 gives 15. The other page types
        // use 5 V, so 255 gives 5.
        value = x * (pageType == kFirstInputPage || pageType == kFirstInputPage + 1 ? 15.0 : 5.0) /
                255.0;
        suffix = " " + TrRussian(kVoltsUnit);
    }
    // to_chars ignores the C locale, which the window's toolkit may have changed.
    std::array<char, 32> buffer{};
    // Three significant digits in general form: 100.0 gives "100" and 0.392... gives "0.392". The
    // separator is swapped afterwards.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 3);
    std::string text;
    for (const char* p = buffer.data(); p != result.ptr; ++p) {
        if (*p == '.')
            text += decimalSeparator;
        else
            text += *p;
    }
    return text + suffix;
}

LevelLabels LevelLabelTexts(int hi, int current, int lo, LevelUnit unit, int pageType,
                            const std::string& decimalSeparator) {
    return {LevelText(hi, unit, pageType, decimalSeparator),
            LevelText(current, unit, pageType, decimalSeparator),
            LevelText(lo, unit, pageType, decimalSeparator)};
}

AlarmColour NextAlarmColour(AlarmColour current, int activeItem, int v, int lo, int hi) {
    constexpr AlarmColour red = AlarmColour::Red;
    constexpr AlarmColour normal = AlarmColour::ButtonFace;
    switch (activeItem) {
        case 0:
            // Red at or below lo and at or above hi; normal only strictly between them.
            return v <= lo ? red : v < hi ? normal : red;
        case 1:
            // Red only at or below lo.
            return v > lo ? normal : red;
        case 2:
            // An inverted window: red from lo to hi inclusive, normal outside it.
            return v < lo || v > hi ? normal : red;
        case 3:
            // Red at or above hi.
            return v < hi ? normal : red;
        case 4:
            // Hysteresis with lo 50 and hi 200: a value of 100 stays red after 40 and stays normal
            // after 210. When lo equals hi, the red test is checked first and wins.
            return v <= lo ? red : v >= hi ? normal : current;
        case 5:
            // The mirror of item 4: red at or above hi, cleared only at or below lo.
            return v >= hi ? red : v <= lo ? normal : current;
        default:
            // With no active item (-1) or an unknown one, the colour stays as it was.
            return current;
    }
}

std::vector<LevelBand> AlarmBands(int activeItem, int lo, int hi) {
    const LevelBand below{0, lo};
    const LevelBand above{hi, 255};
    switch (activeItem) {
        case 0:
            // These bands are the sets that NextAlarmColour forces red. Items 4 and 5 list only
            // their forcing band, because their middle band keeps its colour.
            return {below, above};
        case 1:
        case 4:
            return {below};
        case 2:
            return {{lo, hi}};
        case 3:
        case 5:
            return {above};
        default:
            return {};
    }
}

}  // namespace kvx
