// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/limits.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx {
namespace {

// What an up-down takes from the text typed into its box.
TEST(NumberFromText, TakesTheLeadingNumberWithinTheRange) {
    struct Case {
        std::string text;
        const UpDownLimits* limits;
        int value;
    };
    const Case cases[] = {
        {"95", &kAccDischargeLimits, 80},      // above the range: the upper end
        {"", &kAccDischargeLimits, 1},         // cleared box: 0, raised to the lower end
        {" 12abc", &kAccDischargeLimits, 12},  // blanks skipped, stops at a non-digit
        {"+7", &kGpsPeriodLimits, 7},
        {"-5", &kDelayArmLimits, 0},
        {"5", &kBbPeriodSecondsLimits, 10},
        {"5", &kBbPeriodMinutesLimits, 5},
        {"x9", &kRelePulseLimits, 1},                      // no digits first: 0
        {"99999999999999999999", &kRelePulseLimits, 250},  // no overflow
        {"126", &kAlarmDelayLimits, 126},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFromText(c.text, *c.limits), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace kvx
