// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/fields.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "model/field_table.h"

namespace kvx {
namespace {

// A field reached through a constant of another kind does not compile.
template <typename Ref>
constexpr bool ReadsAsFlag = requires(const Images& i, const Ref& r) {
    GetFlag(i, r);
};
template <typename Ref>
constexpr bool ReadsAsList = requires(const Images& i, const Ref& r) {
    GetList(i, r);
};
template <typename Ref>
constexpr bool ReadsAsValue = requires(const Images& i, const Ref& r) {
    GetValue(i, r);
};
// kAck is readable as a flag but not as a list. These checks run at compile time, so a constant
// handed to the wrong accessor stops the build instead of failing a run.
static_assert(ReadsAsFlag<decltype(fields::kAck)> && !ReadsAsList<decltype(fields::kAck)>);
// kDialPriority goes through GetList only.
static_assert(ReadsAsList<decltype(fields::kDialPriority)> &&
              !ReadsAsFlag<decltype(fields::kDialPriority)>);
// kGpsTransport is neither a flag nor a list, so only GetValue accepts it.
static_assert(!ReadsAsFlag<decltype(fields::kGpsTransport)> &&
              !ReadsAsList<decltype(fields::kGpsTransport)> &&
              ReadsAsValue<decltype(fields::kGpsTransport)>);
// GetValue rejects both a pin constant and a flag constant, so those kinds keep their own
// accessors.
static_assert(!ReadsAsValue<decltype(fields::kPin)> && !ReadsAsValue<decltype(fields::kAck)>);

// Maps each key to its field across all images, skipping fields with a negative pageType. emplace
// keeps the first field when a key repeats, so duplicate keys are caught by the next test rather
// than here.
std::map<std::string, Field> FieldsByKey() {
    std::map<std::string, Field> byKey;
    for (const ImageId id : kImageIds) {
        for (const Field& f : FieldsOf(id)) {
            if (f.pageType >= 0) byKey.emplace(FieldKey(f), f);
        }
    }
    return byKey;
}

// Every field a page edits has a key of its own, lower-case words joined by dots; bits no page
// edits have none.
TEST(Fields, EveryEditedFieldHasOneWellFormedKey) {
    // Matches either one lower-case word or a first word followed by one or more dot-separated
    // segments. Later segments may start with a digit, which keys such as "connection.1.number"
    // need.
    const std::regex form(R"([a-z][a-z0-9_]*(\.[a-z0-9_]+)+|[a-z][a-z0-9_]*)");
    std::map<std::string, int> seen;
    for (const ImageId id : kImageIds) {
        for (const Field& f : FieldsOf(id)) {
            const std::string key = FieldKey(f);
            // A negative pageType marks bits no page edits. Such fields must have an empty key and
            // are left out of the duplicate count.
            if (f.pageType < 0) {
                EXPECT_EQ(key, "") << "byte " << f.offset << " bit " << int(f.bit);
                continue;
            }
            EXPECT_TRUE(std::regex_match(key, form)) << key;
            // Each key's counter starts at zero, so any value other than 1 after the increment
            // means a second field carries the same key.
            EXPECT_EQ(++seen[key], 1) << "key used twice: " << key;
        }
    }
}

// The keys other tools name fields by: each reaches the field the page edits with that control.
TEST(Fields, NamedKeysReachTheirFields) {
    struct Case {
        std::string key;  // '#' = the record, from 1
        int records;
        FieldKind kind;
        ImageId image;
        int offset;  // of the first record
        int stride;  // bytes a record
        int page;    // of the first record
        int pageStep;
        std::string_view control;
    };
    // Record r, counted from 0, sits at offset + stride*r on page page + pageStep*r. For example
    // connection.3.number has r = 2, so offset 0+16*2 = 32 and page 2+1*2 = 4. The key.# rows have
    // pageStep 0, so all eight keys share page 13, and single fields use one record with stride 0.
    const Case cases[] = {
        {"connection.#.number", 8, FieldKind::PhoneNumber, ImageId::Phone, 0, 16, 2, 1,
         "MaskEditPhone"},
        {"general.pin", 1, FieldKind::Pin, ImageId::Main, 105, 0, 1, 0, "MaskEditPIN"},
        {"general.sms_password", 1, FieldKind::SmsPassword, ImageId::Main, 97, 0, 1, 0,
         "MaskEditPassword"},
        {"general.dtmf_password", 1, FieldKind::DtmfPassword, ImageId::Main, 95, 0, 1, 0,
         "MaskEditDTMFPass"},
        {"general.sms_centre", 1, FieldKind::SmsCentre, ImageId::Main, 109, 0, 1, 0,
         "MaskEditSMSCA"},
        {"key.#.code", 8, FieldKind::KeyCode, ImageId::Touch, 0, 16, 13, 0, "StringGrid1"},
        {"key.#.name", 8, FieldKind::UserName, ImageId::Touch, 8, 16, 13, 0, "StringGrid1"},
        {"input.#.name", 8, FieldKind::TextField, ImageId::Text, 0, 24, 15, 1, "ComboBoxSensName"},
        {"input.#.enabled", 8, FieldKind::Flag, ImageId::Main, 1, 10, 15, 1, "CheckBoxSensEn"},
        {"relay.#.enabled", 2, FieldKind::Flag, ImageId::Main, 81, 2, 24, 1, "CheckBoxReleEn"},
        {"output.#.enabled", 5, FieldKind::Flag, ImageId::Main, 85, 2, 26, 1, "CheckBoxReleEn"},
        {"output.#.name", 5, FieldKind::TextField, ImageId::Text, 208, 8, 26, 1,
         "ComboBoxReleName"},
    };
    const auto byKey = FieldsByKey();
    for (const Case& c : cases) {
        for (int r = 0; r < c.records; ++r) {
            std::string key = c.key;
            // Only the first '#' is replaced, by the record number counted from 1. Keys without a
            // '#' are looked up as written.
            if (const auto hash = key.find('#'); hash != std::string::npos) {
                key.replace(hash, 1, std::to_string(r + 1));
            }
            SCOPED_TRACE(key);
            const auto it = byKey.find(key);
            // ASSERT returns from the whole test when a key is missing, so the dereference below
            // never reads end().
            ASSERT_NE(it, byKey.end());
            const Field& f = it->second;
            EXPECT_EQ(f.kind, c.kind);
            EXPECT_EQ(f.image, c.image);
            EXPECT_EQ(f.offset, c.offset + c.stride * r);
            EXPECT_EQ(f.pageType, c.page + c.pageStep * r);
            EXPECT_EQ(f.control, c.control);
        }
    }
}

}  // namespace
}  // namespace kvx
