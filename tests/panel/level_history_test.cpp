// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/level_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "panel/panel_level.h"

namespace kvx {
namespace {

using namespace std::chrono_literals;
using Clock = LevelHistory::Clock;

// Builds samples one second apart, starting at one second past the zero time point, with each
// level cast to a byte.
std::vector<LevelSample> Levels(const std::vector<int>& levels) {
    std::vector<LevelSample> samples;
    Clock::time_point t{};
    for (int level : levels) samples.push_back({t += 1s, static_cast<std::uint8_t>(level)});
    return samples;
}

TEST(LevelHistoryTest, KeepsTheLastFiveMinutesWithinItsCapacity) {
    // The capacity counts samples, so with one sample a second it is smaller than the five-minute
    // span.
    LevelHistory history(100);
    const Clock::time_point start{};
    // Seconds 0..600 give 601 samples, each with level s % 256.
    for (int s = 0; s <= 600; ++s) history.Add(start + std::chrono::seconds(s), s % 256);
    // One sample a second for ten minutes: the ring holds its capacity, the newest last.
    auto window = history.Window(start + 600s);
    ASSERT_EQ(window.size(), 100u);
    EXPECT_EQ(window.back().level, 600 % 256);
    // A capacity of 100 keeps seconds 501..600.
    EXPECT_EQ(window.front().at, start + 501s);

    LevelHistory roomy(4096);
    for (int s = 0; s <= 600; ++s) roomy.Add(start + std::chrono::seconds(s), 7);
    window = roomy.Window(start + 600s);
    ASSERT_EQ(window.size(), 301u);  // 300..600: the span, both ends in
    EXPECT_EQ(window.front().at, start + 300s);
    EXPECT_EQ(roomy.Size(), 301u);  // what fell out of the span is dropped, not kept
    // Later, with no new sample, the chart empties as the span moves on.
    EXPECT_EQ(roomy.Window(start + 800s).size(), 101u);
    // At 1000 s the span starts at 700 s, after the newest sample.
    EXPECT_TRUE(roomy.Window(start + 1000s).empty());

    roomy.Add(start + 10s, 1);  // older than the newest: ignored
    EXPECT_EQ(roomy.Window(start + 600s).back().level, 7);
    roomy.Add(start + 601s, 300);  // clamped to the byte
    EXPECT_EQ(roomy.Window(start + 601s).back().level, 255);
    roomy.Clear();
    EXPECT_TRUE(roomy.Window(start + 601s).empty());
}

TEST(LevelHistoryTest, InputsKeepTheirOwnHistoryUntilThePortChanges) {
    // Each input keeps its own history, and together they belong to one port.
    InputLevels levels;
    const Clock::time_point t{};
    levels.Add("/dev/ttyUSB0", 0, t + 1s, 10);
    levels.Add("/dev/ttyUSB0", 7, t + 2s, 70);
    // Inputs 0..7 exist, so input 8 is dropped.
    levels.Add("/dev/ttyUSB0", 8, t + 2s, 80);  // no such input
    EXPECT_EQ(levels.Of(0).Size(), 1u);
    EXPECT_EQ(levels.Of(7).Window(t + 2s).back().level, 70);
    // Following the port they already belong to keeps the histories.
    levels.Follow("/dev/ttyUSB0");
    EXPECT_EQ(levels.Of(7).Size(), 1u);
    // A sample from another port drops every input's history and starts again with this one.
    levels.Add("/dev/ttyUSB1", 3, t + 3s, 30);
    EXPECT_EQ(levels.Of(0).Size(), 0u);
    EXPECT_EQ(levels.Of(7).Size(), 0u);
    EXPECT_EQ(levels.Of(3).Size(), 1u);
    // Following no port empties all histories.
    levels.Follow("");
    EXPECT_EQ(levels.Of(3).Size(), 0u);
}

TEST(LevelHistoryTest, ProposedLimitsBracketWhatWasSeen) {
    struct Case {
        const char* what;
        std::vector<int> levels;
        LimitProposal expected;
    };
    const std::vector<int> steady(30, 120);
    // Steady 120 gets the two-step minimum on each side: 118..122. Noisy spans 100..130, a tenth
    // of 30 is 3, giving 97..133. Limits are kept within 0..255, and ten samples are enough while
    // three are not.
    const Case cases[] = {
        {"steady: at least two steps each side", steady, {true, 118, 122}},
        {"noisy: a tenth of the span, rounded up",
         {100, 130, 111, 125, 104, 129, 100, 117, 121, 123, 115},
         {true, 97, 133}},
        {"at 0: not below 0", std::vector<int>(12, 0), {true, 0, 2}},
        {"at 255: not above 255", std::vector<int>(12, 255), {true, 253, 255}},
        {"whole range", {0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, {true, 0, 255}},
        {"too few samples", {100, 101, 102}, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        const LimitProposal p = ProposeLimits(Levels(c.levels));
        EXPECT_EQ(p.ready, c.expected.ready) << c.what;
        EXPECT_EQ(p.lo, c.expected.lo) << c.what;
        EXPECT_EQ(p.hi, c.expected.hi) << c.what;
        // Every case, including a not-ready one, keeps lo at most hi.
        EXPECT_LE(p.lo, p.hi) << c.what;
    }
}

// The shaded bands are exactly the levels at which the label turns red whatever it showed.
TEST(LevelHistoryTest, AlarmBandsAgreeWithTheLabelColour) {
    // Items -1..5 are tried with several limit pairs, including empty, single-level and
    // whole-range ones.
    for (int item = -1; item <= 5; ++item) {
        for (const auto& [lo, hi] : {std::pair{0, 0}, {40, 200}, {128, 128}, {0, 255}, {3, 250}}) {
            const std::vector<LevelBand> bands = AlarmBands(item, lo, hi);
            for (int v = 0; v <= 255; ++v) {
                bool inBand = false;
                for (const LevelBand& b : bands) inBand = inBand || (v >= b.from && v <= b.to);
                // A level counts as alarm only if it turns red from either previous colour, so the
                // result cannot depend on what the label showed before.
                const bool alwaysRed =
                    NextAlarmColour(AlarmColour::ButtonFace, item, v, lo, hi) == AlarmColour::Red &&
                    NextAlarmColour(AlarmColour::Red, item, v, lo, hi) == AlarmColour::Red;
                // ASSERT stops at the first mismatch instead of repeating failures over the
                // remaining levels.
                ASSERT_EQ(inBand, alwaysRed)
                    << "item " << item << " lo " << lo << " hi " << hi << " v " << v;
            }
        }
    }
}

}  // namespace
}  // namespace kvx
