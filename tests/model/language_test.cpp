// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kvx {
namespace {

// "rue_UA" and "kok_IN" must give English, so the language part is matched whole and not by
// prefix. Empty, "C", "POSIX" and "C.UTF-8" fall back to Russian, as uk, be and kk locales do.
TEST(LanguageTest, LocalesOfOurReadersAndUnsetOnesAreRussian) {
    for (const char* locale : {"ru_RU.UTF-8", "ru", "uk_UA.UTF-8", "be_BY", "kk_KZ.UTF-8",
                               "uk_UA@euro", "", "C", "POSIX", "C.UTF-8"}) {
        EXPECT_EQ(LanguageOfLocale(locale), Language::Russian) << locale;
    }
    for (const char* locale : {"en_US.UTF-8", "de_DE", "en", "fr_FR@euro", "rue_UA", "kok_IN"}) {
        EXPECT_EQ(LanguageOfLocale(locale), Language::English) << locale;
    }
}

// The cases fix the order. A non-empty LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE
// overrides all of them, taking its first colon-separated entry ("en:ru" gives English), unless
// the chosen locale is C. With nothing set the result is Russian.
TEST(LanguageTest, TheEnvironmentIsReadInTheUsualOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        Language expected;
    };
    const Case cases[] = {
        {{}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "ru_RU"}},
         Language::English},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, Language::Russian},  // empty counts as unset
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en:ru"}}, Language::English},
        {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "uk"}}, Language::Russian},
        // Under the C locale LANGUAGE is not looked at, as gettext does.
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Russian},
        {{{"LANG", "C.UTF-8"}}, Language::Russian},
    };
    for (const Case& c : cases) {
        // Variables a case does not list come back as nullopt, so the real process environment is
        // never read.
        const auto get = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.env.find(name);
            if (found == c.env.end()) return std::nullopt;
            return found->second;
        };
        std::string shown;
        // The variable list is built only for the failure message.
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(LanguageFromEnvironment(get), c.expected) << shown;
    }
}

// Codes round-trip for both languages, and parsing is case-sensitive: "RU" is rejected like an
// unknown code.
TEST(LanguageTest, CodesRoundTrip) {
    for (const Language l : {Language::Russian, Language::English}) {
        EXPECT_EQ(ParseLanguage(LanguageCode(l)), l);
    }
    EXPECT_EQ(ParseLanguage("de"), std::nullopt);
    EXPECT_EQ(ParseLanguage("RU"), std::nullopt);
}

}  // namespace
}  // namespace kvx
