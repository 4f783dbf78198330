// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/russian_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/text_catalogue.h"

namespace kvx {
namespace {

// Fixture for tests that read the shared list of missing translations and switch the shared text
// language.
class RussianTextTest : public testing::Test {
  protected:
    // Clearing first means each test's MissingTranslations check sees only the gaps noted during
    // that test.
    void SetUp() override { ClearMissingTranslations(); }
    // Putting the language back to Russian leaves later tests in the language they get when they
    // set none, and the list is emptied again for the next test.
    void TearDown() override {
        SetTextLanguage(Language::Russian);
        ClearMissingTranslations();
    }
};

TEST_F(RussianTextTest, RussianIsTheSourceAndNothingInItIsMissing) {
    SetTextLanguage(Language::Russian);
    EXPECT_EQ(TrRussian("Входы"), "Входы");
    // Latin words among the Russian texts are the texts themselves, not English left over.
    EXPECT_EQ(TrRussian("V.110 (9600 bps)"), "V.110 (9600 bps)");
    // Under Russian, a Latin text comes back unchanged.
    EXPECT_EQ(TrRussian("SMS"), "SMS");
    // Russian is the source, so none of the texts above is noted as missing, Latin ones included.
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
}

TEST_F(RussianTextTest, EnglishComesFromTheCatalogueAndGapsAreNoted) {
    SetTextLanguage(Language::English);
    EXPECT_EQ(TrRussian("Входы"), "Inputs");
    EXPECT_EQ(TrRussian("SMS"), "SMS");
    EXPECT_EQ(TrRussian("Текст, которого нет в каталоге"), "Текст, которого нет в каталоге");
    // Only the text that has no catalogue entry is noted, not "Входы" or "SMS".
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{"Текст, которого нет в каталоге"});
}

TEST_F(RussianTextTest, PlacesAreFilledAfterTheSentenceIsTranslated) {
    const struct {
        Language language;
        const char* source;
        std::string expected;
    } cases[] = {
        {Language::Russian, "Ключи: %1 — не заданы", "Ключи: 1–3, 5 — не заданы"},
        {Language::English, "Ключи: %1 — не заданы", "Keys: 1–3, 5 — not set"},
        {Language::English, "Контроллер не найден на %1", "Controller not found on 1–3, 5"},
        // A place with no argument and a lone percent stay as written.
        {Language::Russian, "%2 из %1, 100%", "%2 из 1–3, 5, 100%"},
    };
    for (const auto& c : cases) {
        SetTextLanguage(c.language);
        // The argument goes into the translated sentence, so the English case fills "Keys: %1 —
        // not set" to give "Keys: 1–3, 5 — not set".
        EXPECT_EQ(TrRussian(c.source, {"1–3, 5"}), c.expected) << c.source;
    }
}

TEST_F(RussianTextTest, EnglishOfDoesNotDependOnTheChosenLanguage) {
    for (const Language language : {Language::Russian, Language::English}) {
        SetTextLanguage(language);
        // EnglishOf gives "pulse" under either chosen language.
        EXPECT_EQ(EnglishOf("импульс"), "pulse");
        // An unknown text gives an empty string rather than the text itself.
        EXPECT_EQ(EnglishOf("нет такого текста"), "");
    }
    // EnglishOf lookups, found or not, add nothing to the missing list.
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kvx
