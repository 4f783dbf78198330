// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Upper-case hexadecimal, the way the controller's frames, the key codes and every byte the tools
// print are written.
#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The digit of the low four bits.
constexpr char HexDigit(std::uint8_t nibble) {
    return kHexDigits[nibble & 0x0F];
}

// '0'-'9' and 'A'-'F'; anything else, lower case included, is 0.
constexpr std::uint8_t HexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return 0;
}

inline void AppendHexByte(std::string& text, std::uint8_t byte) {
    text += HexDigit(byte >> 4);
    text += HexDigit(byte);
}

// "0F"
inline std::string HexByte(std::uint8_t byte) {
    std::string text;
    AppendHexByte(text, byte);
    return text;
}

}  // namespace kvx
