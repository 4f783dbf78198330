// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level an input reported over the last minutes, for the input page's chart, and the limits
// that would bracket what was seen. Bounded: a fixed ring per input, whatever the poll rate.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

struct LevelSample {
    std::chrono::steady_clock::time_point at;
    std::uint8_t level = 0;
};

class LevelHistory {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kSpan{300};

    explicit LevelHistory(std::size_t capacity = 1024);

    // A sample older than the newest is ignored: the chart only moves forward.
    void Add(Clock::time_point at, int level);
    void Clear();
    // The samples of the last kSpan before `now`, oldest first.
    std::vector<LevelSample> Window(Clock::time_point now) const;
    std::size_t Size() const { return count_; }

  private:
    std::vector<LevelSample> ring_;
    std::size_t first_ = 0;  // the oldest sample
    std::size_t count_ = 0;
};

// The histories of the eight inputs as read on one port: the samples of another port (a port
// change, or the same name now leading elsewhere after a reopen is not told apart) start them
// all empty.
class InputLevels {
  public:
    static constexpr int kInputs = 8;
    // Forgets everything when `port` is not the port the histories belong to.
    void Follow(const std::string& port);
    // A sample of input 0..7 read on `port`; other inputs are ignored.
    void Add(const std::string& port, int input, LevelHistory::Clock::time_point at, int level);
    const LevelHistory& Of(int input) const { return inputs_.at(input); }

  private:
    std::string port_;
    std::array<LevelHistory, kInputs> inputs_;
};

// Limits set around the normal band that was seen: its lowest and highest level widened by a
// tenth of the span (at least 2 steps), within 0..255.
struct LimitProposal {
    bool ready = false;  // enough samples to propose anything
    int lo = 0;
    int hi = 0;
};
inline constexpr std::size_t kFewestSamplesForLimits = 10;
LimitProposal ProposeLimits(const std::vector<LevelSample>& samples);

}  // namespace kvx
