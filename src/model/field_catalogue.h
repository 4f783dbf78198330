// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every field a page edits, by its stable key, with what it accepts: the list of the
// command-line tool's `fields`, and the names that per-unit values are given by. Texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "model/field.h"

namespace kvx {

struct FieldInfo {
    std::string key;  // "connection.3.number"
    int pageType = 0;
    std::string label;  // caption, after its group where it has one, in the chosen language
    std::string_view kind;
    // The items of a list, the range and unit of a number, a text's width; items and units in
    // the chosen language.
    std::string accepts;
};

// In page-tree order, and within a page in image order.
std::vector<FieldInfo> FieldCatalogue();

// "flag", "list", "number", "phone_number", ...
std::string_view FieldKindName(FieldKind kind);
// What the field's control takes, as the page shows it.
std::string FieldAccepts(const Field& field);
// A number's range in the unit the page shows: its own limits, or what its bits hold.
UpDownLimits NumberLimits(const Field& field);

}  // namespace kvx
