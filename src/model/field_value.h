// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value given to a field by its stable key, written as a person types it in the window, and
// stored through the same codecs and limits as the page that edits the field. Texts are UTF-8.
//
// What each kind takes:
//   check box          [x] or 1, [ ] or 0
//   three-state box    [x], [~] or [ ] (the GPS box of a connection)
//   list, radio group  an item's text in Russian or English (surrounding blanks ignored), else the
//                      item's index from 0
//   number             a whole number in the shown unit, optionally followed by that unit (in
//                      Russian or English); within the page's range and on its step
//   switching type     "уровень", "импульс" (with the length the box shows), or
//                      "импульс, N Сек." with N in the length's range; or their English
//   PIN, DTMF password digits, up to the box's width; empty clears it
//   phone numbers      digits after an optional leading + or -, up to 18 characters
//   SMS password       letters or digits, up to 8
//   key code           16 hexadecimal digits (either case), or empty for no key
//   user name          letters, digits and blanks, up to 8 (blanks at the end are dropped)
//   names of inputs and outputs   any 8 characters Windows-1251 holds, no control characters
#include <optional>
#include <string>
#include <string_view>

#include "model/field.h"
#include "model/images.h"

namespace kvx {

// Why a value was not applied, with the key and the value it was given.
struct ValueRefusal {
    std::string key;
    std::string value;
    std::string reason;   // of a secret: without any character of the value
    bool secret = false;  // the PIN or a password

    // key = "value": reason; a secret as key = (N characters, hidden): reason
    std::string Message() const;
};

// The field a page edits under this key, or null.
const Field* FindFieldByKey(std::string_view key);

// Stores the value in the field the key names. Only that field's bits change (the GPS box's two
// bits are one field here); every other byte stays as it was. On a refusal (an unknown key too)
// the images are unchanged.
std::optional<ValueRefusal> ApplyFieldValue(Images& images, std::string_view key,
                                            std::string_view text);
// The same for a field already found.
std::optional<ValueRefusal> ApplyFieldValue(Images& images, const Field& field,
                                            std::string_view text);

}  // namespace kvx
