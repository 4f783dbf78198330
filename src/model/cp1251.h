// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1251 <-> UTF-8 at the edge: the images hold single-byte Windows-1251 texts, the screen
// and the terminal speak UTF-8. A table, so no locale is needed.
#include <string>
#include <string_view>

namespace kvx {

// Every byte has a character (0x98, unassigned, becomes U+FFFD).
std::string Cp1251ToUtf8(std::string_view bytes);
// A character Windows-1251 cannot hold, or a broken UTF-8 sequence, becomes "?".
std::string Utf8ToCp1251(std::string_view text);

}  // namespace kvx
