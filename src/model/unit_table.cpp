// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/unit_table.h"

#include <map>

#include "model/csv_reader.h"
#include "model/typed_text.h"

namespace kvx {
namespace {

std::string RowPlace(const CsvRecord& record, int number) {
    return "row " + std::to_string(number) + " (line " + std::to_string(record.line) + ")";
}

// Columns are counted from 0 in the code and shown from 1, so column 0 reads as "column 1".
std::string ColumnPlace(int column, std::string_view name) {
    return "column " + std::to_string(column + 1) + " \"" + std::string(name) + "\"";
}

// Needs exactly kImeiDigits ASCII digits with nothing around them; the caller trims blanks first.
bool IsImei(std::string_view text) {
    if (static_cast<int>(text.size()) != kImeiDigits) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The header: a field key or "imei" in every column, none twice. imeiColumn is -1 without one.
bool ReadHeader(const CsvRecord& header, UnitTable& table, int& imeiColumn,
                std::vector<std::string>& problems) {
    // Maps each trimmed key to the first column that used it, so a repeat can name that column.
    std::map<std::string, int> seen;
    const std::size_t before = problems.size();
    for (std::size_t c = 0; c < header.cells.size(); ++c) {
        const int column = static_cast<int>(c);
        // Keys hold no blanks; those around one are a spreadsheet's.
        const std::string name = std::string(TrimBlanks(header.cells[c]));
        const std::string place =
            "header (line " + std::to_string(header.line) + "), " + ColumnPlace(column, name);
        // A repeated key only adds a problem and pushes nothing, which is why the header then
        // fails. Two empty keys also count as a repeat.
        const auto [it, fresh] = seen.emplace(name, column);
        if (!fresh) {
            problems.push_back(place + ": the same column as column " +
                               std::to_string(it->second + 1));
            continue;
        }
        // Empty keys, unknown keys and the imei column all reach the null push below, so each
        // column still gets one slot.
        if (name.empty()) {
            problems.push_back(place + ": a column without a key");
        } else if (name == kImeiColumn) {
            imeiColumn = column;
        } else if (const Field* field = FindFieldByKey(name)) {
            table.fields.push_back(field);
            continue;
        } else {
            problems.push_back(place + ": no field has this key (kvx3180-cli fields lists them)");
        }
        table.fields.push_back(nullptr);  // keeps the columns in step; not used on failure
    }
    // Succeeds only when this call added no problem; lines already in `problems` are ignored.
    return problems.size() == before;
}

}  // namespace

// Row 1 is rows[0]. A number of 0, a negative number or one past the end gives null.
const UnitRow* UnitTable::Row(int number) const {
    if (number < 1 || number > static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(number - 1)];
}

// Without an imei column every row's imei is empty, and hasImei stops an empty query from matching
// them.
const UnitRow* UnitTable::RowOfImei(std::string_view imei) const {
    for (const UnitRow& row : rows) {
        if (hasImei && row.imei == imei) return &row;
    }
    return nullptr;
}

std::optional<UnitTable> ReadUnitTable(std::string_view csv, const Images& templateImages,
                                       std::vector<std::string>& problems) {
    // The final all-or-nothing test compares against this count, not against an empty list.
    const std::size_t before = problems.size();
    if (!IsUtf8(csv)) {
        problems.push_back("the table is not UTF-8 text (save it as CSV in UTF-8)");
        return std::nullopt;
    }
    std::string problem;
    const auto text = ReadCsv(csv, problem);
    if (!text) {
        problems.push_back(problem);
        return std::nullopt;
    }
    if (text->records.empty()) {
        problems.push_back("the table is empty: no header row, no rows");
        return std::nullopt;
    }
    const CsvRecord& header = text->records.front();
    UnitTable table;
    int imeiColumn = -1;
    if (!ReadHeader(header, table, imeiColumn, problems)) return std::nullopt;
    table.hasImei = imeiColumn >= 0;
    if (text->records.size() == 1) {
        problems.push_back("the table has no rows, only its header (line " +
                           std::to_string(header.line) + ")");
        return std::nullopt;
    }

    // Maps each valid IMEI to the first row that has it, so a repeat can name that row.
    std::map<std::string, int> imeiRows;
    for (std::size_t r = 1; r < text->records.size(); ++r) {
        const CsvRecord& record = text->records[r];
        const int number = static_cast<int>(r);
        const std::string place = RowPlace(record, number);
        // A row of the wrong width is left out, but reading goes on so that every row's problems
        // are listed in one pass.
        if (record.cells.size() != header.cells.size()) {
            problems.push_back(place + ": " + std::to_string(record.cells.size()) +
                               " columns, the header has " + std::to_string(header.cells.size()));
            continue;
        }
        UnitRow row;
        row.number = number;
        row.line = record.line;
        // Each row is tried on its own copy of the template, so one row's values cannot affect how
        // the next row is checked.
        Images unit = templateImages;
        for (std::size_t c = 0; c < record.cells.size(); ++c) {
            const int column = static_cast<int>(c);
            const std::string& cell = record.cells[c];
            if (column == imeiColumn) {
                // The IMEI is stored trimmed, so RowOfImei matches it even when the cell had
                // blanks around it.
                row.imei = TrimBlanks(cell);
                const std::string at = place + ", " + ColumnPlace(column, kImeiColumn);
                if (!IsImei(row.imei)) {
                    problems.push_back(at + ": \"" + row.imei + "\" is not an IMEI (" +
                                       std::to_string(kImeiDigits) + " digits)");
                } else if (const auto [it, fresh] = imeiRows.emplace(row.imei, number); !fresh) {
                    problems.push_back(at + ": IMEI " + row.imei + " is also in row " +
                                       std::to_string(it->second));
                }
                // The imei cell is not added to values, so values holds only field columns.
                continue;
            }
            row.values.push_back(cell);
            // The pointer is not null here: ReadHeader succeeded, so every column except the imei
            // one has a field.
            const Field& field = *table.fields[c];
            if (const auto refusal = ApplyFieldValue(unit, field, cell)) {
                problems.push_back(place + ", column " + std::to_string(column + 1) + ": " +
                                   refusal->Message());
            }
        }
        // A row with refused values is still stored; the whole table is dropped below if any
        // problem was added.
        table.rows.push_back(std::move(row));
    }
    if (problems.size() != before) return std::nullopt;
    // The field columns alone, so a row's values line up with them.
    std::erase(table.fields, nullptr);
    return table;
}

std::optional<ValueRefusal> ApplyUnitRow(const UnitTable& table, const UnitRow& row,
                                         Images& images) {
    // Works on a copy and writes it back only when every value is applied, so a refusal leaves
    // `images` untouched.
    Images unit = images;
    // Stops at the shorter of the two lists.
    for (std::size_t c = 0; c < table.fields.size() && c < row.values.size(); ++c) {
        if (auto refusal = ApplyFieldValue(unit, *table.fields[c], row.values[c])) return refusal;
    }
    images = unit;
    return std::nullopt;
}

}  // namespace kvx
