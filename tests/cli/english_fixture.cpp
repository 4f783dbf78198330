// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "english_texts.h"

namespace {

// After every command the tests ran in English: none printed a Russian text that en.po lacks.
class EnglishTextsComplete : public kvx::test::EnglishTexts {
  public:
    void TearDown() override {
        std::string missing;
        for (const std::string& text : kvx::MissingTranslations()) {
            if (kvx::HasCyrillic(text)) missing += "\n  " + text;
        }
        EXPECT_TRUE(missing.empty())
            << "Russian texts without English in data/i18n/en.po:" << missing;
    }
};

::testing::Environment* const kEnglish =
    ::testing::AddGlobalTestEnvironment(new EnglishTextsComplete);

}  // namespace
