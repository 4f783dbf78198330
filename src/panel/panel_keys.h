// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key presented at the controller's reader entered into the key grid.
#include <cstdint>
#include <string>

#include "link/frame.h"
#include "panel/panel_view.h"

namespace kvx {

inline constexpr const char* kKeyRegistrationCaption = "Регистрация ключей Touch Memory";
inline constexpr std::size_t kTouchKeyReplyLength = 23;

// Code bytes 2..9 of a decoded touch key reply as 16 upper-case hex digits.
std::string KeyCodeText(const Bytes& reply);

struct KeyPlacement {
    enum Kind { Duplicate, Placed, Full } kind = Full;
    int row = 0;  // 1..8: the row holding the code (Duplicate) or the row it went to (Placed)
};
// The first row whose code cell equals `code` exactly is a duplicate; otherwise the first row
// whose code cell is 16 blanks gets the key, named KEY<row>. Anything else in a code cell, a half
// typed code too, counts as occupied.
KeyPlacement PlaceKey(const KeyRows& grid, const std::string& code);
std::string DuplicateKeyMessage(const std::string& code);

}  // namespace kvx
