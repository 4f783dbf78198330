// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints of a configuration (show, the difference list, the field listing, the
// sheet) under English: not a Russian word left but the user's own texts, every text found in
// the catalogue; and under Russian not a text noted as missing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/defaults.h"
#include "model/describe.h"
#include "model/difference_list.h"
#include "model/field_catalogue.h"
#include "model/field_table.h"
#include "model/field_value.h"
#include "model/sheet_content.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

// Random bytes in every image, then Latin letters in every text a user types (random bytes there
// would be Cyrillic of the user's own, which stays as typed in any language).
Images RandomConfiguration(unsigned seed) {
    std::mt19937 random(seed);
    Images images;
    for (const ImageId id : kImageIds) {
        for (std::uint8_t& b : ImageBytes(images, id)) b = static_cast<std::uint8_t>(random());
    }
    for (const FieldInfo& info : FieldCatalogue()) {
        const Field* f = FindFieldByKey(info.key);
        if (f->kind == FieldKind::TextField || f->kind == FieldKind::UserName ||
            f->kind == FieldKind::SmsPassword) {
            EXPECT_FALSE(ApplyFieldValue(images, *f, "Name" + std::to_string(seed % 100)));
        }
    }
    return images;
}

// Every text the tool prints of these images, with where it comes from for the failure message.
std::vector<std::string> PrintedTexts(const Images& images) {
    std::vector<std::string> texts;
    for (const PageDescription& page : DescribePages(images)) {
        texts.push_back(PageHeading(page.pageType, page.caption));
        for (const FieldLine& line : page.fields) {
            texts.push_back("show: " + line.label + " = " + line.value);
        }
    }
    texts.push_back(DifferenceText(DifferenceRows(DiffImages(images, StandardImages()))));
    for (const FieldInfo& f : FieldCatalogue()) {
        texts.push_back("fields: " + PageTitle(f.pageType) + "\t" + f.label + "\t" + f.accepts);
    }
    SheetInfo info;
    info.fileName = "site.cnt";
    info.date = "13.12.2026";
    info.showSecrets = true;
    for (const SheetContent& sheet : {BuildSheet(images, info), BuildSheet(StandardImages(), {})}) {
        texts.push_back("sheet: " + sheet.title + "\n" + sheet.secretsNote);
        for (const SheetRow& row : sheet.header) texts.push_back("sheet: " + row.caption);
        for (const SheetSection& s : sheet.sections) {
            texts.push_back("sheet: " + s.title + "\n" + s.summary);
            for (const std::string& heading : s.table.headings) texts.push_back(heading);
            for (const auto& row : s.table.rows) {
                for (const std::string& cell : row) texts.push_back("sheet: " + cell);
            }
            for (const SheetGroup& g : s.groups) {
                texts.push_back("sheet: " + g.caption);
                for (const SheetRow& row : g.rows) {
                    texts.push_back("sheet: " + row.caption + " = " + row.value);
                }
            }
        }
    }
    return texts;
}

class EnglishOutputTest : public testing::Test {
  protected:
    void SetUp() override { ClearMissingTranslations(); }
    void TearDown() override {
        SetTextLanguage(Language::Russian);
        ClearMissingTranslations();
    }
};

TEST_F(EnglishOutputTest, NoRussianIsLeftAndNothingIsMissing) {
    SetTextLanguage(Language::English);
    for (const unsigned seed : {1u, 20u, 3180u}) {
        for (const std::string& text : PrintedTexts(RandomConfiguration(seed))) {
            EXPECT_FALSE(HasCyrillic(text)) << text;
        }
    }
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
}

// The user's own texts are printed as they are stored, in any language.
TEST_F(EnglishOutputTest, TheUsersTextsStayAsTyped) {
    Images images = StandardImages();
    ASSERT_FALSE(ApplyFieldValue(images, "input.3.name", "Дверь"));
    SetTextLanguage(Language::English);
    std::string shown;
    for (const PageDescription& page : DescribePages(images)) {
        for (const FieldLine& line : page.fields) {
            if (line.key == "input.3.name") shown = line.label + " = " + line.value;
        }
    }
    EXPECT_EQ(shown, "Input name = \"Дверь\"");
}

// Under Russian the Latin words among the Russian texts (GPS, SMS, bps) are not taken for
// English that lacks a translation.
TEST_F(EnglishOutputTest, RussianNotesNothingMissing) {
    SetTextLanguage(Language::Russian);
    const std::vector<std::string> texts = PrintedTexts(RandomConfiguration(7));
    EXPECT_FALSE(texts.empty());
    EXPECT_EQ(MissingTranslations(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kvx
