// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/images.h"
#include "test_bytes.h"

namespace kvx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The standard main image, written out byte by byte, for an image
// that was all 0xFF before.
MainImage ExpectedMainDefaultsOnFresh() {
    // Start from all 0xFF, so every byte the defaults leave unwritten stays 0xFF, as on a fresh
    // image.
    MainImage e{};
    e.fill(0xFF);
    // Bytes 0-79 are eight records of ten bytes, all set alike.
    for (int n = 0; n < 8; ++n) {
        const std::array<std::uint8_t, 10> input{0x00, 0x00, 0x40, 0x00, 0x00,
                                                 0x00, 0x00, 0x55, 0xAA, 0x80};
        std::copy(input.begin(), input.end(), e.begin() + 10 * n);
    }
    // Bytes 80-93 are seven two-byte pairs, each 0x00 then 0xF0.
    for (int k = 0; k < 7; ++k) {
        e[static_cast<std::size_t>(80 + 2 * k)] = 0x00;
        e[static_cast<std::size_t>(81 + 2 * k)] = 0xF0;
    }
    // The runs cover bytes 94-139. Bytes 95-108 hold the DTMF password, the SMS password and the
    // PIN from DefaultSecrets{}, laid out as ValuesThatFitReachTheImage shows. Bytes 140 and up
    // are never written and stay 0xFF.
    const std::vector<std::pair<int, Bytes>> runs{
        {94, {0x87, 0x91, 0x73, 'M', 'A', 'P', 'L', 'E', 'F', 'O', 'X', 0x73, 0xFF, 0xFF, 0xFF}},
        {109, Bytes(9, 0xFF)},
        {118, {0xCB, 0xFC, 0x94, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0xF9, 0x00}},
        {128, {0xC0, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0x41, 0x80, 0x00, 0x00}},
    };
    for (const auto& [offset, bytes] : runs) {
        std::copy(bytes.begin(), bytes.end(), e.begin() + offset);
    }
    return e;
}

TEST(MainDefaults, FreshImageGetsTheStandardBytes) {
    MainImage image{};
    InitMainImage(image);
    ApplyMainDefaults(image, DefaultSecrets{});
    const MainImage expected = ExpectedMainDefaultsOnFresh();
    // Compare byte by byte, so a failure names each offset that differs.
    for (std::size_t i = 0; i < kMainImageSize; ++i) {
        EXPECT_EQ(image[i], expected[i]) << "byte " << i;
    }
}

TEST(MainDefaults, SpareBitsAndTheTailKeepWhatTheyHold) {
    // On an all-zero image every spare bit stays 0 and bytes 140-256 stay as they were.
    MainImage image{};
    // Starting from zeros separates the bits the defaults set from the bits they keep. Each
    // expected byte below is the fresh value with its kept bits cleared. For example, byte 94 is
    // 0x87 fresh and 0x07 here, so its top bit is kept.
    image.fill(0x00);
    // These markers in the tail must survive, which shows that bytes 140 and up are not written.
    image[200] = 0x5A;
    image[256] = 0x11;
    ApplyMainDefaults(image, DefaultSecrets{});
    MainImage expected = ExpectedMainDefaultsOnFresh();
    for (int n = 0; n < 8; ++n) expected[static_cast<std::size_t>(10 * n + 9)] = 0x00;
    for (int k = 0; k < 7; ++k) expected[static_cast<std::size_t>(81 + 2 * k)] = 0x00;
    expected[94] = 0x07;
    expected[119] = 0x00;
    expected[123] = 0x00;
    expected[125] = 0x00;
    expected[126] = 0x01;
    for (int p = 0; p < 4; ++p) expected[static_cast<std::size_t>(128 + 2 * p)] = 0x00;
    expected[137] = 0x00;
    // The tail stays as the zero image left it, not at the 0xFF of the fresh expectation, apart
    // from the two markers set again below.
    for (std::size_t i = 140; i < kMainImageSize; ++i) expected[i] = 0x00;
    expected[200] = 0x5A;
    expected[256] = 0x11;
    for (std::size_t i = 0; i < kMainImageSize; ++i) {
        EXPECT_EQ(image[i], expected[i]) << "byte " << i;
    }
}

TEST(PhoneDefaults, EveryRecordHasPlusSevenItsGroupAndLongestWaits) {
    PhoneImage image{};
    image.fill(0xEE);
    ApplyPhoneDefaults(image);
    for (int k = 0; k < 8; ++k) {
        // Every 16-byte record gets the same bytes except byte 13, which is k * 32: 0, 32, ... 224
        // for records 0-7.
        const Bytes expected{0xA7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(k * 32),
                             0x00, 0xFF};
        EXPECT_EQ(test::Slice(image, 16 * k, 16), expected) << "record " << k;
    }
    EXPECT_EQ(image[16 * 4 + 13], 0x80) << "connection 5 is in group 5";
    // Bytes 128-255 after the eight records are cleared, whatever they held before (0xEE here).
    EXPECT_EQ(test::Slice(image, 128, 128), Bytes(128, 0x00));
}

TEST(TouchDefaults, AllZero) {
    TouchImage image{};
    // The 0x42 filler would show through any byte the defaults skip.
    image.fill(0x42);
    ApplyTouchDefaults(image);
    EXPECT_EQ(test::Slice(image, 0, 256), Bytes(256, 0x00));
}

TEST(TextDefaults, NamesOfInputsStatesRelaysAndOutputs) {
    TextImage image{};
    image.fill(0x42);
    ApplyTextDefaults(image);
    // A text field is eight bytes: the text, then zero padding.
    const auto field = [](std::string text) {
        Bytes b(text.begin(), text.end());
        b.resize(8, 0x00);
        return b;
    };
    // Each input takes 24 bytes: its name, then the names of its active and passive states.
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(test::Slice(image, 24 * s, 8), field("SENSOR" + std::to_string(s + 1)));
        EXPECT_EQ(test::Slice(image, 24 * s + 8, 8), field("ON"));
        EXPECT_EQ(test::Slice(image, 24 * s + 16, 8), field("OFF"));
    }
    // From byte 192, after the eight inputs, come seven eight-byte output names; bytes 248-255 are
    // cleared.
    const char* outputs[] = {"RELE1", "RELE2", "OUT1", "OUT2", "OUT3", "OUT4", "OUT5"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(test::Slice(image, 192 + 8 * k, 8), field(outputs[k]));
    EXPECT_EQ(test::Slice(image, 248, 8), Bytes(8, 0x00));
}

TEST(AllDefaults, OverTheImagesAsTheyAre) {
    Images images = FreshImages();
    // ApplyAllDefaults keeps a tail byte just as ApplyMainDefaults does, so the result is the
    // fresh expectation plus this byte. Phone and text are checked against their own defaults;
    // touch is not compared.
    images.main[250] = 0x12;
    ApplyAllDefaults(images, DefaultSecrets{});
    MainImage expected = ExpectedMainDefaultsOnFresh();
    expected[250] = 0x12;
    EXPECT_EQ(images.main, expected);
    PhoneImage phone{};
    ApplyPhoneDefaults(phone);
    EXPECT_EQ(images.phone, phone);
    TextImage text{};
    ApplyTextDefaults(text);
    EXPECT_EQ(images.text, text);
}

// The environment is process-wide: each case sets what it needs and clears it again.
class SecretsFromEnvironment : public ::testing::Test {
  protected:
    // Clearing before each case drops values left by the shell or an earlier test. Clearing after
    // keeps them from reaching later tests.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        unsetenv(kDefaultDtmfPasswordVar);
        unsetenv(kDefaultSmsPasswordVar);
        unsetenv(kDefaultPinVar);
    }
};

TEST_F(SecretsFromEnvironment, UnsetOrEmptyKeepsTheFactoryValuesSilently) {
    // An empty value counts as unset: the factory values, and no warning.
    setenv(kDefaultPinVar, "", 1);
    std::ostringstream warnings;
    const DefaultSecrets s = ReadDefaultSecrets(warnings);
    EXPECT_EQ(s.dtmfPassword, "9173");
    EXPECT_EQ(s.smsPassword, "MAPLEFOX");
    EXPECT_EQ(s.pin, "73");
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(SecretsFromEnvironment, ValuesThatFitReachTheImage) {
    setenv(kDefaultDtmfPasswordVar, "0420", 1);
    // The value is read as UTF-8 and stored in code page 1251. Its seven characters become seven
    // bytes at 97-103, and byte 104 is 0x00.
    setenv(kDefaultSmsPasswordVar, "Пароль7", 1);  // UTF-8 in the environment
    // Eight digits fill the PIN's four bytes, two digits per byte: 0x12 0x34 0x56 0x78.
    setenv(kDefaultPinVar, "12345678", 1);
    std::ostringstream warnings;
    const DefaultSecrets s = ReadDefaultSecrets(warnings);
    EXPECT_EQ(warnings.str(), "");
    MainImage image{};
    InitMainImage(image);
    ApplyMainDefaults(image, s);
    EXPECT_EQ(test::Slice(image, 95, 2), (Bytes{0x04, 0x20}));
    EXPECT_EQ(test::Slice(image, 97, 8), (Bytes{0xCF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, '7', 0x00}));
    EXPECT_EQ(test::Slice(image, 105, 4), (Bytes{0x12, 0x34, 0x56, 0x78}));
}

TEST_F(SecretsFromEnvironment, ValueThatDoesNotFitFallsBackWithOneLineNamingTheVariable) {
    struct Case {
        const char* var;
        const char* value;
    };
    const Case cases[] = {
        {kDefaultDtmfPasswordVar, "12345"},     // too long
        {kDefaultDtmfPasswordVar, "12a4"},      // not a digit
        {kDefaultSmsPasswordVar, "TOOLONGPW"},  // nine characters
        {kDefaultSmsPasswordVar, "PASS WD"},    // a blank is no letter
        {kDefaultSmsPasswordVar, "pa$$"},       // punctuation
        {kDefaultSmsPasswordVar, "密码"},       // not in the code page
        {kDefaultPinVar, "123456789"},         {kDefaultPinVar, "+73"},
    };
    for (const Case& c : cases) {
        // Clear first, because the previous case's variable would otherwise still be set.
        Clear();
        setenv(c.var, c.value, 1);
        std::ostringstream warnings;
        const DefaultSecrets s = ReadDefaultSecrets(warnings);
        // One bad variable leaves all three secrets at their factory values, not only its own.
        EXPECT_EQ(s.dtmfPassword, "9173") << c.value;
        EXPECT_EQ(s.smsPassword, "MAPLEFOX") << c.value;
        EXPECT_EQ(s.pin, "73") << c.value;
        const std::string text = warnings.str();
        // There must be exactly one warning line. It names the variable and never echoes the
        // rejected value.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(c.var), std::string::npos) << text;
        EXPECT_EQ(text.find(c.value), std::string::npos) << "the value is a secret: " << text;
    }
}

TEST_F(SecretsFromEnvironment, ApplyMainDefaultsReadsThemWhereItRuns) {
    // With a single digit, the PIN's first byte holds 5 and then 0xF, and the remaining bytes are
    // 0xFF, as the expected bytes show.
    setenv(kDefaultPinVar, "5", 1);
    MainImage image{};
    InitMainImage(image);
    // Called without a DefaultSecrets argument, ApplyMainDefaults reads the environment itself at
    // call time.
    ApplyMainDefaults(image);
    EXPECT_EQ(test::Slice(image, 105, 4), (Bytes{0x5F, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace kvx
