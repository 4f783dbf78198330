// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_keys.h"

#include "model/russian_text.h"

namespace kvx {

std::string KeyCodeText(const Bytes& reply) {
    std::string text;
    // Stops at byte 9 or at the end of the reply, whichever comes first, so a 6-byte reply gives 8
    // digits.
    for (std::size_t i = 2; i < 10 && i < reply.size(); ++i) {
        // High nibble first: the byte 0x3A gives "3A".
        text += HexDigit(reply[i] >> 4);
        text += HexDigit(reply[i]);
    }
    return text;
}

KeyPlacement PlaceKey(const KeyRows& grid, const std::string& code) {
    // Every row is checked for a duplicate before any free row is taken. A code already in row 6
    // is reported even when row 2 is free.
    for (int row = 1; row <= 8; ++row)
        if (grid[row - 1].code == code) return {KeyPlacement::Duplicate, row};
    const std::string freeCell(16, ' ');
    for (int row = 1; row <= 8; ++row)
        if (grid[row - 1].code == freeCell) return {KeyPlacement::Placed, row};
    // No match and no free row: Full, with row 0.
    return {};
}

std::string DuplicateKeyMessage(const std::string& code) {
    return TrRussian("Ключ с кодом: %1, уже внесен в таблицу", {code});
}

}  // namespace kvx
