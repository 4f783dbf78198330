// SPDX-License-Identifier: GPL-3.0-or-later
// Values given to fields by key, as a person types them in the window: what each kind takes and
// refuses (with the page's own limits), what ends up in the image, and that nothing else moves.
#include "model/field_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "model/defaults.h"
#include "model/describe.h"
#include "model/field_catalogue.h"
#include "model/field_table.h"
#include "model/fields.h"
#include "model/russian_text.h"

namespace kvx {
namespace {

// The field's bits (a bit field, as a number) or bytes (hexadecimal), the form a case expects.
std::string Stored(const Images& images, const Field& f) {
    if (f.IsBits()) return std::to_string(GetField(images, f));
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    const auto bytes = ImageBytes(images, f.image);
    for (int i = 0; i < f.ByteCount(); ++i) {
        const std::uint8_t b = bytes[static_cast<std::size_t>(f.offset + i)];
        hex += kHex[b >> 4];
        hex += kHex[b & 0xF];
    }
    return hex;
}

struct ValueCase {
    const char* key;
    const char* value;
    // Accepted: the stored bits as a number, or the start of the field's bytes in hexadecimal.
    // Refused: nullptr, and `why` is part of the reason.
    const char* stored;
    const char* why = "";
};

class FieldValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(FieldValueTest, AcceptsWhatTheWindowTakesAndRefusesTheRest) {
    const ValueCase& c = GetParam();
    const Field* field = FindFieldByKey(c.key);
    ASSERT_NE(field, nullptr) << c.key;
    const Images before = StandardImages();
    Images images = before;
    const auto refusal = ApplyFieldValue(images, c.key, c.value);
    if (c.stored != nullptr) {
        ASSERT_FALSE(refusal) << refusal->Message();
        EXPECT_EQ(Stored(images, *field).substr(0, std::string(c.stored).size()), c.stored);
    } else {
        ASSERT_TRUE(refusal) << c.key << " took \"" << c.value << "\"";
        EXPECT_EQ(refusal->key, c.key);
        EXPECT_EQ(refusal->value, c.value);
        EXPECT_NE(refusal->reason.find(c.why), std::string::npos) << refusal->reason;
        EXPECT_TRUE(CompareImages(images, before));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldValueTest,
    testing::Values(
        // Check boxes.
        ValueCase{"general.confirm_sms", "[ ]", "0"}, ValueCase{"general.confirm_sms", "0", "0"},
        ValueCase{"general.radio_silence", "[x]", "1"},
        ValueCase{"general.radio_silence", "1", "1"},
        ValueCase{"general.radio_silence", "yes", nullptr, "[x] or 1"},
        // Lists: the text, blanks around it ignored, else the index; a text beats an index.
        ValueCase{"general.dial_priority", "Приоритет у соединения с меньшим номером.", "1"},
        ValueCase{"general.dial_priority", "3", "3"},
        ValueCase{"general.dial_priority", "4", nullptr, "nor an index 0..3"},
        ValueCase{"general.dial_priority", "приоритет", nullptr, "not an item"},
        ValueCase{"connection.2.group", "3", "2"}, ValueCase{"input.1.listen_connection", "-", "0"},
        ValueCase{"gps.tracking_period_unit", "ЧАС.", "2"},
        ValueCase{"arming.mode", "Смена режима ОХРАНА/НАБЛЮДЕНИЕ - TOUCH", "3"},
        ValueCase{"gps.tracking_transport", "SMS", "1"},
        ValueCase{"connection.1.call_duration", "Задается DTMF упр.", "61"},
        ValueCase{"connection.1.call_duration", "30 Сек.", "30"},
        ValueCase{"connection.1.call_duration", "61 Сек.", nullptr, "62 items"},
        // Numbers in the unit shown, within the page's range and on its step.
        ValueCase{"power.battery_discharge_level", "50", "50"},
        ValueCase{"power.battery_discharge_level", "50 %", "50"},
        ValueCase{"power.battery_discharge_level", "80", "80"},
        ValueCase{"power.battery_discharge_level", "81", nullptr, "1..80 %"},
        ValueCase{"power.battery_discharge_level", "0", nullptr, "1..80 %"},
        ValueCase{"power.battery_discharge_level", "5x", nullptr, "not a whole number"},
        ValueCase{"power.battery_discharge_level", "", nullptr, "not a whole number"},
        ValueCase{"input.3.alarm_delay", "10 С", "5"},
        ValueCase{"input.3.alarm_delay", "126", "63"},
        ValueCase{"input.3.alarm_delay", "11", nullptr, "multiple of 2"},
        ValueCase{"input.1.recovery_time", "30 Мин", "30"},
        ValueCase{"input.1.recovery_time", "30 С", nullptr, "not a whole number of Мин"},
        ValueCase{"input.1.low_barrier", "255", "255"},
        ValueCase{"input.1.low_barrier", "256", nullptr, "0..255"},
        // The test time: the minute, the hour six bits above it.
        ValueCase{"clock.test_1.time", "23:59", "1531"},
        ValueCase{"clock.test_1.time", " 07:05 ", "453"},
        ValueCase{"clock.test_1.time", "00:00", "0"},
        ValueCase{"clock.test_1.time", "24:00", nullptr, "00:00..23:59"},
        ValueCase{"clock.test_1.time", "12:60", nullptr, "00:00..23:59"},
        ValueCase{"clock.test_1.time", "7:05", nullptr, "HH:MM"},
        ValueCase{"clock.test_1.time", "1230", nullptr, "HH:MM"},
        ValueCase{"clock.test_1.time", "--:--", nullptr, "HH:MM"},
        // The switching type and its pulse length.
        ValueCase{"relay.1.switching", "уровень", "0"},
        ValueCase{"relay.1.switching", "импульс", "1"},
        ValueCase{"relay.1.switching", "импульс, 5 Сек.", "5"},
        ValueCase{"output.3.switching", "импульс 250", "250"},
        ValueCase{"relay.1.switching", "импульс, 251 Сек.", nullptr, "1..250 Сек."},
        ValueCase{"relay.1.switching", "5", nullptr, "импульс, N Сек."},
        // A table written in English: the items' and units' English texts.
        ValueCase{"general.dial_priority", "Priority to the connection with the lower number.",
                  "1"},
        ValueCase{"connection.1.call_type", " Modem ", "1"},
        ValueCase{"gps.tracking_period_unit", "HOUR", "2"},
        ValueCase{"arming.mode", "ARMED/DISARMED switched by TOUCH", "3"},
        ValueCase{"connection.1.call_duration", "30 sec", "30"},
        ValueCase{"input.3.alarm_delay", "10 s", "5"},
        ValueCase{"input.1.recovery_time", "30 min", "30"},
        ValueCase{"relay.1.switching", "level", "0"}, ValueCase{"relay.1.switching", "pulse", "1"},
        ValueCase{"relay.1.switching", "pulse, 5 sec", "5"},
        ValueCase{"relay.1.switching", "pulse, 251 sec", nullptr, "1..250 Сек."},
        // Digits: the PIN and the DTMF password, BCD with 0xF after the last digit.
        ValueCase{"general.pin", "1234", "1234FFFF"}, ValueCase{"general.pin", "", "FFFFFFFF"},
        ValueCase{"general.pin", "12345678", "12345678"},
        ValueCase{"general.pin", "123456789", nullptr, "longer than 8 digits"},
        ValueCase{"general.pin", "12a4", nullptr, "not a digit at position 3"},
        ValueCase{"general.pin", "12 4", nullptr, "not a digit at position 3"},
        ValueCase{"general.pin", "12Ω4", nullptr, "not a digit at position 3"},
        ValueCase{"key.1.code", "0123456789ABCDEЖ", nullptr, "\"Ж\" is not a hexadecimal"},
        ValueCase{"general.dtmf_password", "0420", "0420"},
        ValueCase{"general.dtmf_password", "12345", nullptr, "longer than 4"},
        // Numbers to dial: a leading + or -, then digits.
        ValueCase{"connection.1.number", "+79161234567", "A79161234567FFFFFF"},
        ValueCase{"connection.8.number", "89161234567", "89161234567FFFFFFF"},
        ValueCase{"connection.1.number", "", "FFFFFFFFFFFFFFFFFF"},
        ValueCase{"connection.1.number", "8-916-123", nullptr, "\"-\" is not a digit"},
        ValueCase{"connection.1.number", "+7916123456789012345", nullptr, "longer than 18"},
        ValueCase{"general.sms_centre", "+79168999100", "A79168999100FFFFFF"},
        // The SMS password: letters or digits of Windows-1251, then 0x00 and 0xFF.
        ValueCase{"general.sms_password", "Pass1", "506173733100FFFF"},
        ValueCase{"general.sms_password", "Ключ", "CAEBFEF700FFFFFF"},
        ValueCase{"general.sms_password", "pass-1", nullptr, "not a letter or digit at position 5"},
        ValueCase{"general.sms_password", "abcdefghi", nullptr, "longer than 8"},
        // Key codes: 16 hexadecimal digits in either case, or none.
        ValueCase{"key.1.code", "0123456789abcdef", "0123456789ABCDEF"},
        ValueCase{"key.8.code", "", "0000000000000000"},
        ValueCase{"key.1.code", "0123", nullptr, "4 digits, not 16"},
        ValueCase{"key.1.code", "0123456789ABCDEG", nullptr, "\"G\" is not a hexadecimal"},
        // User names: letters, digits and blanks; names of inputs and outputs: any character
        // Windows-1251 holds, but no control character.
        ValueCase{"key.2.name", "Иван", "C8E2E0ED00"},
        ValueCase{"key.2.name", "Ян 2  ", "DFED203200"},
        ValueCase{"key.2.name", "Иван Петров", nullptr, "longer than 8"},
        ValueCase{"key.2.name", "Ив-ан", nullptr, "\"-\" is not a letter, digit or blank"},
        ValueCase{"key.2.name", "Ωmega", nullptr, "\"Ω\" cannot be stored"},
        ValueCase{"input.1.name", "Дверь-1", "C4E2E5F0FC2D3100"},
        ValueCase{"relay.2.name", "№ 5", "B9203500"},
        ValueCase{"input.1.name", "Дверь😀", nullptr, "\"😀\" cannot be stored"},
        ValueCase{"input.1.name", "a\nb", nullptr, "\"\\x0A\" is not a character"},
        ValueCase{"input.1.name", "\xC4\xE2", nullptr, "\"\\xC4\" cannot be stored"},
        ValueCase{"output.5.name", "123456789", nullptr, "longer than 8"}));

TEST(FieldValueRefusal, NamesTheKeyTheValueAndWhy) {
    Images images = StandardImages();
    const auto unknown = ApplyFieldValue(images, "connection.9.number", "+7916");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->Message(),
              "connection.9.number = \"+7916\": no field has this key (kvx3180-cli fields lists "
              "them)");
    // Bits no page edits have no key at all.
    EXPECT_EQ(FindFieldByKey(""), nullptr);
    const auto bad = ApplyFieldValue(images, "input.1.name", "12\x1b[2J");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->Message(),
              "input.1.name = \"12\\x1B[2J\": \"\\x1B\" is not a character an edit box takes");
}

// The PIN and the passwords are refused without a character of theirs: their length and where
// the fault lies, never what was typed (the refusal still carries the value for the caller).
TEST(FieldValueRefusal, SecretsAreNeverQuoted) {
    struct SecretCase {
        const char* key;
        const char* value;
        const char* message;
    };
    for (const SecretCase& c : {
             SecretCase{"general.pin", "12a4",
                        "general.pin = (4 characters, hidden): not a digit at position 3"},
             SecretCase{"general.pin", "9\x1b[2J",
                        "general.pin = (5 characters, hidden): not a digit at position 2"},
             SecretCase{"general.pin", "123456789",
                        "general.pin = (9 characters, hidden): longer than 8 digits"},
             SecretCase{"general.dtmf_password", "Ж",
                        "general.dtmf_password = (1 character, hidden): not a digit at "
                        "position 1"},
             SecretCase{"general.sms_password", "pаss-7",  // a Cyrillic "а" among Latin letters
                        "general.sms_password = (6 characters, hidden): not a letter or digit "
                        "at position 5"},
             SecretCase{"general.sms_password", "ab😀",
                        "general.sms_password = (3 characters, hidden): a character "
                        "Windows-1251 cannot store at position 3"},
             SecretCase{"general.sms_password", "ab\tc",
                        "general.sms_password = (4 characters, hidden): not a character an "
                        "edit box takes at position 3"},
         }) {
        Images images = StandardImages();
        const auto refusal = ApplyFieldValue(images, c.key, c.value);
        ASSERT_TRUE(refusal) << c.key << " took its value";
        EXPECT_TRUE(refusal->secret);
        EXPECT_EQ(refusal->Message(), c.message);
    }
}

// The three-state GPS box is one field of two bits; its grey state sets only the first.
TEST(FieldValueGpsBox, ThreeStatesInTwoBits) {
    const Field gps = fields::kDialGps.Record(2).field;
    const Field track = gps.High();
    ASSERT_EQ(gps.offset, track.offset);
    for (const auto& [text, low, high] :
         {std::tuple{"[x]", 1u, 1u}, std::tuple{"[~]", 1u, 0u}, std::tuple{"[ ]", 0u, 0u}}) {
        Images images = StandardImages();
        SetField(images, track, 1);
        ASSERT_FALSE(ApplyFieldValue(images, "connection.3.dial.gps", text)) << text;
        EXPECT_EQ(GetBits(images.phone, gps), low) << text;
        EXPECT_EQ(GetBits(images.phone, track), high) << text;
        EXPECT_EQ(images.phone[gps.offset] & 0x11, low | high << 4) << text;
    }
}

// A value the field already shows leaves its bytes as they are, as the page does: the tail an
// older password left after the 0x00 stays; another value is encoded afresh.
TEST(FieldValueText, TheSameTextKeepsTheBytes) {
    Images images = StandardImages();
    const std::uint8_t tail[] = {'a', 'b', 0x00, 'x', 'y', 'z', 0xFF, 0xFF};
    std::copy(std::begin(tail), std::end(tail), images.main.begin() + 97);
    const Images before = images;
    ASSERT_FALSE(ApplyFieldValue(images, "general.sms_password", "ab"));
    EXPECT_TRUE(CompareImages(images, before));
    ASSERT_FALSE(ApplyFieldValue(images, "general.sms_password", "abc"));
    EXPECT_EQ(Stored(images, fields::kSmsPassword.field), "61626300FFFFFFFF");
}

// A value each kind takes, different from most images' content.
std::string SampleValue(const Field& f) {
    switch (f.kind) {
        case FieldKind::Flag:
            return "[x]";
        case FieldKind::TestTime:
            return "23:59";
        case FieldKind::GpsBox:
            return "[~]";
        case FieldKind::List:
        case FieldKind::Radio:
        case FieldKind::CallDuration:
            return std::to_string(f.items.size() - 1);
        case FieldKind::PulseLength:
            return "импульс, 7 Сек.";
        case FieldKind::DtmfPassword:
        case FieldKind::Pin:
            return "31";
        case FieldKind::SmsCentre:
        case FieldKind::PhoneNumber:
            return "+7";
        case FieldKind::KeyCode:
            return "0123456789ABCDEF";
        case FieldKind::SmsPassword:
        case FieldKind::UserName:
            return "Ян";
        case FieldKind::TextField:
            return "Дверь 1";
        default:
            return std::to_string(NumberLimits(f).max);
    }
}

// The bits a value of this field may change: its own, in one place or two.
std::array<std::array<std::uint8_t, kMainImageSize>, 4> OwnBits(const Field& f) {
    std::array<std::array<std::uint8_t, kMainImageSize>, 4> own{};
    const auto mark = [&own](const Field& g) {
        auto& image = own[static_cast<std::size_t>(g.image)];
        for (int i = 0; i < g.ByteCount(); ++i) {
            image[static_cast<std::size_t>(g.offset + i)] |= static_cast<std::uint8_t>(g.Mask());
        }
    };
    mark(f);
    if (f.high.width != 0) mark(f.High());
    return own;
}

// Over images of random bytes, every field in turn: only its own bits may differ afterwards,
// and the value reads back the same when applied again.
TEST(FieldValueBits, ApplyingChangesOnlyTheFieldsBits) {
    std::mt19937 random(17);
    for (int round = 0; round < 4; ++round) {
        Images noise;
        for (const ImageId id : kImageIds) {
            for (std::uint8_t& b : ImageBytes(noise, id)) b = static_cast<std::uint8_t>(random());
        }
        noise.main[256] = static_cast<std::uint8_t>(random());
        int changed = 0;
        for (const FieldInfo& info : FieldCatalogue()) {
            SCOPED_TRACE(info.key);
            const Field* f = FindFieldByKey(info.key);
            ASSERT_NE(f, nullptr);
            Images images = noise;
            const auto refusal = ApplyFieldValue(images, info.key, SampleValue(*f));
            ASSERT_FALSE(refusal) << refusal->Message();
            const auto own = OwnBits(*f);
            for (const ImageId id : kImageIds) {
                const auto a = ImageBytes(noise, id);
                const auto b = ImageBytes(images, id);
                const auto& mask = own[static_cast<std::size_t>(id)];
                for (std::size_t i = 0; i < a.size(); ++i) {
                    ASSERT_EQ((a[i] ^ b[i]) & ~mask[i], 0)
                        << ImageName(id) << "[" << i << "] outside the field";
                }
            }
            EXPECT_EQ(images.main[256], noise.main[256]);
            if (!CompareImages(images, noise)) ++changed;
            const Images once = images;
            ASSERT_FALSE(ApplyFieldValue(images, info.key, SampleValue(*f)));
            EXPECT_TRUE(CompareImages(images, once)) << "applied twice";
        }
        // Random bytes rarely hold the sample already: the check above saw real writes.
        EXPECT_GT(changed, 300);
    }
}

// Every item of every list, typed in English, chooses what its Russian text chooses: no English
// text is missing or taken for another item's.
TEST(FieldValueEnglish, EveryItemsEnglishChoosesTheSameItem) {
    for (const FieldInfo& info : FieldCatalogue()) {
        const Field* f = FindFieldByKey(info.key);
        for (const std::string_view item : f->items) {
            SCOPED_TRACE(info.key + " \"" + std::string(item) + "\"");
            const std::string english = EnglishOf(item);
            const bool cyrillic = item.find('\xD0') != std::string_view::npos ||
                                  item.find('\xD1') != std::string_view::npos;
            EXPECT_EQ(english.empty(), !cyrillic);
            if (english.empty()) continue;
            Images byRussian = StandardImages();
            Images byEnglish = byRussian;
            ASSERT_FALSE(ApplyFieldValue(byRussian, *f, item));
            ASSERT_FALSE(ApplyFieldValue(byEnglish, *f, english));
            EXPECT_TRUE(CompareImages(byRussian, byEnglish));
        }
    }
}

}  // namespace
}  // namespace kvx
