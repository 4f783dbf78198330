// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-unit table: a CSV file whose header names field keys, one row of values a controller,
// and an optional "imei" column that ties a row to the controller with that IMEI. Rows are
// numbered as a user counts them: data row 1 is the first record after the header (empty lines
// are not records).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/field.h"
#include "model/field_value.h"
#include "model/images.h"

namespace kvx {

inline constexpr std::string_view kImeiColumn = "imei";
inline constexpr int kImeiDigits = 15;

struct UnitRow {
    int number = 0;                   // data row, from 1
    int line = 0;                     // where it starts in the file, from 1
    std::string imei;                 // empty without an imei column
    std::vector<std::string> values;  // one a field column, in column order
};

struct UnitTable {
    std::vector<const Field*> fields;  // the field columns, in order
    bool hasImei = false;
    std::vector<UnitRow> rows;

    // The row with this data row number, or with this IMEI; null when there is none.
    const UnitRow* Row(int number) const;
    const UnitRow* RowOfImei(std::string_view imei) const;
};

// Reads the table and checks all of it against the template before any of it is used: the
// header's keys, every row's width and IMEI, and every value applied to a copy of the template.
// Returns nothing when any check fails, with one line a problem in `problems`, each naming the
// row (and line) and the column.
std::optional<UnitTable> ReadUnitTable(std::string_view csv, const Images& templateImages,
                                       std::vector<std::string>& problems);

// Applies a row of a checked table. A refusal is only possible over images other than the
// template the table was checked against.
std::optional<ValueRefusal> ApplyUnitRow(const UnitTable& table, const UnitRow& row,
                                         Images& images);

}  // namespace kvx
