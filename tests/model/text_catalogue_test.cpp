// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/text_catalogue.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(TextCatalogueTest, PoMessagesAreReadWithTheirEscapesAndContinuations) {
    std::vector<std::string> problems;
    // The input covers a header entry with an empty msgid, \" and \n escapes, a msgstr that
    // continues on the next quoted line, an empty msgstr and a malformed msgid line.
    const auto messages = ParsePo(
        "# a comment\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Language: en\\n\"\n"
        "\n"
        "msgid \"Порт \\\"%1\\\" занят\"\n"
        "msgstr \"Port \\\"%1\\\" \"\n"
        "\"is busy\"\n"
        "\n"
        "msgid \"Две\\nстроки\"\n"
        "msgstr \"Two\\nlines\"\n"
        "msgid \"Не переведено\"\n"
        "msgstr \"\"\n"
        "msgid broken\n",
        &problems);
    // The header entry and the entry with an empty msgstr are both left out of the messages.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.at("Порт \"%1\" занят"), "Port \"%1\" is busy");
    EXPECT_EQ(messages.at("Две\nстроки"), "Two\nlines");
    EXPECT_FALSE(messages.contains("Не переведено"));
    ASSERT_EQ(problems.size(), 1u);
    // The malformed line is reported by its line number in the input, counting from 1, and parsing
    // still returns the good entries.
    EXPECT_EQ(problems[0], "line 14");
}

TEST(TextCatalogueTest, TheBuiltInCataloguesAreWhole) {
    EXPECT_EQ(BuiltInCatalogueProblems(), std::vector<std::string>{});
}

TEST(TextCatalogueTest, AnUntranslatedTextIsShownAsWrittenAndNoted) {
    ClearMissingTranslations();
    SetTextLanguage(Language::English);
    // A Russian text with no English entry is shown as written and noted.
    EXPECT_EQ(Tr("Нет такого текста в каталоге"), "Нет такого текста в каталоге");
    // Under English, a text already in Latin is shown as written and not noted.
    EXPECT_EQ(Tr("already English"), "already English");
    SetTextLanguage(Language::Russian);
    EXPECT_EQ(Tr("Уже по-русски"), "Уже по-русски");
    // Under Russian, a Latin text is noted, unlike a Cyrillic one.
    EXPECT_EQ(Tr("no such text in the catalogue"), "no such text in the catalogue");
    // The list does not follow the order in which the gaps were met.
    EXPECT_EQ(MissingTranslations(), (std::vector<std::string>{"no such text in the catalogue",
                                                               "Нет такого текста в каталоге"}));
    // With no fixture here, the shared list is cleared by hand so that it does not leak into other
    // tests.
    ClearMissingTranslations();
}

}  // namespace
}  // namespace kvx
