// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/describe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/codecs.h"
#include "model/cp1251.h"
#include "model/defaults.h"
#include "model/difference_list.h"
#include "model/field_table.h"

namespace kvx {
namespace {

// The value a page shows for a label, or "<missing>" when the page has no such line.
std::string Shown(const std::vector<PageDescription>& pages, int pageType,
                  const std::string& label) {
    // The index is the page type, which relies on each page sitting at the index of its type, as
    // PagesInTreeOrderWithTheirCaptions checks. An unknown type throws std::out_of_range. The
    // first line with the label wins.
    for (const FieldLine& line : pages.at(static_cast<std::size_t>(pageType)).fields) {
        if (line.label == label) return line.value;
    }
    return "<missing>";
}

void SetCp1251(AuxImage& image, int offset, const std::string& utf8) {
    // Writes exactly the converted bytes and no terminator. A case that needs the text to end
    // there appends '\0' itself, as InputNameFromWindows1251 does.
    const std::string bytes = Utf8ToCp1251(utf8);
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
}

TEST(DescribeTest, PagesInTreeOrderWithTheirCaptions) {
    const auto pages = DescribePages(StandardImages());
    // There are 31 pages, and page i must have pageType i so that Shown can index by type.
    ASSERT_EQ(pages.size(), 31u);
    const std::pair<int, const char*> captions[] = {
        {0, "GSM/GPS контроллер KVX3180"},
        {1, "Общие параметры соединений"},
        {2, "Соединение 1"},
        {9, "Соединение 8"},
        {10, "Часы и тестовые сообщения"},
        {11, "Питание, индикация"},
        {12, "GPS - трекинг"},
        {13, "Вход [ОХРАНА]"},
        {14, "Входы"},
        {15, "Вход 1"},
        {22, "Вход 8"},
        {23, "Выходы"},
        {24, "Реле 1"},
        {25, "Реле 2"},
        {26, "Выход 1"},
        {30, "Выход 5"},
    };
    for (const auto& [type, caption] : captions) {
        EXPECT_EQ(pages[static_cast<std::size_t>(type)].pageType, type);
        EXPECT_EQ(pages[static_cast<std::size_t>(type)].caption, caption) << type;
    }
    // Pages 0, 14 and 23 carry a caption but no field lines.
    for (const int picture : {0, 14, 23}) {
        EXPECT_TRUE(pages[static_cast<std::size_t>(picture)].fields.empty()) << picture;
    }
}

// Every bit that a page edits is shown by exactly the page that edits it, and no line reads a
// bit that no page edits: a field left out of the description, or one read from the wrong
// place, shows up here.
TEST(DescribeTest, LinesReadEveryEditedBitAndNothingElse) {
    // Keyed by (image, offset): the OR of every bit any page edits in that byte, and the page that
    // edits it. A later field of the same byte overwrites the page, so a byte edited by two pages
    // fails the page check below.
    std::map<std::pair<int, int>, std::pair<std::uint8_t, int>> edited;  // -> mask, page
    for (const ImageId id : {ImageId::Main, ImageId::Phone, ImageId::Touch, ImageId::Text}) {
        for (const Field& f : FieldsOf(id)) {
            // A negative page type marks a field no page edits, so it does not count.
            if (f.pageType < 0) continue;
            const auto edit = [&](const Field& part) {
                for (int i = 0; i < part.ByteCount(); ++i) {
                    auto& entry = edited[{static_cast<int>(id), part.offset + i}];
                    // A bit field adds its mask; any other field claims the whole byte.
                    entry.first |= static_cast<std::uint8_t>(part.IsBits() ? part.Mask() : 0xFF);
                    entry.second = f.pageType;
                }
            };
            edit(f);
            // A field with a high part is stored in two places, and both count as edited.
            if (f.high.width != 0) edit(f.High());
        }
    }
    std::map<std::pair<int, int>, std::uint8_t> shown;
    for (const PageDescription& page : DescribePages(StandardImages())) {
        for (const FieldLine& line : page.fields) {
            for (const ImageBits& b : line.bits) {
                const auto key = std::make_pair(static_cast<int>(b.image), b.offset);
                // Collect what the lines show, so the last loop can check that every edited bit is
                // shown.
                shown[key] |= b.mask;
                const auto it = edited.find(key);
                ASSERT_NE(it, edited.end()) << line.label << " reads a byte no page edits";
                // No line may read a bit outside the edited mask, and the line must sit on the
                // page that edits that byte.
                EXPECT_EQ(b.mask & ~it->second.first, 0) << line.label;
                EXPECT_EQ(it->second.second, page.pageType) << line.label;
            }
        }
    }
    for (const auto& [key, entry] : edited) {
        // This is the reverse direction: every edited bit must be read by some line. shown[key]
        // inserts 0 for a byte no line reads, and that byte then fails.
        EXPECT_EQ(shown[key], entry.first)
            << ImageName(static_cast<ImageId>(key.first)) << "[" << key.second << "]";
    }
}

// One display case: a change applied to the standard images, then the page type and line label to
// look up, and the text that line must show.
struct ShownCase {
    const char* name;
    std::function<void(Images&)> change;
    int pageType;
    std::string label;
    const char* value;
};

// Lets gtest print a case as its name instead of the object's raw bytes.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class DescribeShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(DescribeShownTest, ShowsWhatThePageShows) {
    Images images = StandardImages();
    GetParam().change(images);
    // The copy is taken after the change, so it records the images exactly as they were handed to
    // DescribePages.
    const Images before = images;
    const auto pages = DescribePages(images);
    EXPECT_EQ(Shown(pages, GetParam().pageType, GetParam().label), GetParam().value);
    // Loading corrects some images; the description never touches the caller's.
    EXPECT_EQ(images.main, before.main);
}

// A label joins the group caption and the control's text with ": "; the double blank is part of
// this caption.
constexpr const char* kPoint1 = "Точки выдачи тестового SMS,  ЧЧ:ММ - Ч: Точка 1";
constexpr const char* kBlackBox = "Регистратор координат - \"Черный ящик\": ";

// Worked values from the cases below. A call duration of 60 shows seconds, 61 the DTMF item and 62
// no item. A number above its limit shows the limit: 95 shows as 80 %, and 255 as 250 Сек. An
// alarm delay of 63 shows 126 С, twice the stored value. The GPS box is grey with 0x01 alone,
// checked with 0x11 and unchecked with 0x10 alone. An SMS password of all 0xFF shows as eight #.
INSTANTIATE_TEST_SUITE_P(
    Pages, DescribeShownTest,
    ::testing::Values(
        ShownCase{"CheckBoxInItsGroup", [](Images& i) { i.main[94] |= 0x20; }, 1,
                  "Режим радиомолчания: Включен", "[x]"},
        ShownCase{"ListItemText", [](Images& i) { i.main[94] |= 0x18; }, 1,
                  "Принцип чередования соединений при дозвоне",
                  "Приоритет у текущего соединения, до первой неудачи."},
        ShownCase{"PinShownAsTheBoxShowsIt",
                  [](Images& i) {
                      // These two bytes hold four digits and the 0xFF after them ends the PIN, so
                      // four # are shown and never the digits.
                      i.main[105] = 0x12;
                      i.main[106] = 0x34;
                  },
                  1, "Безопасность: PIN код", "\"####\""},
        ShownCase{"SmsCentreWithPlus",
                  [](Images& i) {
                      // Three bytes give "+7901". Bytes 112-117 stay 0xFF as in the standard
                      // images, so the number ends there.
                      i.main[109] = 0xA7;
                      i.main[110] = 0x90;
                      i.main[111] = 0x1F;
                  },
                  1, "Безопасность: Номер телефона SMS центра", "\"+7901\""},
        ShownCase{"FreshSmsPasswordIsEightHiddenCharacters",
                  [](Images& i) { std::fill(i.main.begin() + 97, i.main.begin() + 105, 0xFF); }, 1,
                  "Безопасность: Пароль доступа для SMS управления", "\"########\""},
        ShownCase{"CallDurationSetByDtmf", [](Images& i) { i.phone[16 * 4 + 14] = 61; }, 6,
                  "Продолжительность соединения", "Задается DTMF упр."},
        ShownCase{"CallDurationSeconds", [](Images& i) { i.phone[16 * 4 + 14] = 60; }, 6,
                  "Продолжительность соединения", "60 Сек."},
        ShownCase{"CallDurationWithoutItem", [](Images& i) { i.phone[16 * 4 + 14] = 62; }, 6,
                  "Продолжительность соединения", "(не выбрано)"},
        ShownCase{"ListValueWithoutItem", [](Images& i) { i.phone[16 * 7 + 9] |= 0x30; }, 9,
                  "Приоритет транспорта", "(не выбрано)"},
        ShownCase{"GpsBoxGrey", [](Images& i) { i.phone[13] |= 0x01; }, 2, "Дозвон: GPS", "[~]"},
        ShownCase{"GpsBoxChecked", [](Images& i) { i.phone[13] |= 0x11; }, 2, "Дозвон: GPS", "[x]"},
        ShownCase{"GpsBoxTrackAloneIsUnchecked", [](Images& i) { i.phone[13] |= 0x10; }, 2,
                  "Дозвон: GPS", "[ ]"},
        ShownCase{"TestPoint",
                  [](Images& i) {
                      // These two bytes make test point 1 show "07:05, Каждый день.". Byte 129 set
                      // to 0x3F, as in the next case, is out of range and shows "--:--, Нет
                      // оповещения.".
                      i.main[128] = 0xC5;
                      i.main[129] = 0x27;
                  },
                  10, kPoint1, "07:05, Каждый день."},
        ShownCase{"TestPointOutOfRange", [](Images& i) { i.main[129] = 0x3F; }, 10, kPoint1,
                  "--:--, Нет оповещения."},
        ShownCase{"NumberWithUnit", [](Images& i) { i.main[120] = 0x80 | 35; }, 11,
                  "Аккумулятор: Считать разрядом значение меньше или равное, %", "35 %"},
        ShownCase{"NumberAtItsLimit", [](Images& i) { i.main[120] = 0x80 | 95; }, 11,
                  "Аккумулятор: Считать разрядом значение меньше или равное, %", "80 %"},
        ShownCase{"GpsPeriodAndUnit", [](Images& i) { i.main[136] = 0x80 | 12; }, 12,
                  "Период автотрекинга", "12 ЧАС."},
        ShownCase{"BlackBoxOff", [](Images&) {}, 12, std::string(kBlackBox) + "Регистратор включен",
                  "[ ]"},
        ShownCase{"BlackBoxOnByUnitAlone", [](Images& i) { i.main[137] = 0x40; }, 12,
                  std::string(kBlackBox) + "Период записи", "1 МИН."},
        ShownCase{"ArmingModeWithItsSecondLine", [](Images& i) { i.main[121] = 0x80; }, 13,
                  "Режим входа",
                  "Переход в режим ОХРАНА импульсом или TOUCH, переход в режим НАБЛЮДЕНИЕ - "
                  "TOUCH"},
        ShownCase{"ArmingActionInItsGroup", [](Images& i) { i.main[122] = 0x04; }, 13,
                  "При переходе в реж. ОХРАНА: Реле 2", "включить"},
        ShownCase{"KeyCode", [](Images& i) { i.touch[16 * 2 + 7] = 0x1F; }, 13,
                  "Ключ 3: Код ключа TOUCH", "\"000000000000001F\""},
        ShownCase{"UserNameFromWindows1251",
                  [](Images& i) { SetCp1251(i.touch, 16 * 7 + 8, "Пётр"); }, 13,
                  "Ключ 8: Имя пользователя", "\"Пётр\""},
        ShownCase{"InputNameFromWindows1251",
                  [](Images& i) { SetCp1251(i.text, 24 * 3, std::string("Окно") + '\0'); }, 18,
                  "Название входа", "\"Окно\""},
        // A file from elsewhere must not drive the terminal that shows it.
        ShownCase{
            "ControlCharactersInATextAreEscaped",
            [](Images& i) { SetCp1251(i.text, 24 * 3 + 8, std::string("\x1B[2J\x07") + '\0'); }, 18,
            "Название активного состояния входа", "\"\\x1B[2J\\x07\""},
        // So is the byte without a character, which would show as nothing.
        ShownCase{"ByteWithoutACharacterIsEscaped",
                  [](Images& i) { std::copy_n("A\x98\x42", 4, i.text.begin() + 24 * 3 + 16); }, 18,
                  "Название пассивного состояния входа", "\"A\\x98B\""},
        ShownCase{"AlarmDelayInSeconds", [](Images& i) { i.main[10 * 7 + 2] |= 63; }, 22,
                  "Задержка выдачи сигнального сообщения и управления реле при активизации "
                  "входа, С",
                  "126 С"},
        ShownCase{"RelayPulseLimited", [](Images& i) { i.main[82] = 255; }, 25, "Тип коммутации",
                  "импульс, 250 Сек."},
        ShownCase{"OutputLevel", [](Images&) {}, 28, "Тип коммутации", "уровень"},
        ShownCase{"OutputEnabledCaption", [](Images& i) { i.main[93] |= 0x01; }, 30, "Разрешен",
                  "[x]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DescribeTest, UncoveredBytesAreTheOnesNoPageEdits) {
    const Images standard = StandardImages();
    // Identical images have nothing uncovered.
    EXPECT_TRUE(UncoveredDifferences(standard, standard).empty());

    Images images = standard;
    images.main[94] ^= 0xA0;  // radio silence (shown) and the spare bit 7
    images.main[138] = 0x05;  // cleared by the defaults, edited by no page
    images.main[200] = 0x00;  // unused
    images.main[256] = 0x00;  // never saved: not reported
    images.phone[9] ^= 0x40;  // spare bit of connection 1
    images.text[250] = 'x';   // unused
    images.touch[3] = 0x77;   // a key code: shown, so not reported here
    // Only bits that no page edits are reported. Byte 94 changed in 0xA0, but only its spare 0x80
    // counts, and main[256] and touch[3] are left out. That gives five entries, ordered by image
    // and then by offset.
    const auto raw = UncoveredDifferences(images, standard);
    ASSERT_EQ(raw.size(), 5u);
    const std::tuple<ImageId, int, std::uint8_t> expected[] = {
        {ImageId::Main, 94, 0x80}, {ImageId::Main, 138, 0xFF}, {ImageId::Main, 200, 0xFF},
        {ImageId::Phone, 9, 0x40}, {ImageId::Text, 250, 0xFF},
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(raw[i].image, std::get<0>(expected[i])) << i;
        EXPECT_EQ(raw[i].offset, std::get<1>(expected[i])) << i;
        EXPECT_EQ(raw[i].mask, std::get<2>(expected[i])) << i;
        // a comes from the first argument and b from the second, each read at the reported offset.
        EXPECT_EQ(raw[i].a, ImageBytes(images, raw[i].image)[raw[i].offset]) << i;
        EXPECT_EQ(raw[i].b, ImageBytes(standard, raw[i].image)[raw[i].offset]) << i;
    }
}

// One comparison case: the change made to the second image set, then the differing line labels in
// order, then the bytes left over as (offset, mask) pairs, all in rawImage.
struct DiffCase {
    const char* name;
    std::function<void(Images&)> change;
    std::vector<std::string> labels;                // lines that differ, in order
    std::vector<std::pair<int, std::uint8_t>> raw;  // main-or-other image offset, mask
    ImageId rawImage;
};

void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.name;
}

class DiffImagesTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffImagesTest, ReportsEveryDifferenceOnce) {
    const Images a = StandardImages();
    Images b = a;
    GetParam().change(b);
    // DiffImages gives the differing field lines and the raw bytes those lines do not account for.
    // Empty() must agree with both lists being empty.
    const ImagesDifference diff = DiffImages(a, b);
    std::vector<std::string> labels;
    for (const FieldDifference& f : diff.fields) labels.push_back(f.label);
    EXPECT_EQ(labels, GetParam().labels);
    std::vector<std::pair<int, std::uint8_t>> raw;
    for (const RawDifference& r : diff.bytes) {
        EXPECT_EQ(r.image, GetParam().rawImage);
        raw.emplace_back(r.offset, r.mask);
    }
    EXPECT_EQ(raw, GetParam().raw);
    EXPECT_EQ(diff.Empty(), labels.empty() && raw.empty());
}

// In FieldAndSpareBit, byte 94 gets one line for its 0x20 bit and a raw entry with mask 0xDF,
// every bit except the one the line covers. In TextAfterItsEnd, a character past the text's
// terminator changes no shown value, so byte 61 (24 * 2 + 13) is listed raw with the whole-byte
// mask.
INSTANTIATE_TEST_SUITE_P(
    Images, DiffImagesTest,
    ::testing::Values(
        DiffCase{"Equal", [](Images&) {}, {}, {}, ImageId::Main},
        DiffCase{"ByteNeverSaved", [](Images& i) { i.main[256] = 0x12; }, {}, {}, ImageId::Main},
        DiffCase{"OneField",
                 [](Images& i) { i.main[94] |= 0x20; },
                 {"Режим радиомолчания: Включен"},
                 {},
                 ImageId::Main},
        // A field and a spare bit of the same byte: the byte is listed for its other bits.
        DiffCase{"FieldAndSpareBit",
                 [](Images& i) { i.main[94] ^= 0xA0; },
                 {"Режим радиомолчания: Включен"},
                 {{94, 0xDF}},
                 ImageId::Main},
        DiffCase{"TwoFieldsOfOneControl",
                 [](Images& i) { i.phone[16 + 13] |= 0x11; },
                 {"Дозвон: GPS"},
                 {},
                 ImageId::Phone},
        DiffCase{"ValueWithoutItem",
                 [](Images& i) { i.phone[14] = 62; },
                 {"Продолжительность соединения"},
                 {},
                 ImageId::Phone},
        DiffCase{"TextAfterItsEnd",
                 [](Images& i) { i.text[24 * 2 + 8 + 5] = 'Z'; },
                 {},
                 {{24 * 2 + 13, 0xFF}},
                 ImageId::Text},
        // Secrets show alike ("##" both) but still count, on their own line, not as raw bytes.
        DiffCase{"PinOfTheSameLength",
                 [](Images& i) { i.main[105] = 0x12; },
                 {"Безопасность: PIN код"},
                 {},
                 ImageId::Main},
        DiffCase{"DtmfPasswordOfTheSameLength",
                 [](Images& i) { i.main[95] = 0x19; },
                 {"Безопасность: Пароль доступа для DTMF управления"},
                 {},
                 ImageId::Main},
        DiffCase{
            "UnusedByte", [](Images& i) { i.touch[128] = 1; }, {}, {{128, 0xFF}}, ImageId::Touch}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiffImagesTest, ValuesThatShowAlikeStillDiffer) {
    Images a = StandardImages();
    Images b = a;
    // Both values have no list item and show the same text, so no field line differs. The byte is
    // listed raw instead, with both values, 62 and 63.
    a.phone[14] = 62;  // no item
    b.phone[14] = 63;  // no item either
    const ImagesDifference diff = DiffImages(a, b);
    EXPECT_TRUE(diff.fields.empty());
    ASSERT_EQ(diff.bytes.size(), 1u);
    EXPECT_EQ(diff.bytes[0].image, ImageId::Phone);
    EXPECT_EQ(diff.bytes[0].offset, 14);
    EXPECT_EQ(diff.bytes[0].a, 62);
    EXPECT_EQ(diff.bytes[0].b, 63);
}

TEST(DiffImagesTest, SecretsNeverShowWhatTheyHold) {
    const Images a = StandardImages();  // PIN 73, DTMF 9173, SMS MAPLEFOX
    Images b = a;
    b.main[105] = 0x12;
    b.main[95] = 0x19;
    b.main[97] = 'Q';
    // Both values of every differing line are checked for any digit or letter the secrets hold
    // before or after the change; a secret shows only as #.
    for (const FieldDifference& f : DiffImages(a, b).fields) {
        for (const std::string& value : {f.a, f.b}) {
            EXPECT_EQ(value.find_first_of("0123456789ALMPEFOXQ"), std::string::npos)
                << f.label << ": " << value;
        }
    }
}

// The bytes after a secret's end (the tail of an older, longer password) differ while the values
// show alike: the secret's own line is listed, "##" both sides, and no byte of it is.
TEST(DiffImagesTest, BytesAfterASecretsEndAreListedAsTheSecret) {
    struct Case {
        const char* what;
        std::function<void(Images&)> both;    // the secret as both configurations hold it
        std::function<void(Images&)> change;  // the tail of the second one
        const char* label;
    };
    const std::vector<Case> cases = {
        {"SMS password", [](Images& i) { EncodeSmsPassword(i.main, "RA"); },
         [](Images& i) {
             // In the second image only, bytes 101-104, past the end of the two-character
             // password, take "RA66".
             for (int k = 101; k <= 104; ++k) i.main[static_cast<std::size_t>(k)] = "RA66"[k - 101];
         },
         "Безопасность: Пароль доступа для SMS управления"},
        {"PIN", [](Images& i) { EncodePin(i.main, "73"); }, [](Images& i) { i.main[107] = 0x12; },
         "Безопасность: PIN код"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Images a = StandardImages();
        c.both(a);
        Images b = a;
        c.change(b);
        // The images do differ byte for byte, so the checks below test how that difference is
        // reported.
        ASSERT_FALSE(CompareImages(a, b));
        const ImagesDifference diff = DiffImages(a, b);
        // The streamed message reads diff.bytes.front(), but gtest only evaluates it when the
        // expectation fails, that is, when bytes is not empty.
        EXPECT_TRUE(diff.bytes.empty())
            << ImageName(diff.bytes.front().image) << "[" << diff.bytes.front().offset << "]";
        ASSERT_EQ(diff.fields.size(), 1u);
        EXPECT_EQ(diff.fields[0].label, c.label);
        // Both sides show the same two-character mask, yet the line is listed because its stored
        // bytes differ.
        EXPECT_EQ(diff.fields[0].a, "\"##\"");
        EXPECT_EQ(diff.fields[0].b, "\"##\"");
    }
}

}  // namespace
}  // namespace kvx
