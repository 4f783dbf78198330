// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/printable.h"

#include <cstddef>

namespace kvx {

namespace {

// Length of the well-formed UTF-8 character at text[at], 0 when it is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // The lead byte alone sets the expected length. Any lead below 0xC2 gives 0, since it is
    // either an ASCII byte, a continuation byte, or a lead that could only encode a character in
    // fewer bytes.
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4
                          : lead >= 0xE0               ? 3
                          : lead >= 0xC2               ? 2
                                                       : 0;
    // A sequence that would run past the end of text gives 0. Each following byte must be a
    // continuation byte, whose top bits are 10.
    if (n == 0 || at + n > text.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto u = static_cast<unsigned char>(text[at]);
        if (u < 0x80) {
            shown += u < 0x20 || u == 0x7F ? '?' : text[at];
            ++at;
            continue;
        }
        const std::size_t n = Utf8Length(text, at);
        // The C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F. So a two-byte sequence
        // led by C2 whose second byte is below A0 is a C1 control, and its whole sequence is
        // replaced by a single '?'.
        const bool c1 = n == 2 && u == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (n == 0 || c1) {
            shown += '?';
            // A byte that starts no valid sequence is replaced alone, and scanning resumes at the
            // very next byte.
            at += n == 0 ? 1 : n;
        } else {
            shown.append(text.substr(at, n));
            at += n;
        }
    }
    return shown;
}

}  // namespace kvx
