// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1251 <-> UTF-8 at the edge: the images hold single-byte Windows-1251 texts, the screen
// and the terminal speak UTF-8. A table, so no locale is needed.
#include <string>
#include <string_view>

namespace kvx {

// The one byte without a character in Windows-1251.
inline constexpr unsigned char kCp1251Unassigned = 0x98;

// Every byte has a character, so every text comes back byte for byte; 0x98, which has none in
// Windows-1251, becomes the private-use U+F898.
std::string Cp1251ToUtf8(std::string_view bytes);
// A character Windows-1251 cannot hold, or a broken UTF-8 sequence, becomes "?".
std::string Utf8ToCp1251(std::string_view text);

// Windows-1251 bytes as UTF-8, with control characters written as \xNN: a text from a file or
// from the line must not drive the terminal (or the editor) that shows it. So is the byte without
// a character, which would show as nothing.
std::string PrintableCp1251(std::string_view cp1251);

}  // namespace kvx
