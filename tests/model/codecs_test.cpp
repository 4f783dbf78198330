// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/codecs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/images.h"
#include "test_bytes.h"

namespace kvx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Masked;
using test::Slice;

// StripBlanks looks only at the first width characters, moves the non-blank ones to the front in
// their order, and returns their count; for example "12 4" with width 4 packs to "124" and returns
// 3.
TEST(StripBlanks, PacksWhatWasTypedAndCountsIt) {
    struct Case {
        std::string text;
        int width;
        std::string packedStart;
        int count;
    };
    const Case cases[] = {
        {"12 4", 4, "124", 3},  {"    ", 4, "", 0}, {" 1 2 3 ", 7, "123", 3},
        {"1234", 4, "1234", 4}, {"  12", 2, "", 0},  // only the window is looked at
        {"1 2", 8, "12", 2},                         // a text shorter than the width
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StripBlanks(text, c.width), c.count) << '"' << c.text << '"';
        // Only the packed prefix is checked; the characters after it are not part of the contract
        // tested here.
        EXPECT_EQ(text.substr(0, c.packedStart.size()), c.packedStart) << '"' << c.text << '"';
    }
}

// One BCD field scenario: the typed text, the bytes stored for it, and the text read back from
// those bytes.
struct BcdCase {
    const char* name;
    std::string text;
    Bytes stored;
    std::string loaded;
};

void PrintTo(const BcdCase& c, std::ostream* os) {
    *os << c.name;
}

class SmsCentreCodec : public ::testing::TestWithParam<BcdCase> {};

// The SMS centre takes main bytes 109..117: 9 bytes, or 18 nibbles.
TEST_P(SmsCentreCodec, EncodesAndDecodes) {
    const BcdCase& c = GetParam();
    MainImage image{};
    InitMainImage(image);
    EncodeSmsCentre(image, c.text);
    EXPECT_EQ(Slice(image, 109, 9), c.stored);
    EXPECT_EQ(DecodeSmsCentre(image), c.loaded);
    // Neighbours untouched.
    EXPECT_EQ(image[108], 0xFF);
    EXPECT_EQ(image[118], 0xFF);
}

// A leading + or - is stored as nibble A, digits follow in order, and unused nibbles are F; for
// example "+7901" gives A7 90 1F and then six FF bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmsCentreCodec,
    ::testing::Values(BcdCase{"Plus",
                              Masked("+7901", 18),
                              {0xA7, 0x90, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                              "+7901"},
                      BcdCase{"MinusBecomesPlus",
                              Masked("-7901", 18),
                              {0xA7, 0x90, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                              "+7901"},
                      BcdCase{"Empty", Masked("", 18), Bytes(9, 0xFF), ""},
                      BcdCase{"GapIsSqueezed",
                              Masked(" 12 4", 18),
                              {0x12, 0x4F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                              "124"},
                      BcdCase{"EighteenDigits",
                              "123456789012345678",
                              {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78},
                              "123456789012345678"},
                      BcdCase{"PlusAndSeventeen",
                              "+12345678901234567",
                              {0xA1, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67},
                              "+12345678901234567"}),
    [](const auto& info) { return std::string(info.param.name); });

class PinCodec : public ::testing::TestWithParam<BcdCase> {};

// The PIN takes main bytes 105..108, so at most 8 digits; 104 and 109 are the neighbours, and 109
// is where the SMS centre begins.
TEST_P(PinCodec, EncodesAndDecodes) {
    const BcdCase& c = GetParam();
    MainImage image{};
    InitMainImage(image);
    EncodePin(image, c.text);
    EXPECT_EQ(Slice(image, 105, 4), c.stored);
    EXPECT_EQ(DecodePin(image), c.loaded);
    EXPECT_EQ(image[104], 0xFF);
    EXPECT_EQ(image[109], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinCodec,
    ::testing::Values(BcdCase{"Factory", "73      ", {0x73, 0xFF, 0xFF, 0xFF}, "73"},
                      BcdCase{"Blank", "        ", {0xFF, 0xFF, 0xFF, 0xFF}, ""},
                      BcdCase{"Full", "12345678", {0x12, 0x34, 0x56, 0x78}, "12345678"},
                      BcdCase{"Gap", "12 4    ", {0x12, 0x4F, 0xFF, 0xFF}, "124"},
                      // A plus sign has no place in a PIN: it counts as digit 0.
                      BcdCase{"PlusIsZero", "+1      ", {0x01, 0xFF, 0xFF, 0xFF}, "01"}),
    [](const auto& info) { return std::string(info.param.name); });

class DtmfCodec : public ::testing::TestWithParam<BcdCase> {};

// The DTMF password takes main bytes 95..96: four digits at most.
TEST_P(DtmfCodec, EncodesAndDecodes) {
    const BcdCase& c = GetParam();
    MainImage image{};
    InitMainImage(image);
    EncodeDtmfPassword(image, c.text);
    EXPECT_EQ(Slice(image, 95, 2), c.stored);
    EXPECT_EQ(DecodeDtmfPassword(image), c.loaded);
    EXPECT_EQ(image[94], 0xFF);
    EXPECT_EQ(image[97], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Cases, DtmfCodec,
                         ::testing::Values(BcdCase{"Factory", "9173", {0x91, 0x73}, "9173"},
                                           BcdCase{"Blank", "    ", {0xFF, 0xFF}, ""},
                                           BcdCase{"Gaps", "1 2 ", {0x12, 0xFF}, "12"},
                                           BcdCase{"Three", "  05", {0x05, 0xFF}, "05"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BcdDecode, NibblesTenToFourteenShowAsOneAndFifteenEnds) {
    MainImage image{};
    InitMainImage(image);
    // The nibbles are 1, A, B, C, D, E, 2, F: each A..E reads as "1", and F ends the text, which
    // gives "1111112".
    image[105] = 0x1A;
    image[106] = 0xBC;
    image[107] = 0xDE;
    image[108] = 0x2F;
    EXPECT_EQ(DecodePin(image), "1111112");
    // In the SMS centre a leading 0xA is the plus sign, elsewhere it is "1".
    image[109] = 0xAA;
    image[110] = 0xF0;
    EXPECT_EQ(DecodeSmsCentre(image), "+1");
}

// The SMS password takes main bytes 97..104: the text is stored as bytes, a shorter text gets one
// 0 terminator, and the rest is filled with 0xFF.
TEST(SmsPasswordCodec, EncodesAndDecodes) {
    struct Case {
        std::string text;
        Bytes stored;
        std::string loaded;
    };
    // Blanks inside the text are squeezed out and bytes above 0x7F are stored unchanged, while
    // eight characters fill the field with no terminator.
    const Case cases[] = {
        {"ABC     ", {0x41, 0x42, 0x43, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "ABC"},
        {"        ", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"MAPLEFOX", {'M', 'A', 'P', 'L', 'E', 'F', 'O', 'X'}, "MAPLEFOX"},
        {"A B C   ", {0x41, 0x42, 0x43, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, "ABC"},
        {"\xCF\xE0\xF0\xEE\xEB\xFC  ",
         {0xCF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, 0x00, 0xFF},
         "\xCF\xE0\xF0\xEE\xEB\xFC"},
    };
    for (const Case& c : cases) {
        MainImage image{};
        InitMainImage(image);
        EncodeSmsPassword(image, c.text);
        EXPECT_EQ(Slice(image, 97, 8), c.stored) << c.text;
        EXPECT_EQ(image[105], 0xFF) << "the PIN after the password is not touched";
        EXPECT_EQ(DecodeSmsPassword(image), c.loaded) << c.text;
    }
}

TEST(SmsPasswordCodec, FreshImageLoadsAsEightFFCharacters) {
    MainImage image{};
    InitMainImage(image);
    // A fresh image holds no 0 within the 8 bytes, so all eight 0xFF bytes load as characters.
    EXPECT_EQ(DecodeSmsPassword(image), std::string(8, '\xFF'));
}

// Point p uses main bytes 128 + 2p (minute) and 129 + 2p (hour). The minute keeps bits 6 and 7 of
// its old byte and the hour keeps its upper bits, so with 0xFF and 0x40 "07:05" gives 0xC5 and
// 0x47.
TEST(TestTimeCodec, EncodeStoresLimitedTimeOrSwitchesThePointOff) {
    struct Case {
        std::string text;
        int point;
        bool set;
        std::uint8_t minuteByte;  // starts as 0xFF: bits 6-7 must stay
        std::uint8_t hourByte;    // starts as 0x40 (period 2, hour 0)
    };
    // Out-of-range values are limited: 25:70 is stored as 23:59. A time with no digit at all turns
    // the point off and returns false, clearing the hour byte, period bits included.
    const Case cases[] = {
        {"07:05", 1, true, 0xC5, 0x47},
        {"25:70", 0, true, 0xC0 | 59, 0x40 | 23},
        {"  :  ", 2, false, 0xC0, 0x00},  // period cleared too
        {"--:--", 3, false, 0xC0, 0x00},
        {"1 :  ", 0, true, 0xC0, 0x40 | 10},  // a position without a digit counts 0
        {"  : 9", 0, true, 0xC9, 0x40},
    };
    for (const Case& c : cases) {
        MainImage image{};
        InitMainImage(image);
        // The hour byte is preset to 0x40 so that the test can see whether its upper bits survive.
        const auto minuteAt = static_cast<std::size_t>(128 + 2 * c.point);
        image[minuteAt + 1] = 0x40;
        EXPECT_EQ(EncodeTestTime(image, c.point, c.text), c.set) << c.text;
        EXPECT_EQ(image[minuteAt], c.minuteByte) << c.text;
        EXPECT_EQ(image[minuteAt + 1], c.hourByte) << c.text;
    }
}

// The minute sits in the low 6 bits and the hour in the low 5 bits; a minute above 59 or an hour
// above 23 reads as "--:--", returns false, and rewrites both bytes as switched off.
TEST(TestTimeCodec, DecodeCorrectsAnOutOfRangePoint) {
    struct Case {
        std::uint8_t minuteByte;
        std::uint8_t hourByte;
        bool set;
        std::string text;
        std::uint8_t minuteAfter;
        std::uint8_t hourAfter;
    };
    const Case cases[] = {
        {0xC5, 0x27, true, "07:05", 0xC5, 0x27},
        {0x00, 0x00, true, "00:00", 0x00, 0x00},
        {0xC0 | 59, 0xE0 | 23, true, "23:59", 0xC0 | 59, 0xE0 | 23},
        {0xC5, 0x3F, false, "--:--", 0xC0, 0x00},  // hour 31
        {0x3C, 0x21, false, "--:--", 0x00, 0x00},  // minute 60
    };
    for (const Case& c : cases) {
        MainImage image{};
        InitMainImage(image);
        image[132] = c.minuteByte;
        image[133] = c.hourByte;
        std::string text;
        EXPECT_EQ(DecodeTestTime(image, 2, text), c.set);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(image[132], c.minuteAfter);
        EXPECT_EQ(image[133], c.hourAfter);
        EXPECT_EQ(image[130], 0xFF);
        EXPECT_EQ(image[134], 0xFF);
    }
}

TEST(TestTimeCodec, TextOnlyLooksAtTheImage) {
    MainImage image{};
    // InitMainImage leaves hour bytes at 0xFF, whose low 5 bits give hour 31.
    InitMainImage(image);  // hour 31: out of range
    EXPECT_EQ(TestTimeText(image, 0), "--:--");
    // TestTimeText only reports "--:--" and leaves the out-of-range byte as it was, unlike
    // DecodeTestTime.
    EXPECT_EQ(image[129], 0xFF);
}

// Phone record 3 keeps its number in bytes 48..56, with the same plus-as-A and F-padding rules as
// the SMS centre.
TEST(PhoneNumberCodec, EncodesRecordAndDecodes) {
    struct Case {
        std::string text;
        Bytes stored;
        std::string loaded;
    };
    const Case cases[] = {
        {Masked("+7", 18), {0xA7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "+7"},
        {Masked("+7 98 76 5", 18),
         {0xA7, 0x98, 0x76, 0x5F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "+798765"},
        {Masked("-123", 18), {0xA1, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "+123"},
        {Masked("", 18), Bytes(9, 0xFF), ""},
        {"987654321098765432",
         {0x98, 0x76, 0x54, 0x32, 0x10, 0x98, 0x76, 0x54, 0x32},
         "987654321098765432"},
    };
    for (const Case& c : cases) {
        PhoneImage image{};
        // 0x5A around the record shows that no byte outside the nine number bytes is written.
        image.fill(0x5A);
        EncodePhoneNumber(image, 3, c.text);
        EXPECT_EQ(Slice(image, 48, 9), c.stored) << c.text;
        EXPECT_EQ(DecodePhoneNumber(image, 3), c.loaded) << c.text;
        EXPECT_EQ(image[47], 0x5A);
        EXPECT_EQ(image[57], 0x5A) << "settings byte 9 of the record is not touched";
    }
}

// Key 5's code is 16 hex characters in touch bytes 80..87, two characters per byte.
TEST(KeyCodeCodec, EncodesAndDecodes) {
    struct Case {
        std::string text;
        Bytes stored;
        std::string loaded;
    };
    // A blank code is stored as eight 0x00 bytes and loads back as 16 blanks; any character that
    // is not 0-9 or A-F counts as 0.
    const Case cases[] = {
        {"0000000000000001", {0, 0, 0, 0, 0, 0, 0, 0x01}, "0000000000000001"},
        {"ABCDEF0123456789", {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89}, "ABCDEF0123456789"},
        {std::string(16, ' '), Bytes(8, 0x00), std::string(16, ' ')},
        // Letters past F, lower case and blanks count 0.
        {"G1Z2a3 4abcdef12", {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x12}, "0102030400000012"},
    };
    for (const Case& c : cases) {
        TouchImage image{};
        image.fill(0x77);
        EncodeKeyCode(image, 5, c.text);
        EXPECT_EQ(Slice(image, 80, 8), c.stored) << c.text;
        EXPECT_EQ(DecodeKeyCode(image, 5), c.loaded) << c.text;
        // Byte 88, the second half of key 5's 16-byte entry, holds the user name.
        EXPECT_EQ(image[88], 0x77) << "the user name is not touched";
    }
}

TEST(KeyCodeCodec, EmptyKeyPatternsShowAsBlanks) {
    // All-0x00 and all-0xFF codes both show as 16 blanks.
    for (const std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
        TouchImage image{};
        image.fill(fill);
        EXPECT_EQ(DecodeKeyCode(image, 0), std::string(16, ' '));
    }
    TouchImage image{};
    image.fill(0xFF);
    image[7] = 0xFE;  // one byte different: a real code
    // A code differing from the empty pattern in a single byte shows in full, in hex.
    EXPECT_EQ(DecodeKeyCode(image, 0), "FFFFFFFFFFFFFFFE");
}

// User names and the text image's fields share one 8-byte rule.
struct TextCase {
    const char* name;
    Bytes before;
    std::string text;
    Bytes after;
    std::string loaded;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kTextCases[] = {
    {"ShorterKeepsOldTail",
     {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
     "ABC",
     {'A', 'B', 'C', 0, 'E', 'F', 'G', 'H'},
     "ABC"},
    {"DoorOverSensor1",
     {'S', 'E', 'N', 'S', 'O', 'R', '1', 0},
     "DOOR",
     {'D', 'O', 'O', 'R', 0, 'R', '1', 0},
     "DOOR"},
    {"ExactlyEightNoTerminator",
     Bytes(8, 0),
     "12345678",
     {'1', '2', '3', '4', '5', '6', '7', '8'},
     "12345678"},
    {"LongerIsCut",
     Bytes(8, 0),
     "ABCDEFGHIJ",
     {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
     "ABCDEFGH"},
    {"EmptyWritesOneZero", {'O', 'N', 0, 1, 2, 3, 4, 5}, "", {0, 'N', 0, 1, 2, 3, 4, 5}, ""},
    {"CyrillicBytes",
     Bytes(8, 0xFF),
     "\xC4\xC2\xC5\xD0\xDC",
     {0xC4, 0xC2, 0xC5, 0xD0, 0xDC, 0, 0xFF, 0xFF},
     "\xC4\xC2\xC5\xD0\xDC"},
};

class EightByteText : public ::testing::TestWithParam<TextCase> {};

// A text field at offset 24: bytes 23 and 32 show that nothing outside the 8 bytes changes.
TEST_P(EightByteText, TextField) {
    const TextCase& c = GetParam();
    TextImage image{};
    image.fill(0x33);
    std::copy(c.before.begin(), c.before.end(), image.begin() + 24);
    WriteTextField(image, 24, c.text);
    EXPECT_EQ(Slice(image, 24, 8), c.after);
    EXPECT_EQ(ReadTextField(image, 24), c.loaded);
    EXPECT_EQ(image[23], 0x33);
    EXPECT_EQ(image[32], 0x33);
}

// Key entries are 16 bytes, with the code first and the user name after it, so key 6's name is at
// 16 x 6 + 8 = 104..111.
TEST_P(EightByteText, UserName) {
    const TextCase& c = GetParam();
    TouchImage image{};
    image.fill(0x33);
    std::copy(c.before.begin(), c.before.end(), image.begin() + 16 * 6 + 8);
    WriteUserName(image, 6, c.text);
    EXPECT_EQ(Slice(image, 16 * 6 + 8, 8), c.after);
    EXPECT_EQ(ReadUserName(image, 6), c.loaded);
    EXPECT_EQ(image[16 * 6 + 7], 0x33) << "the key code is not touched";
    // Byte 16 x 7 = 112 is where key 7's entry begins.
    EXPECT_EQ(image[16 * 7], 0x33);
}

INSTANTIATE_TEST_SUITE_P(Cases, EightByteText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no 0 among the 8 bytes at offset 248, the read returns all eight characters.
TEST(EightByteText, EightNonZeroBytesLoadWhole) {
    TextImage image{};
    image.fill(0x41);
    EXPECT_EQ(ReadTextField(image, 248), "AAAAAAAA");
}

}  // namespace
}  // namespace kvx
