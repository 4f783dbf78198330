// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's edit boxes let a person type, for texts that come from elsewhere (a table of
// per-unit values): a character is taken only when Windows-1251 stores it as it is shown, and a
// mask's letter-or-digit position takes only letters and digits.
#include <cstddef>
#include <string>
#include <string_view>

namespace kvx {

// Bytes in the well-formed UTF-8 sequence that starts at text[at] (no overlong forms, no
// surrogates, nothing above U+10FFFF); 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
bool IsUtf8(std::string_view text);

// The text comes back unchanged through Windows-1251: every character of it is stored as shown.
bool StoredAsShown(std::string_view utf8);
// The first character that Windows-1251 cannot hold (a broken sequence counts as one byte), or
// an empty text when there is none.
std::string FirstUnstoredCharacter(std::string_view utf8);

// A Windows-1251 byte that an input mask's "n" position takes: a letter or a digit of any script
// (as Qt classifies characters), of which Windows-1251 holds the Latin and Cyrillic ones and "µ".
bool IsMaskLetterOrDigit(unsigned char cp1251);
// The text without the blanks and tabs around it (a spreadsheet's or a typist's).
std::string_view TrimBlanks(std::string_view text);

// A byte no edit box lets a person type: the C0 controls and DEL.
constexpr bool IsControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace kvx
