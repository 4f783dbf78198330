// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's texts to the window under English: whole sentences with their values in place, the
// volts unit on the labels and the button, and no Russian left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frame.h"
#include "model/russian_text.h"
#include "model/text_catalogue.h"
#include "panel/panel_clock.h"
#include "panel/panel_keys.h"
#include "panel/panel_level.h"
#include "panel/panel_state.h"

namespace kvx {
namespace {

std::string StateReply(std::uint8_t code, const std::string& version) {
    Bytes bytes{0x21, code};
    bytes.insert(bytes.end(), version.begin(), version.end());
    bytes.resize(10, 0);
    return BuildFrame(bytes);
}

class PanelEnglishTest : public testing::Test {
  protected:
    void SetUp() override {
        ClearMissingTranslations();
        SetTextLanguage(Language::English);
    }
    void TearDown() override {
        SetTextLanguage(Language::Russian);
        ClearMissingTranslations();
    }
};

TEST_F(PanelEnglishTest, MessagesAreWholeSentencesWithTheirValues) {
    const struct {
        std::string shown;
        std::string expected;
    } cases[] = {
        {StateText(1), "Wrong PIN, 1 attempt left"},
        {StateText(0x80), "Unknown state"},
        {InterpretStateReply("", "COM2").line, "Controller not found on COM2"},
        {InterpretStateReply(StateReply(4, " G.03.06"), "COM2").line,
         "Version  G.03.06 is not supported"},
        {CheckTimeText("15.12.26 23:60:00").value_or(""), "The minutes are set wrong"},
        {DuplicateKeyMessage("0A1B2C3D4E5F6071"),
         "The key with the code 0A1B2C3D4E5F6071 is already in the table"},
        {LevelText(128, LevelUnit::Volts, 17, "."), "2.51 V"},
        {LevelText(128, LevelUnit::Percent, 17, "."), "50.2 %"},
        {TrRussian(kKeyRegistrationCaption), "Touch Memory key registration"},
        {TrRussian(kSetTimeCaption), "Setting the time and date"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
}

TEST_F(PanelEnglishTest, EveryStateAndClockMessageIsEnglish) {
    for (int code = 0; code <= 8; ++code) EXPECT_FALSE(HasCyrillic(StateText(code))) << code;
    std::vector<std::string> clock;
    for (const char* typed : {"32.01.26 10:00", "15.13.26 10:00", "15.12.-1 10:00",
                              "15.12.26 24:00", "15.12.26 23:60"}) {
        clock.push_back(CheckTimeText(typed).value_or("accepted"));
    }
    EXPECT_EQ(clock, (std::vector<std::string>{"The day is set wrong", "The month is set wrong",
                                               "The year is set wrong", "The hours are set wrong",
                                               "The minutes are set wrong"}));
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
}

// The unit button may still carry the Russian caption or already the English one: both switch
// to percent, and percent switches back to volts in the chosen language.
TEST_F(PanelEnglishTest, TheUnitButtonTakesEitherCaption) {
    EXPECT_EQ(ToggledUnitCaption("В"), "%");
    EXPECT_EQ(ToggledUnitCaption("V"), "%");
    EXPECT_EQ(ToggledUnitCaption("%"), "V");
    EXPECT_EQ(UnitOfButton("V"), LevelUnit::Percent);
    EXPECT_EQ(UnitOfButton("%"), LevelUnit::Volts);
}

}  // namespace
}  // namespace kvx
