// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/limits.h"

#include <cctype>

namespace kvx {

int NumberFromText(std::string_view text, const UpDownLimits& limits) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Saturate: a long run of digits must not overflow, it is clamped anyway.
        if (value < 1000000) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    return limits.Clamp(static_cast<int>(value));  // saturated above, so it fits an int
}

}  // namespace kvx
