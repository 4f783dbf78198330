// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/typed_text.h"

#include <cstdint>

#include "model/cp1251.h"

namespace kvx {

// The lead byte's high bits give the length and its low bits the first payload bits, and each
// continuation byte must match 10xxxxxx and adds six more. For "\xD0\x90", 0xD0 gives n = 2 and cp
// = 0x10, then cp = 0x10 << 6 | 0x10 = 0x410. The caller must pass at < text.size().
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is refused rather than read past the end.
    if (at + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (next & 0x3Fu);
    }
    // kLeast[n] is the smallest code point that needs n bytes, so anything below it is an overlong
    // form. For example, "\xC0\x80" decodes to 0, which is below 0x80, so it is refused.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// True only when the round trip through Windows-1251 and back gives the same bytes.
bool StoredAsShown(std::string_view utf8) {
    return Cp1251ToUtf8(Utf8ToCp1251(utf8)) == utf8;
}

std::string FirstUnstoredCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8SequenceLength(utf8, i);
        // A broken sequence is taken as its single lead byte, so the scan never stands on a length
        // of 0.
        const std::string_view one = utf8.substr(i, n == 0 ? 1 : n);
        if (n == 0 || !StoredAsShown(one)) return std::string(one);
        i += n;
    }
    return {};
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // An all-blank text gives an empty view. Past this point find_last_not_of cannot return npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsMaskLetterOrDigit(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0) return true;  // А..я
    // Ђ Ѓ ѓ Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ Ў ў Ј Ґ Ё Є Ї І і ґ µ ё є ј Ѕ ѕ ї
    static constexpr std::string_view kOtherLetters =
        "\x80\x81\x83\x8A\x8C\x8D\x8E\x8F\x90\x9A\x9C\x9D\x9E\x9F\xA1\xA2"
        "\xA3\xA5\xA8\xAA\xAF\xB2\xB3\xB4\xB5\xB8\xBA\xBC\xBD\xBE\xBF";
    // Below 0xC0, only the listed bytes count as letters; punctuation, symbols and controls are
    // refused.
    return kOtherLetters.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace kvx
