// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the model tests.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx::test {

inline std::vector<std::uint8_t> Slice(std::span<const std::uint8_t> image, int offset, int count) {
    return {image.begin() + offset, image.begin() + offset + count};
}

// A text padded with spaces to a masked edit's width.
inline std::string Masked(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace kvx::test
