// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/level_history.h"

#include <algorithm>

namespace kvx {

// A capacity of 0 becomes 1, so the modulo by ring_.size() below never divides by zero.
LevelHistory::LevelHistory(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

void LevelHistory::Add(Clock::time_point at, int level) {
    // Index first_ + count_ - 1, wrapped, is the newest sample.
    if (count_ > 0 && at < ring_[(first_ + count_ - 1) % ring_.size()].at) return;
    // The level is clamped to a byte: 300 is stored as 255 and -5 as 0.
    const LevelSample sample{at, static_cast<std::uint8_t>(std::clamp(level, 0, 255))};
    if (count_ < ring_.size()) {
        ring_[(first_ + count_) % ring_.size()] = sample;
        ++count_;
    } else {
        // When the ring is full, the new sample overwrites the oldest and first_ moves on to the
        // next oldest.
        ring_[first_] = sample;
        first_ = (first_ + 1) % ring_.size();
    }
    // What fell out of the span is gone for good: a restart of the chart is not needed.
    while (count_ > 0 && at - ring_[first_].at > kSpan) {
        first_ = (first_ + 1) % ring_.size();
        --count_;
    }
}

void LevelHistory::Clear() {
    first_ = 0;
    count_ = 0;
}

std::vector<LevelSample> LevelHistory::Window(Clock::time_point now) const {
    std::vector<LevelSample> window;
    window.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        const LevelSample& s = ring_[(first_ + i) % ring_.size()];
        // Drops samples older than kSpan and also any that are later than `now`.
        if (now - s.at <= kSpan && s.at <= now) window.push_back(s);
    }
    return window;
}

void InputLevels::Follow(const std::string& port) {
    // The same port name keeps its histories.
    if (port == port_) return;
    port_ = port;
    for (LevelHistory& history : inputs_) history.Clear();
}

void InputLevels::Add(const std::string& port, int input, LevelHistory::Clock::time_point at,
                      int level) {
    Follow(port);
    // A port change still clears everything even when the input number is out of range, because
    // Follow runs first.
    if (input >= 0 && input < kInputs) inputs_[input].Add(at, level);
}

LimitProposal ProposeLimits(const std::vector<LevelSample>& samples) {
    if (samples.size() < kFewestSamplesForLimits) return {};
    const auto [low, high] = std::minmax_element(
        samples.begin(), samples.end(),
        [](const LevelSample& a, const LevelSample& b) { return a.level < b.level; });
    const int span = high->level - low->level;
    // The margin is a tenth of the span, rounded up, and at least 2. Levels 100..150 give span 50,
    // margin 5 and limits 95..155. Levels 0..5 give margin 2, and the limits become 0..7 after the
    // clamp.
    const int margin = std::max((span + 9) / 10, 2);
    return {true, std::max(low->level - margin, 0), std::min(high->level + margin, 255)};
}

}  // namespace kvx
