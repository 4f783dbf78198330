// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/codecs.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "model/fields.h"
#include "model/hex.h"
#include "model/limits.h"

namespace kvx {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a typed character: its digit, or 0 for anything else.
unsigned DigitValue(char c) {
    // Blanks and any non-digit count as 0, so "1x" packs the nibbles 1 and 0.
    return IsDigit(c) ? static_cast<unsigned>(c - '0') : 0u;
}

// Packs what was typed into BCD nibbles, high nibble first; 0xF after the last character.
// With `leadingSign` a first "+" or "-" becomes the nibble 0xA (numbers to dial).
void EncodeBcd(std::span<std::uint8_t> field, std::string_view text, bool leadingSign) {
    // Two nibbles a byte: the 9-byte SMS-centre field holds 18 characters, the 2-byte DTMF
    // password 4.
    const int width = static_cast<int>(field.size()) * 2;
    // Characters past the field's width are dropped, and the text is padded to the full width so
    // StripBlanks always sees the whole window; e.g. width 4, "1 2" gives "1 2 ", packed to "12"
    // with n = 2, written as 0x12 0xFF.
    std::string packed(text.substr(0, static_cast<std::size_t>(width)));
    packed.resize(static_cast<std::size_t>(width), ' ');
    const int n = StripBlanks(packed, width);
    // Both signs become 0xA, and DecodeBcd turns a leading 0xA into "+".
    const bool sign = leadingSign && n > 0 && (packed[0] == '+' || packed[0] == '-');
    for (int i = 0; i < static_cast<int>(field.size()); ++i) {
        unsigned high = 2 * i < n ? DigitValue(packed[2 * i]) : 0xF;
        const unsigned low = 2 * i + 1 < n ? DigitValue(packed[2 * i + 1]) : 0xF;
        if (i == 0 && sign) high = 0xA;
        field[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high << 4 | low);
    }
}

std::string DecodeBcd(std::span<const std::uint8_t> field, bool leadingSign) {
    std::string text;
    // Reads nibbles high first and stops at the first 0xF, so an all-0xFF field decodes as an
    // empty text; 0xA after the first nibble falls into the '1' case below.
    for (std::size_t i = 0; i < field.size() * 2; ++i) {
        const unsigned byte = field[i / 2];
        const unsigned nibble = i % 2 == 0 ? byte >> 4 : byte & 0xF;
        if (nibble == 0xF) break;
        if (i == 0 && leadingSign && nibble == 0xA) {
            text += '+';
        } else {
            // 10..14 show the first digit of their decimal form.
            text += nibble < 10 ? static_cast<char>('0' + nibble) : '1';
        }
    }
    return text;
}

// `count` bytes of an image from `offset`, writable when the image is.
template <typename Image>
auto Bytes(Image& image, int offset, int count) {
    return std::span(image).subspan(static_cast<std::size_t>(offset),
                                    static_cast<std::size_t>(count));
}

// An 8-byte text: up to the first 0x00 or 8 characters.
std::string ReadText8(std::span<const std::uint8_t> field) {
    // Stops at the first 0x00; eight non-zero bytes give eight characters with no terminator, and
    // 0xFF bytes are kept as characters.
    std::string text;
    for (const std::uint8_t b : field) {
        if (b == 0) break;
        text += static_cast<char>(b);
    }
    return text;
}

// Characters up to 8; the text's own end (or an embedded 0x00) is written as 0x00 and stops the
// copy, so the bytes after it keep what they held.
void WriteText8(std::span<std::uint8_t> field, std::string_view text) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        field[i] = static_cast<std::uint8_t>(c);
        if (c == '\0') break;
    }
}

}  // namespace

int StripBlanks(std::string& text, int width) {
    // The window cannot extend past the text's end. Each erase shrinks it by one, so characters
    // that shift in from beyond `width` are not counted: "1 2 3" with width 4 becomes "123" but
    // returns 2.
    int window = std::min(width, static_cast<int>(text.size()));
    int i = 0;
    while (i < window) {
        if (text[static_cast<std::size_t>(i)] == ' ') {
            text.erase(static_cast<std::size_t>(i), 1);
            --window;
        } else {
            ++i;
        }
    }
    return window;
}

std::string PadToWidth(std::string text, int width) {
    // A text already at or over the width is returned unchanged, never cut.
    if (static_cast<int>(text.size()) < width) text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

void EncodeSmsCentre(MainImage& image, std::string_view text) {
    EncodeBcd(FieldBytes(image, fields::kSmsCentre), text, true);
}

std::string DecodeSmsCentre(const MainImage& image) {
    return DecodeBcd(FieldBytes(image, fields::kSmsCentre), true);
}

void EncodePin(MainImage& image, std::string_view text) {
    EncodeBcd(FieldBytes(image, fields::kPin), text, false);
}

std::string DecodePin(const MainImage& image) {
    return DecodeBcd(FieldBytes(image, fields::kPin), false);
}

void EncodeDtmfPassword(MainImage& image, std::string_view text) {
    EncodeBcd(FieldBytes(image, fields::kDtmfPassword), text, false);
}

std::string DecodeDtmfPassword(const MainImage& image) {
    return DecodeBcd(FieldBytes(image, fields::kDtmfPassword), false);
}

void EncodeSmsPassword(MainImage& image, std::string_view text) {
    const auto field = FieldBytes(image, fields::kSmsPassword);
    const int width = static_cast<int>(field.size());
    // Cut to the field's 8 bytes but not padded, so the window is the typed length; "ab c" packs
    // to "abc" with n = 3 and is stored as 'a' 'b' 'c' 0x00 and four 0xFF. An empty text gives
    // 0x00 and seven 0xFF, and 8 characters leave no terminator.
    std::string packed(text.substr(0, field.size()));
    const int n = StripBlanks(packed, width);
    for (int i = 0; i < width; ++i) {
        std::uint8_t byte = 0xFF;
        if (i < n) byte = static_cast<std::uint8_t>(packed[static_cast<std::size_t>(i)]);
        if (i == n) byte = 0x00;
        field[static_cast<std::size_t>(i)] = byte;
    }
}

std::string DecodeSmsPassword(const MainImage& image) {
    // 0xFF is taken as a character: a fresh image loads as eight of them.
    return ReadText8(FieldBytes(image, fields::kSmsPassword));
}

namespace {

const fields::TestPoint& PointFields(int point) {
    // No range check: `point` must index kTestPoints.
    return fields::kTestPoints[static_cast<std::size_t>(point)];
}

// Zeroing the period too is what switches the point's test message off.
void ClearPoint(MainImage& image, const fields::TestPoint& f) {
    SetFieldBits(image, f.time.field, 0);
    SetBits(image, f.period.field, 0);
}

std::string TwoDigits(unsigned value) {
    // Only two-digit values are formatted correctly; callers pass values already checked against
    // the last hour and minute.
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

bool EncodeTestTime(MainImage& image, int point, std::string_view text) {
    // Positions past the text's end read as blanks; position 2, the colon, is never looked at.
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };
    const fields::TestPoint& f = PointFields(point);
    if (!IsDigit(at(0)) && !IsDigit(at(1)) && !IsDigit(at(3)) && !IsDigit(at(4))) {
        ClearPoint(image, f);
        return false;
    }
    // Non-digits count as 0 and the result is clamped, so "7 :3 " stores hour 23 (70 clamped) and
    // minute 30.
    const unsigned hour =
        std::min<unsigned>(10 * DigitValue(at(0)) + DigitValue(at(1)), fields::kLastTestHour);
    const unsigned minute =
        std::min<unsigned>(10 * DigitValue(at(3)) + DigitValue(at(4)), fields::kLastTestMinute);
    // The minute takes the field's low `width` bits and the hour the bits above them; the period
    // bits are not touched.
    SetFieldBits(image, f.time.field, minute | hour << f.time.field.width);
    return true;
}

std::string TestTimeText(const MainImage& image, int point) {
    const fields::TestPoint& f = PointFields(point);
    const unsigned time = GetFieldBits(image, f.time.field);
    const unsigned minute = time & f.time.field.AllOnes();
    const unsigned hour = time >> f.time.field.width;
    // Stored values past the limits can only come from the image itself, since EncodeTestTime
    // clamps.
    if (hour > fields::kLastTestHour || minute > fields::kLastTestMinute) return "--:--";
    return TwoDigits(hour) + ":" + TwoDigits(minute);
}

// Takes a writable image because an out-of-range point is cleared here; this is why LoadClockPage
// needs non-const images.
bool DecodeTestTime(MainImage& image, int point, std::string& text) {
    text = TestTimeText(image, point);
    if (text == "--:--") {
        ClearPoint(image, PointFields(point));
        return false;
    }
    return true;
}

void EncodePhoneNumber(PhoneImage& image, int k, std::string_view text) {
    EncodeBcd(FieldBytes(image, fields::kPhoneNumber.Record(k)), text, true);
}

std::string DecodePhoneNumber(const PhoneImage& image, int k) {
    return DecodeBcd(FieldBytes(image, fields::kPhoneNumber.Record(k)), true);
}

void EncodeKeyCode(TouchImage& image, int k, std::string_view text) {
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : ' '; };
    auto field = FieldBytes(image, fields::kKeyCode.Record(k));
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Two characters a byte, high nibble first; a short or blank text fills the rest with 0
        // nibbles, and an all-blank code stores eight 0x00, which decodes as no key.
        field[i] = static_cast<std::uint8_t>(HexValue(at(2 * i)) << 4 | HexValue(at(2 * i + 1)));
    }
}

std::string DecodeKeyCode(const TouchImage& image, int k) {
    const auto field = FieldBytes(image, fields::kKeyCode.Record(k));
    // Both the all-0x00 and the all-0xFF record decode as blanks, so a cleared key and a fresh one
    // look the same on the page.
    const bool allZero = std::all_of(field.begin(), field.end(), [](auto b) { return b == 0x00; });
    const bool allOnes = std::all_of(field.begin(), field.end(), [](auto b) { return b == 0xFF; });
    if (allZero || allOnes) return std::string(kKeyCodeWidth, ' ');
    std::string text;
    for (const std::uint8_t b : field) AppendHexByte(text, b);
    return text;
}

void WriteUserName(TouchImage& image, int k, std::string_view text) {
    WriteText8(FieldBytes(image, fields::kUserName.Record(k)), text);
}

std::string ReadUserName(const TouchImage& image, int k) {
    return ReadText8(FieldBytes(image, fields::kUserName.Record(k)));
}

void WriteTextField(AuxImage& image, int offset, std::string_view text) {
    // Same 8-byte rule as the user names, at an arbitrary offset in the auxiliary image.
    WriteText8(Bytes(image, offset, kTextFieldLength), text);
}

std::string ReadTextField(const AuxImage& image, int offset) {
    return ReadText8(Bytes(image, offset, kTextFieldLength));
}

}  // namespace kvx
