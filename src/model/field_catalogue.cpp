// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_catalogue.h"

#include "model/describe.h"
#include "model/field_table.h"
#include "model/fields.h"
#include "model/limits.h"
#include "model/page_type.h"
#include "model/russian_text.h"

namespace kvx {
namespace {

// Each item is translated and quoted, and items are joined by " | ". An empty list gives an empty
// string.
std::string Items(ItemList items) {
    std::string text;
    for (const std::string_view item : items) {
        if (!text.empty()) text += " | ";
        text += "\"" + TrRussian(item) + "\"";
    }
    return text;
}

// "min..max", then the translated unit after a space, then ", step N" only when the step is not 1.
// Limits 0..1275 with step 5 and no unit give "0..1275, step 5".
std::string Range(const UpDownLimits& limits, std::string_view unit) {
    std::string text = std::to_string(limits.min) + ".." + std::to_string(limits.max);
    if (!unit.empty()) text += " " + TrRussian(unit);
    if (limits.step != 1) text += ", step " + std::to_string(limits.step);
    return text;
}

// Goes through NumberLimits, so a number with no limits of its own still gets the range its bits
// allow.
std::string Range(const Field& f) {
    return Range(NumberLimits(f), f.unit);
}

}  // namespace

// Each limit object is copied out, so callers never hold the table's pointer.
UpDownLimits NumberLimits(const Field& f) {
    // A number without limits of its own takes what its bits hold.
    if (f.limits) return *f.limits;
    // For width 4 and scale 5, the top is AllOnes() 15 * 5 = 75, and the scale goes in as the
    // third member.
    return UpDownLimits{0, static_cast<int>(f.AllOnes()) * f.scale, f.scale};
}

// One fixed English name per kind, whatever the chosen language; empty outside the enum.
std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Flag:
            return "flag";
        case FieldKind::List:
            return "list";
        case FieldKind::Radio:
            return "radio";
        case FieldKind::Number:
            return "number";
        case FieldKind::CallDuration:
            return "call_duration";
        case FieldKind::PulseLength:
            return "pulse_length";
        case FieldKind::GpsBox:
            return "gps_box";
        case FieldKind::TestTime:
            return "test_time";
        case FieldKind::HighBits:
            return "high_bits";
        case FieldKind::DtmfPassword:
            return "dtmf_password";
        case FieldKind::SmsPassword:
            return "sms_password";
        case FieldKind::Pin:
            return "pin";
        case FieldKind::SmsCentre:
            return "sms_centre";
        case FieldKind::PhoneNumber:
            return "phone_number";
        case FieldKind::KeyCode:
            return "key_code";
        case FieldKind::UserName:
            return "user_name";
        case FieldKind::TextField:
            return "text";
        case FieldKind::Reserved:
            return "reserved";
        case FieldKind::Spare:
            return "spare";
        case FieldKind::Unused:
            return "unused";
    }
    return {};
}

// Items, units and captions pass through TrRussian, but the fixed phrases here stay English.
// Reserved, Spare, Unused and HighBits give an empty text because no page edits them on their own;
// a HighBits entry is the second place of a field described by its first.
std::string FieldAccepts(const Field& f) {
    switch (f.kind) {
        case FieldKind::Flag:
            return "[x] | [ ]";
        case FieldKind::List:
        case FieldKind::Radio:
        case FieldKind::CallDuration:
            return Items(f.items);
        case FieldKind::Number:
            return Range(f);
        // The upper bound comes from the fields constants, not from the field's own limits.
        case FieldKind::TestTime:
            return "HH:MM, 00:00.." + std::to_string(fields::kLastTestHour) + ":" +
                   std::to_string(fields::kLastTestMinute);
        // Needs at least two items and a non-null limits pointer. It shows the item list, then
        // item 1's caption with the seconds range from the field's own limits.
        case FieldKind::PulseLength:
            return Items(f.items) + "; " + TrRussian(f.items[1]) + ": " +
                   Range(*f.limits, kSecondsUnit);
        case FieldKind::GpsBox:
            return "[x] | [~] | [ ] (grey: the current coordinate, checked: the track too)";
        case FieldKind::DtmfPassword:
            return "up to " + std::to_string(kDtmfPasswordWidth) + " digits";
        case FieldKind::SmsPassword:
            return "up to " + std::to_string(kSmsPasswordWidth) + " letters or digits";
        case FieldKind::Pin:
            return "up to " + std::to_string(kPinWidth) + " digits";
        case FieldKind::SmsCentre:
        case FieldKind::PhoneNumber:
            return "up to " + std::to_string(kPhoneWidth) +
                   " characters: digits after an optional leading + or -";
        case FieldKind::KeyCode:
            return std::to_string(kKeyCodeWidth) + " hexadecimal digits (0-9, A-F), or none";
        case FieldKind::UserName:
        case FieldKind::TextField:
            return "up to " + std::to_string(kTextFieldLength) + " characters (Windows-1251)";
        case FieldKind::Reserved:
        case FieldKind::Spare:
        case FieldKind::Unused:
        case FieldKind::HighBits:
            return {};
    }
    return {};
}

// Walks page types 0..kLastPageType. FieldsOfPage keeps only fields with that exact page, so
// spare, reserved, unused and second-place entries (page -1) never appear.
std::vector<FieldInfo> FieldCatalogue() {
    std::vector<FieldInfo> catalogue;
    for (int t = 0; t <= kLastPageType; ++t) {
        for (const Field& f : FieldsOfPage(t)) {
            catalogue.push_back({FieldKey(f), t, ShownLabel(f.group, f.caption),
                                 FieldKindName(f.kind), FieldAccepts(f)});
        }
    }
    return catalogue;
}

}  // namespace kvx
