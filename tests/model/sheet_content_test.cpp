// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sheet_content.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/defaults.h"
#include "model/describe.h"
#include "model/field.h"
#include "model/field_value.h"

namespace kvx {
namespace {

// The standard configuration with a few values a site would set: one connection, the secrets,
// one key and one input.
Images Prepared() {
    // Starts from the standard images, and each pair is written through the same path a user's
    // value takes.
    Images images = StandardImages();
    const std::pair<const char*, const char*> values[] = {
        {"connection.2.number", "+79161234567"},
        {"connection.2.sms.give_up_after", "3 Мин."},
        {"general.pin", "4826"},
        {"general.sms_password", "Qx7pass"},
        {"general.dtmf_password", "9153"},
        {"key.2.code", "0123456789ABCDEF"},
        {"key.2.name", "Иван"},
        {"input.3.name", "Дверь"},
    };
    for (const auto& [key, value] : values) {
        // A value that is accepted gives an empty optional.
        const auto refusal = ApplyFieldValue(images, key, value);
        // gtest builds the streamed message only when the check fails, so refusal-> is read only
        // when a refusal exists.
        EXPECT_FALSE(refusal.has_value()) << key << ": " << refusal->reason;
    }
    return images;
}

// Every caption and value of the sheet, one a line.
std::string AllText(const SheetContent& sheet) {
    // Everything a reader could see is joined into one text, so a single find over it shows
    // whether a secret appears anywhere.
    std::string text = sheet.title + "\n" + sheet.secretsNote + "\n";
    for (const SheetRow& row : sheet.header) text += row.caption + " " + row.value + "\n";
    for (const SheetSection& s : sheet.sections) {
        text += s.title + "\n" + s.summary + "\n";
        for (const SheetGroup& g : s.groups) {
            text += g.caption + "\n";
            for (const SheetRow& row : g.rows) text += row.caption + " " + row.value + "\n";
        }
        // Table cells are joined with spaces, and each table row ends its own line.
        for (const auto& row : s.table.rows) {
            for (const std::string& cell : row) text += cell + " ";
            text += "\n";
        }
    }
    return text;
}

// Returns the first section with this title, or nullptr. Sections that hold only a summary have an
// empty title.
const SheetSection* Section(const SheetContent& sheet, const std::string& title) {
    for (const SheetSection& s : sheet.sections) {
        if (s.title == title) return &s;
    }
    return nullptr;
}

// Gives the non-empty summaries in section order, skipping sections that have none.
std::vector<std::string> Summaries(const SheetContent& sheet) {
    std::vector<std::string> lines;
    for (const SheetSection& s : sheet.sections) {
        if (!s.summary.empty()) lines.push_back(s.summary);
    }
    return lines;
}

// Returns the value of the first row with this caption in any group with this caption. It returns
// "<missing>" when there is no match, which lets a test check that a row is absent.
std::string Value(const SheetSection& section, const std::string& group,
                  const std::string& caption) {
    for (const SheetGroup& g : section.groups) {
        if (g.caption != group) continue;
        for (const SheetRow& row : g.rows) {
            if (row.caption == caption) return row.value;
        }
    }
    return "<missing>";
}

TEST(SheetContentTest, SecretsAreMaskedAsShowMasksThemUnlessAskedFor) {
    const Images images = Prepared();
    SheetInfo info;
    const SheetContent masked = BuildSheet(images, info);
    const std::string text = AllText(masked);
    // None of the three secrets set by Prepared appears anywhere in the default, masked sheet.
    for (const char* secret : {"4826", "Qx7pass", "9153"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // The note about shown secrets appears only when they are shown.
    EXPECT_TRUE(masked.secretsNote.empty());
    const SheetSection* general = Section(masked, "Общие параметры соединений");
    ASSERT_NE(general, nullptr);
    // The mask keeps the secret's length: the four-character PIN gives four '#' and the
    // seven-character SMS password gives seven.
    EXPECT_EQ(Value(*general, "Безопасность", "PIN код"), "####");
    EXPECT_EQ(Value(*general, "Безопасность", "Пароль доступа для SMS управления"), "#######");

    // The same images built again with showSecrets set give the plain values.
    info.showSecrets = true;
    const SheetContent open = BuildSheet(images, info);
    general = Section(open, "Общие параметры соединений");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(Value(*general, "Безопасность", "PIN код"), "4826");
    EXPECT_EQ(Value(*general, "Безопасность", "Пароль доступа для SMS управления"), "Qx7pass");
    EXPECT_EQ(Value(*general, "Безопасность", "Пароль доступа для DTMF управления"), "9153");
    EXPECT_FALSE(open.secretsNote.empty());
}

TEST(SheetContentTest, TheStandardConfigurationGivesTheShortForm) {
    SheetInfo info;
    info.fileName = "default.cnt";
    const SheetContent sheet = BuildSheet(StandardImages(), info);
    std::vector<std::string> titles;
    for (const SheetSection& s : sheet.sections) titles.push_back(s.title);
    // The list has three summary lines but only two untitled sections, so at least one summary
    // sits on a titled section.
    const std::vector<std::string> expected = {"Общие параметры соединений",
                                               "",
                                               "Часы и тестовые сообщения",
                                               "Питание, индикация",
                                               "GPS - трекинг",
                                               "Вход [ОХРАНА]",
                                               "",
                                               "Реле 1",
                                               "Реле 2",
                                               "Выход 1",
                                               "Выход 2",
                                               "Выход 3",
                                               "Выход 4",
                                               "Выход 5"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(Summaries(sheet),
              (std::vector<std::string>{"Соединения: 1–8 — не используются (стандартные настройки)",
                                        "Ключи: 1–8 — не заданы",
                                        "Входы: 1–8 — не используются (стандартные настройки)"}));
    const SheetSection* arming = Section(sheet, "Вход [ОХРАНА]");
    ASSERT_NE(arming, nullptr);
    // With no key set, the key table has neither rows nor headings.
    EXPECT_TRUE(arming->table.rows.empty());
    EXPECT_TRUE(arming->table.headings.empty());
}

TEST(SheetContentTest, RecordsInUseArePrintedAndTheRestSummedUp) {
    const SheetContent sheet = BuildSheet(Prepared(), SheetInfo{});
    // Prepared sets connection 2, key 2 and input 3, so each of those numbers leaves its summary.
    // The run 1, 2 stays as two numbers because only runs of three or more are joined.
    EXPECT_EQ(Summaries(sheet), (std::vector<std::string>{
                                    "Соединения: 1, 3–8 — не используются (стандартные настройки)",
                                    "Ключи: 1, 3–8 — не заданы",
                                    "Входы: 1, 2, 4–8 — не используются (стандартные настройки)"}));
    const SheetSection* arming = Section(sheet, "Вход [ОХРАНА]");
    ASSERT_NE(arming, nullptr);
    // The first heading is empty because the first cell of each row names the record, here "Ключ
    // 2".
    EXPECT_EQ(arming->table.headings,
              (std::vector<std::string>{"", "Код ключа TOUCH", "Имя пользователя"}));
    EXPECT_EQ(arming->table.rows,
              (std::vector<std::vector<std::string>>{{"Ключ 2", "0123456789ABCDEF", "Иван"}}));
    const SheetSection* input = Section(sheet, "Вход 3");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(Value(*input, "", "Название входа"), "Дверь");
    // The summary line stands where the unused pages would have been: after the used one.
    std::size_t input3 = 0;
    std::size_t inputsLine = 0;
    // If several sections matched, the last one would win. Each title or summary prefix is
    // expected here only once.
    for (std::size_t i = 0; i < sheet.sections.size(); ++i) {
        if (sheet.sections[i].title == "Вход 3") input3 = i;
        if (sheet.sections[i].summary.starts_with("Входы")) inputsLine = i;
    }
    EXPECT_EQ(inputsLine, input3 + 1);
}

// A group box's controls stay together even where the page binds them apart, each group once,
// in the order the page first shows it.
TEST(SheetContentTest, ControlsAreGroupedAsTheirGroupBoxes) {
    const SheetContent sheet = BuildSheet(Prepared(), SheetInfo{});
    const SheetSection* connection = Section(sheet, "Соединение 2");
    ASSERT_NE(connection, nullptr);
    std::vector<std::string> captions;
    for (const SheetGroup& g : connection->groups) captions.push_back(g.caption);
    // At least three groups are needed: the untitled one, "SMS" and "Дозвон" are all read below.
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions.front(), "");
    // Every named group caption appears only once. Empty captions are skipped, so several untitled
    // groups are allowed.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        for (std::size_t j = i + 1; j < captions.size(); ++j) {
            if (!captions[i].empty()) {
                EXPECT_NE(captions[i], captions[j]);
            }
        }
    }
    EXPECT_EQ(Value(*connection, "", "Номер"), "+79161234567");
    EXPECT_EQ(Value(*connection, "SMS", "Снять данные с передачи, если не переданны за"), "3 Мин.");
    // This value comes from the standard configuration, since Prepared does not set it.
    EXPECT_EQ(Value(*connection, "Дозвон", "Вх.1"), "нет");
    // Rows name only their caption: the group is the box's heading.
    EXPECT_EQ(Value(*connection, "", "SMS: Количество"), "<missing>");
}

// Over random images no record is at its standard values: every page with fields is printed,
// in tree order, with one row for each line show prints (a key's two lines are one row).
TEST(SheetContentTest, ARandomConfigurationPrintsEveryLineOfShow) {
    // A fixed seed makes the random images the same on every run.
    std::mt19937 random(3180);
    Images images;
    for (const ImageId id : kImageIds) {
        // Every byte of every image takes the low byte of the generator output.
        for (std::uint8_t& b : ImageBytes(images, id)) b = static_cast<std::uint8_t>(random());
    }
    const SheetContent sheet = BuildSheet(images, SheetInfo{});
    const std::vector<PageDescription> pages = DescribePages(images);
    std::vector<std::string> expectedTitles;
    std::size_t expectedRows = 0;
    // The expected form follows DescribePages: pages with no fields are not printed, and each
    // field is one show line.
    for (const PageDescription& page : pages) {
        if (page.fields.empty()) continue;
        expectedTitles.push_back(page.caption);
        expectedRows += page.fields.size();
    }
    std::vector<std::string> titles;
    std::size_t rows = 0;
    for (const SheetSection& s : sheet.sections) {
        titles.push_back(s.title);
        for (const SheetGroup& g : s.groups) rows += g.rows.size();
        // Each table row stands for two show lines, so it counts twice.
        rows += 2 * s.table.rows.size();
    }
    EXPECT_EQ(titles, expectedTitles);
    EXPECT_EQ(rows, expectedRows);
}

TEST(SheetContentTest, NumberRangesJoinRunsOfThree) {
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{}, ""},
        {{4}, "4"},
        {{1, 2}, "1, 2"},
        {{1, 2, 3}, "1–3"},
        {{1, 3, 4, 5, 8}, "1, 3–5, 8"},
        {{2, 3, 5, 6, 7, 8}, "2, 3, 5–8"},
    };
    // Runs of three or more become a dash range, so 5, 6, 7, 8 gives "5–8". Shorter runs are
    // listed, so 2, 3 stays "2, 3", and no numbers give an empty text.
    for (const auto& [numbers, text] : cases) EXPECT_EQ(NumberRanges(numbers), text);
}

}  // namespace
}  // namespace kvx
