// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encoders and decoders of the text fields of the four images. Texts are Windows-1251 byte
// strings exactly as the masked edit boxes hand them over: the mask's full width, a space in
// every position left empty. Decoders return the text without padding.
#include <string>
#include <string_view>

#include "model/fields.h"
#include "model/images.h"

namespace kvx {

// Removes the spaces among the first `width` characters of `text` (everything after a space
// moves one place left), so what was typed ends up packed at the start in its order. Returns the
// number of characters left in the window.
int StripBlanks(std::string& text, int width);
// A decoded text as the masked edit shows it: spaces up to the mask's width.
std::string PadToWidth(std::string text, int width);

// Main image, bytes 109-117: a leading "+" or "-" and up to 17 digits, 18 BCD nibbles.
void EncodeSmsCentre(MainImage& image, std::string_view text);
std::string DecodeSmsCentre(const MainImage& image);
// Bytes 105-108: up to 8 BCD digits.
void EncodePin(MainImage& image, std::string_view text);
std::string DecodePin(const MainImage& image);
// Bytes 95-96: up to 4 BCD digits.
void EncodeDtmfPassword(MainImage& image, std::string_view text);
std::string DecodeDtmfPassword(const MainImage& image);
// Bytes 97-104: up to 8 characters; a shorter text gets one 0x00, then 0xFF to the end.
void EncodeSmsPassword(MainImage& image, std::string_view text);
std::string DecodeSmsPassword(const MainImage& image);

// Test point `point` (0..3): minute in bits 0-5 of byte 128+2n, hour in bits 0-4 of byte 129+2n,
// period code in bits 5-7 of byte 129+2n. The text is "HH:MM" (5 positions). A text without any
// digit switches the point off (hour, minute and period 0) and returns false; otherwise the time
// is stored (hour at most 23, minute at most 59), the period is left alone, and it returns true.
bool EncodeTestTime(MainImage& image, int point, std::string_view text);
// Returns true with "HH:MM"; a stored time out of range is cleared in the image (hour, minute and
// period 0) and gives false with "--:--".
bool DecodeTestTime(MainImage& image, int point, std::string& text);
// The same text without correcting anything, for readers that only look.
std::string TestTimeText(const MainImage& image, int point);

// Phone-number image, bytes 0-8 of connection record k (0..7); the SMS-centre codec.
void EncodePhoneNumber(PhoneImage& image, int k, std::string_view text);
std::string DecodePhoneNumber(const PhoneImage& image, int k);

// Touch-key image, bytes 0-7 of key record k (0..7): 16 hexadecimal digits. Eight 0x00 or eight
// 0xFF bytes mean no key and decode as 16 blanks; "1".."9" and "A".."F" encode as 1..15, every
// other character as 0.
void EncodeKeyCode(TouchImage& image, int k, std::string_view text);
std::string DecodeKeyCode(const TouchImage& image, int k);
// Bytes 8-15 of key record k: an 8-byte text field.
void WriteUserName(TouchImage& image, int k, std::string_view text);
std::string ReadUserName(const TouchImage& image, int k);

// An 8-byte text field at `offset`: a text shorter than 8 is followed by one 0x00 and the bytes
// after it keep what they held; 8 or more characters fill the field with no terminator.
void WriteTextField(AuxImage& image, int offset, std::string_view text);
std::string ReadTextField(const AuxImage& image, int offset);

// Field starts in the text image, as the fields declare them.
constexpr int InputNameOffset(int input) {  // input 0..7
    return fields::kSensName.Record(input).field.offset;
}
constexpr int InputActiveNameOffset(int input) {
    return fields::kSensActSt.Record(input).field.offset;
}
constexpr int InputPassiveNameOffset(int input) {
    return fields::kSensPassSt.Record(input).field.offset;
}
constexpr int OutputNameOffset(int record) {  // relay 1 = 0 .. output 5 = 6
    return fields::kReleName.Record(record).field.offset;
}

}  // namespace kvx
