// SPDX-License-Identifier: GPL-3.0-or-later
// The poller's pure pieces: the state reply read into the status panels, the clock texts and the
// "Установить" check, the level labels and the alarm colour, and where a presented key goes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "link/frame.h"
#include "panel/panel_clock.h"
#include "panel/panel_keys.h"
#include "panel/panel_level.h"
#include "panel/panel_state.h"

namespace kvx {
namespace {

std::string StateReply(std::uint8_t first, std::uint8_t code, const std::string& version) {
    Bytes bytes{first, code};
    bytes.insert(bytes.end(), version.begin(), version.end());
    // Resizing to ten bytes pads a short version with zero bytes and cuts a long one, so every
    // reply frames to 23 characters: " G.04" becomes seven bytes plus three zeros, which gives the
    // EndsAtZeroByte case.
    bytes.resize(10, 0);
    return BuildFrame(bytes);
}

// One state code byte, the text expected in the status panel for it, and the result
// InterpretStateReply should return.
struct StateCase {
    int code;
    std::string text;
    int result;
};

// Googletest prints a parameter with this on failure, so a failing case is shown by its code
// alone.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << "code " << c.code;
}

class StateCodeTest : public testing::TestWithParam<StateCase> {};

// Each case sends echo byte 0x21 and the supported version " G.04.06", so only the state code
// varies; the version must come back for panel 2 whatever the code.
TEST_P(StateCodeTest, ShowsTheCodesTextAndTheVersion) {
    const StateCase& c = GetParam();
    const StateReport r = InterpretStateReply(
        StateReply(0x21, static_cast<std::uint8_t>(c.code), " G.04.06"), "COM2");
    EXPECT_EQ(r.line, c.text);
    EXPECT_EQ(r.result, c.result);
    ASSERT_TRUE(r.version.has_value());
    EXPECT_EQ(*r.version, " G.04.06");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StateCodeTest,
    testing::Values(StateCase{0, "Неверный PIN, карта заблокирована", 0},
                    StateCase{1, "Неверный PIN, осталась 1 попытка", 1},
                    StateCase{2, "Неверный PIN, повторите ввод", 2},
                    StateCase{3, "Регистрация в сети...", 3},
                    StateCase{4, "Зарегистрирован в сети. Ожидание...", 4},
                    StateCase{5, "Дерегистрирован из сети. Ожидание...", 5},
                    StateCase{6, "Отсутствует SIM карта", 6},
                    StateCase{7, "Неизвестное состояние", 7},
                    StateCase{0x80, "Неизвестное состояние", 0x80},
                    // Cannot be told from "no controller": text and version shown, no page work.
                    StateCase{0xFF, "Неизвестное состояние", NoController}));

// An empty version clears panel 2, and nullopt leaves it as it was; the not-found cases expect the
// empty one, and only a wrong echo expects nullopt.
struct ReplyCase {
    const char* name;
    std::string reply;
    std::string line;
    std::optional<std::string> version;  // nullopt: panel 2 keeps its text
    int result;
};
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class StateReplyTest : public testing::TestWithParam<ReplyCase> {};

// The reply is read as text exactly as it came off the line, and "COM2" is only the port name put
// into the not-found text.
TEST_P(StateReplyTest, FailuresGiveTheirTexts) {
    const ReplyCase& c = GetParam();
    const StateReport r = InterpretStateReply(c.reply, "COM2");
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.version, c.version);
    EXPECT_EQ(r.result, c.result);
}

// Ten bytes framed give 20 hex digits at 0 to 19, two checksum digits at 20 and 21, then the
// carriage return, so this flips the last checksum digit; any digit other than '0' becomes '0', so
// the text always differs.
std::string WithBadChecksum(std::string reply) {
    reply[21] = reply[21] == '0' ? '1' : '0';
    return reply;
}

// "Short" drops the first character, leaving 22; "NoCarriageReturn" keeps the first 22 and ends
// with a line feed. From these cases, " G.04.06" and " G.02.06" are accepted while " G.03.06", "
// G.04" and "G.04.06 " are refused; a refused version still fills panel 2.
INSTANTIATE_TEST_SUITE_P(
    Replies, StateReplyTest,
    testing::Values(
        ReplyCase{"Nothing", "", "Контроллер не найден на COM2", "", NoController},
        ReplyCase{"Short", StateReply(0x21, 4, " G.04.06").substr(1),
                  "Контроллер не найден на COM2", "", NoController},
        ReplyCase{"NoCarriageReturn", StateReply(0x21, 4, " G.04.06").substr(0, 22) + "\n",
                  "Контроллер не найден на COM2", "", NoController},
        ReplyCase{"BadChecksum", WithBadChecksum(StateReply(0x21, 4, " G.04.06")),
                  "Контроллер не найден на COM2", "", NoController},
        ReplyCase{"WrongEchoKeepsPanel2", StateReply(0x20, 4, " G.04.06"),
                  "Контроллер не найден на COM2", std::nullopt, NoController},
        // Two blanks between the word and the G: the version keeps its own leading blank.
        ReplyCase{"Unsupported", StateReply(0x21, 4, " G.03.06"),
                  "Версия  G.03.06 не поддерживается", " G.03.06", NoController},
        ReplyCase{"NoLeadingBlank", StateReply(0x21, 4, "G.04.06 "),
                  "Версия G.04.06  не поддерживается", "G.04.06 ", NoController},
        ReplyCase{"EndsAtZeroByte", StateReply(0x21, 4, " G.04"), "Версия  G.04 не поддерживается",
                  " G.04", NoController},
        ReplyCase{"OlderVersion", StateReply(0x21, 3, " G.02.06"), "Регистрация в сети...",
                  " G.02.06", 3},
        ReplyCase{"LowerCaseHexFailsChecksum", "21047A472E30342E3036df\r",
                  "Контроллер не найден на COM2", "", NoController}),
    [](const auto& info) { return std::string(info.param.name); });

// The first byte is the 0x31 echo, then year, month, day, hours, minutes and seconds, printed day
// first: {0x31, 26, 12, 6, 18, 5, 0} gives 06.12.26 18:05:00.
TEST(ControllerTimeText, ShowsDayMonthYearHoursMinutes) {
    EXPECT_EQ(ControllerTimeText({0x31, 26, 12, 6, 18, 5, 0}), "06.12.26 18:05:00");
    EXPECT_EQ(ControllerTimeText({0x31, 0, 0, 0, 0, 0, 0}), "00.00.00 00:00:00");
    // A byte of 100 or more no longer fits the field: its tens take two digits.
    EXPECT_EQ(ControllerTimeText({0x31, 26, 12, 123, 18, 5, 0}), "123.12.26 18:05:00");
}

TEST(PcTimeText, IsDayMonthYearHoursMinutesSeconds) {
    // std::tm counts years from 1900 and months from zero, so tm_year 126 prints as 26 and tm_mon
    // 11 as 12.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 6;
    t.tm_hour = 8;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(PcTimeText(t), "06.12.26 08:05:09");
}

// The message is nullopt when the text is accepted. The fields are day, month, year, hours and
// minutes as parsed; the seconds in the text are never used.
struct CheckCase {
    std::string text;
    std::optional<std::string> message;
    ClockFields fields;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TimeCheckTest : public testing::TestWithParam<CheckCase> {};

// Parsing still returns the fields when the check refuses the text, so both calls are compared for
// every case.
TEST_P(TimeCheckTest, FirstFieldOutOfRangeNamesItself) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(CheckTimeText(c.text), c.message) << c.text;
    EXPECT_EQ(ParseTimeText(c.text), c.fields) << c.text;
}

// The upper limits are day 31, month 12, hours 23 and minutes 59. The year is not checked, since
// 99 passes.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeCheckTest,
    testing::Values(
        CheckCase{"06.12.26 18:05:00", std::nullopt, {6, 12, 26, 18, 5}},
        CheckCase{"31.12.99 23:59:00", std::nullopt, {31, 12, 99, 23, 59}},
        CheckCase{"32.01.26 10:00:00", "Не верно установлено число", {32, 1, 26, 10, 0}},
        CheckCase{"15.13.26 10:00:00", "Не верно установлен месяц", {15, 13, 26, 10, 0}},
        CheckCase{"15.12.26 24:00:00", "Не верно установлены часы", {15, 12, 26, 24, 0}},
        CheckCase{"15.12.26 23:60:00", "Не верно установлены минуты", {15, 12, 26, 23, 60}},
        // The day is tested first.
        CheckCase{"99.99.26 99:99:00", "Не верно установлено число", {99, 99, 26, 99, 99}},
        // No lower bound, and an empty field is all zeros.
        CheckCase{"00.00.00 00:00:00", std::nullopt, {0, 0, 0, 0, 0}},
        CheckCase{"  .  .     :  :00", std::nullopt, {0, 0, 0, 0, 0}},
        CheckCase{"", std::nullopt, {0, 0, 0, 0, 0}},
        // A half-typed field: blanks skipped before the digits, digits up to the first other one.
        CheckCase{" 5.1 .26  9: 7:00", std::nullopt, {5, 1, 26, 9, 7}},
        // A sign is read, and the value taken modulo 256: -1 is 255.
        CheckCase{"-1.12.26 10:00:00", "Не верно установлено число", {255, 12, 26, 10, 0}},
        CheckCase{"+3.12.26 10:00:00", std::nullopt, {3, 12, 26, 10, 0}}));

TEST(ClockSetRequest, CarriesYearMonthDayHoursMinutes) {
    // The five fields leave as 0x31, then year 26 (0x1A), month 12 (0x0C), day 6, hours 18 (0x12)
    // and minutes 5, each byte as two upper-case hex digits, then a checksum pair and a carriage
    // return.
    EXPECT_EQ(BuildFrame(ClockSetRequest({6, 12, 26, 18, 5})), "311A0C061205CA\r");
}

struct LevelCase {
    int x;
    LevelUnit unit;
    int pageType;
    std::string separator;
    std::string text;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.x << (c.unit == LevelUnit::Volts ? " V" : " %") << " page " << c.pageType << " '"
        << c.separator << "'";
}

class LevelTextTest : public testing::TestWithParam<LevelCase> {};

// The byte runs from 0 to 255 over the full scale, shown to three significant digits with trailing
// zeros dropped and the separator in place of the point. Percent: 128 gives 50.196, shown "50,2
// %". Volts use 15 V full scale on page types 15 and 16, so 128 gives 7.53, and 5 V on 17, 18 and
// 22, so 1 gives 0.0196 and 85 gives exactly "1,67 В".
TEST_P(LevelTextTest, ThreeSignificantDigits) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(LevelText(c.x, c.unit, c.pageType, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(Labels, LevelTextTest,
                         testing::Values(LevelCase{128, LevelUnit::Percent, 17, ",", "50,2 %"},
                                         LevelCase{128, LevelUnit::Volts, 17, ",", "2,51 В"},
                                         LevelCase{128, LevelUnit::Volts, 17, ".", "2.51 В"},
                                         LevelCase{128, LevelUnit::Volts, 15, ",", "7,53 В"},
                                         LevelCase{128, LevelUnit::Volts, 16, ",", "7,53 В"},
                                         LevelCase{255, LevelUnit::Percent, 15, ",", "100 %"},
                                         LevelCase{255, LevelUnit::Volts, 15, ",", "15 В"},
                                         LevelCase{255, LevelUnit::Volts, 22, ",", "5 В"},
                                         LevelCase{0, LevelUnit::Percent, 15, ",", "0 %"},
                                         LevelCase{1, LevelUnit::Volts, 18, ",", "0,0196 В"},
                                         // The default limits 85 and 170.
                                         LevelCase{85, LevelUnit::Percent, 15, ",", "33,3 %"},
                                         LevelCase{170, LevelUnit::Percent, 15, ",", "66,7 %"},
                                         LevelCase{85, LevelUnit::Volts, 15, ",", "5 В"},
                                         LevelCase{170, LevelUnit::Volts, 16, ",", "10 В"},
                                         LevelCase{85, LevelUnit::Volts, 17, ",", "1,67 В"},
                                         LevelCase{170, LevelUnit::Volts, 22, ",", "3,33 В"}));

// The three values are formatted in the order given, each with the same unit, page type and
// separator.
TEST(LevelLabelTexts, EachLabelShowsItsOwnValue) {
    EXPECT_EQ(LevelLabelTexts(170, 128, 85, LevelUnit::Percent, 17, ","),
              (LevelLabels{"66,7 %", "50,2 %", "33,3 %"}));
}

// The caption names the unit a click switches to, not the one shown, so "В" on the button means
// levels are currently in percent.
TEST(UnitButton, CaptionNamesTheUnitAClickSwitchesTo) {
    EXPECT_EQ(UnitOfButton("В"), LevelUnit::Percent);  // the caption at start
    EXPECT_EQ(UnitOfButton("%"), LevelUnit::Volts);
    EXPECT_EQ(ToggledUnitCaption("В"), "%");
    EXPECT_EQ(ToggledUnitCaption("%"), "В");
}

// The moved bar takes the new value. If it passes the other, the other is set equal to it: hi
// moved to 50 under lo 85 gives {50, 50}. Equal bars are allowed.
TEST(Barriers, TheBarNotMovedFollowsSoTheyNeverCross) {
    const Barriers defaults{85, 170};
    EXPECT_EQ(MoveHiBarrier(defaults, 50), (Barriers{50, 50}));
    EXPECT_EQ(MoveHiBarrier(defaults, 100), (Barriers{85, 100}));
    EXPECT_EQ(MoveHiBarrier(defaults, 85), (Barriers{85, 85}));
    EXPECT_EQ(MoveLoBarrier(defaults, 200), (Barriers{200, 200}));
    EXPECT_EQ(MoveLoBarrier(defaults, 0), (Barriers{0, 170}));
}

// Each step: level, expected colour; the colour carries from one step to the next.
struct ColourCase {
    const char* name;
    int item;
    AlarmColour start;
    std::vector<std::pair<int, AlarmColour>> steps;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class AlarmColourTest : public testing::TestWithParam<ColourCase> {};

constexpr AlarmColour kRed = AlarmColour::Red;
// ButtonFace is the not-in-alarm colour every case starts from, apart from NoItemKeepsRed.
constexpr AlarmColour kNormal = AlarmColour::ButtonFace;

// Each result is fed back in as the previous colour, which the hysteresis items need in order to
// remember whether they are in alarm.
TEST_P(AlarmColourTest, FollowsTheActiveLevelWithLimits85And170) {
    const ColourCase& c = GetParam();
    AlarmColour colour = c.start;
    for (const auto& [level, expected] : c.steps) {
        colour = NextAlarmColour(colour, c.item, level, 85, 170);
        EXPECT_EQ(colour, expected) << "level " << level;
    }
}

// Item 0 is red at or below 85 or at or above 170; item 1 at or below 85; item 2 from 85 to 170
// inclusive; item 3 at or above 170. Item 4 turns red at 85 or below and stays red until 170, so
// 80 then 120 stays red, and 175 then 120 stays normal. Item 5 is the mirror image: red from 170
// until 85. Item -1 never changes the colour.
INSTANTIATE_TEST_SUITE_P(
    Items, AlarmColourTest,
    testing::Values(
        ColourCase{"LowOrHigh",
                   0,
                   kNormal,
                   {{85, kRed}, {86, kNormal}, {169, kNormal}, {170, kRed}, {0, kRed}}},
        ColourCase{"Low", 1, kNormal, {{85, kRed}, {86, kNormal}, {255, kNormal}, {0, kRed}}},
        ColourCase{"Free",
                   2,
                   kNormal,
                   {{84, kNormal}, {85, kRed}, {170, kRed}, {171, kNormal}, {120, kRed}}},
        ColourCase{"High", 3, kNormal, {{169, kNormal}, {170, kRed}, {0, kNormal}}},
        ColourCase{"LowHysteresis",
                   4,
                   kNormal,
                   {{100, kNormal}, {80, kRed}, {120, kRed}, {175, kNormal}, {120, kNormal}}},
        ColourCase{"LowHysteresisLimits", 4, kNormal, {{85, kRed}, {169, kRed}, {170, kNormal}}},
        ColourCase{"HighHysteresis",
                   5,
                   kNormal,
                   {{100, kNormal}, {170, kRed}, {100, kRed}, {85, kNormal}, {100, kNormal}}},
        ColourCase{"NoItemKeepsRed", -1, kRed, {{0, kRed}, {255, kRed}}},
        ColourCase{"NoItemKeepsNormal", -1, kNormal, {{0, kNormal}, {255, kNormal}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows past the given codes get sixteen blanks, the text PlaceKey treats as free; codes beyond the
// grid's size are ignored.
KeyRows Grid(std::vector<std::string> codes) {
    KeyRows grid;
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = {i < codes.size() ? codes[i] : std::string(16, ' '), "name"};
    return grid;
}

// Rows are counted from 1, so 0 goes with Full, where no row applies.
struct KeyCase {
    const char* name;
    KeyRows grid;
    KeyPlacement::Kind kind;
    int row;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceKeyTest : public testing::TestWithParam<KeyCase> {};

// A duplicate anywhere wins over a free row above it. Otherwise the first row whose code is
// exactly sixteen blanks is chosen, so a partly typed row or an empty text counts as occupied, and
// codes are compared case-sensitively.
TEST_P(PlaceKeyTest, DuplicateFirstThenFirstFreeRow) {
    const KeyCase& c = GetParam();
    const KeyPlacement p = PlaceKey(c.grid, "0A1B2C3D4E5F6071");
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.row, c.row);
}

const std::string kFree(16, ' ');
const std::string kOther = "1111111111111111";

INSTANTIATE_TEST_SUITE_P(
    Grids, PlaceKeyTest,
    testing::Values(
        KeyCase{"EmptyGrid", Grid({}), KeyPlacement::Placed, 1},
        KeyCase{"AfterTwoOccupied", Grid({kOther, "2222222222222222"}), KeyPlacement::Placed, 3},
        KeyCase{"PartlyTypedIsOccupied", Grid({"0A1B            ", kFree}), KeyPlacement::Placed,
                2},
        KeyCase{"EmptyTextIsOccupied", Grid({"", kFree}), KeyPlacement::Placed, 2},
        KeyCase{"DuplicateBelowAFreeRow", Grid({kFree, kOther, "0A1B2C3D4E5F6071"}),
                KeyPlacement::Duplicate, 3},
        KeyCase{"LowerCaseIsNotTheSame", Grid({"0a1b2c3d4e5f6071"}), KeyPlacement::Placed, 2},
        KeyCase{"Full", Grid(std::vector<std::string>(8, kOther)), KeyPlacement::Full, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyCodeText, CodeBytesInOrderAsUpperCaseHex) {
    // The first two bytes of the key reply are skipped, and only the eight code bytes after them
    // are written, so the trailing zero is not part of the code.
    EXPECT_EQ(KeyCodeText({0x35, 1, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71, 0}),
              "0A1B2C3D4E5F6071");
    EXPECT_EQ(DuplicateKeyMessage("0A1B2C3D4E5F6071"),
              "Ключ с кодом: 0A1B2C3D4E5F6071, уже внесен в таблицу");
}

}  // namespace
}  // namespace kvx
