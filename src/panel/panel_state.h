// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state query's reply read into the two status panels and the poller's verdict.
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

// Result of the state query when no usable controller answered. A controller that reports this
// state code itself cannot be told apart and is treated the same way.
inline constexpr int NoController = 0xFF;

inline constexpr std::size_t kStateReplyLength = 23;

// Status panel 3 for a state code.
std::string StateText(int code);

struct StateReport {
    int result = NoController;
    std::string line;                    // status panel 3
    std::optional<std::string> version;  // status panel 2; nullopt keeps what it shows
};

// `reply` is what the last attempt read (any length); portName names the port in the texts.
StateReport InterpretStateReply(std::string_view reply, const std::string& portName);

}  // namespace kvx
