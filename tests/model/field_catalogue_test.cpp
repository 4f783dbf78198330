// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/field_table.h"
#include "model/item_lists.h"
#include "model/page_type.h"

namespace kvx {
namespace {

// Every field a page edits is listed once, in page order, and says what it accepts.
TEST(FieldCatalogue, ListsEveryEditedFieldOnceInPageOrder) {
    // The catalogue's length must equal the number of fields, across all four tables, whose page
    // type is zero or more; a field left out or listed twice shifts one count away from the other.
    const std::vector<FieldInfo> catalogue = FieldCatalogue();
    std::size_t edited = 0;
    for (const ImageId id : kImageIds) {
        // A page type of zero or more marks a field a page edits; every other field is left out of
        // the catalogue.
        for (const Field& f : FieldsOf(id)) edited += f.pageType >= 0 ? 1 : 0;
    }
    EXPECT_EQ(catalogue.size(), edited);
    // Starting at 0 makes a negative page type fail the first comparison, and each later entry
    // must not fall below the one before.
    int lastPage = 0;
    for (const FieldInfo& info : catalogue) {
        SCOPED_TRACE(info.key);
        EXPECT_GE(info.pageType, lastPage);
        lastPage = info.pageType;
        // No catalogue field may belong to a picture page.
        EXPECT_NE(PageKindOf(info.pageType), PageKind::Picture);
        EXPECT_FALSE(info.label.empty());
        EXPECT_FALSE(info.accepts.empty());
    }
}

// What a field accepts comes from its declaration: the list's own items, the page's limits in
// shown units, a text's width.
TEST(FieldCatalogue, SaysWhatEachKindAccepts) {
    struct Case {
        std::string key;
        std::string_view kind;
        std::string accepts;
    };
    // The list case is built from kDataProtocolItems, so it follows the list's own texts; the
    // alarm delay shows 0..126 in steps of 2.
    const Case cases[] = {
        {"general.radio_silence", "flag", "[x] | [ ]"},
        {"general.data_protocol", "list",
         "\"" + std::string(kDataProtocolItems[0]) + "\" | \"" +
             std::string(kDataProtocolItems[1]) + "\""},
        {"input.3.alarm_delay", "number", "0..126 С, step 2"},
        {"power.battery_discharge_level", "number", "1..80 %"},
        {"relay.1.switching", "pulse_length", "\"уровень\" | \"импульс\"; импульс: 1..250 Сек."},
        {"gps.black_box_period", "number", "0..63"},
        {"clock.test_2.time", "test_time", "HH:MM, 00:00..23:59"},
        {"connection.4.dial.gps", "gps_box",
         "[x] | [~] | [ ] (grey: the current coordinate, checked: the track too)"},
        {"general.pin", "pin", "up to 8 digits"},
        {"general.sms_password", "sms_password", "up to 8 letters or digits"},
        {"key.8.code", "key_code", "16 hexadecimal digits (0-9, A-F), or none"},
        {"input.8.name", "text", "up to 8 characters (Windows-1251)"},
    };
    const std::vector<FieldInfo> catalogue = FieldCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Lookup is by key; the ASSERT below ends the whole test, not just this case, when a key
        // is absent.
        const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                     [&](const FieldInfo& f) { return f.key == c.key; });
        ASSERT_NE(it, catalogue.end());
        EXPECT_EQ(it->kind, c.kind);
        EXPECT_EQ(it->accepts, c.accepts);
    }
}

}  // namespace
}  // namespace kvx
