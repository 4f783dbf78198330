// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx {
namespace {

// One frame example: the request bytes, their checksum and the hex text of the whole frame.
struct FrameCase {
    Bytes request;
    std::uint8_t checksum;
    std::string text;  // without the closing carriage return
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.text;
}

class FrameExamples : public ::testing::TestWithParam<FrameCase> {};

// Each case is checked five ways: the checksum alone, building a frame from the request, encoding
// request plus checksum, decoding back, and verifying the decoded bytes.
TEST_P(FrameExamples, EncodesAndDecodesBothWays) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(FrameChecksum(c.request), c.checksum);
    EXPECT_EQ(BuildFrame(c.request), c.text + "\r");

    Bytes whole = c.request;
    whole.push_back(c.checksum);
    EXPECT_EQ(EncodeFrame(whole), c.text + "\r");
    const Bytes decoded = DecodeFrame(c.text + "\r");
    EXPECT_EQ(decoded, whole);
    EXPECT_TRUE(ChecksumOk(decoded));
}

// Every checksum here is the XOR of the request bytes negated modulo 256. For 01 00 00 FF the XOR
// is 0xFE, and 0x100 - 0xFE gives 0x02; for 0x21 alone it gives 0xDF. An empty request gives just
// "00".
INSTANTIATE_TEST_SUITE_P(
    Line, FrameExamples,
    ::testing::Values(FrameCase{{0x21}, 0xDF, "21DF"}, FrameCase{{0x36}, 0xCA, "36CA"},
                      FrameCase{{0x01, 0x00, 0x00, 0xFF}, 0x02, "010000FF02"},
                      FrameCase{{0x01, 0xFF, 0x00, 0x01}, 0x01, "01FF000101"},
                      FrameCase{{0x11, 0x00, 0x00, 0x02, 0x41, 0x42}, 0xF0, "110000024142F0"},
                      FrameCase{{0x12, 0x00, 0x02, 0x00, 0x01, 0x00}, 0xEF, "120002000100EF"},
                      // "abc"
                      FrameCase{{0x61, 0x62, 0x63}, 0xA0, "616263A0"},
                      // bytes that XOR to 0 carry checksum 0, which is accepted
                      FrameCase{{0x5A, 0x5A}, 0x00, "5A5A00"}, FrameCase{{}, 0x00, "00"}));

// Values above 15 print as their low nibble, and only upper-case digits read back; any other
// character reads as 0.
TEST(HexDigits, UpperCaseOnlyAndAnythingElseIsZero) {
    const std::string digits = "0123456789ABCDEF";
    for (std::uint8_t v = 0; v < 16; ++v) {
        EXPECT_EQ(HexDigit(v), digits[v]);
        EXPECT_EQ(HexDigit(static_cast<std::uint8_t>(v | 0xF0)), digits[v])
            << "high nibble ignored";
        EXPECT_EQ(HexValue(digits[v]), v);
    }
    for (char c : std::string("abcdefGg \r\n:/@")) EXPECT_EQ(HexValue(c), 0) << c;
}

TEST(DecodeFrame, LowerCaseDigitsDecodeAsZeroAndSpoilTheChecksum) {
    // "df" decodes to 0x00, so the bytes 0x21 0x00 no longer match the checksum 0xDF that 0x21
    // needs.
    const Bytes decoded = DecodeFrame("21df\r");
    EXPECT_EQ(decoded, (Bytes{0x21, 0x00}));
    EXPECT_FALSE(ChecksumOk(decoded));
}

TEST(DecodeFrame, TakesPairsBeforeTheLastCharacter) {
    // The caller has checked the length; an odd text of r characters gives (r - 1) / 2 bytes.
    EXPECT_EQ(DecodeFrame("0102\r"), (Bytes{0x01, 0x02}));
    // "\r" has one character, so (1 - 1) / 2 = 0 bytes.
    EXPECT_EQ(DecodeFrame("\r"), Bytes{});
    EXPECT_EQ(DecodeFrame(""), Bytes{});
    // An empty byte sequence is rejected, unlike checksum 0 after bytes that XOR to 0.
    EXPECT_FALSE(ChecksumOk(Bytes{}));
}

}  // namespace
}  // namespace kvx
