// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table in CSV as spreadsheets save it: RFC 4180 quoting (a quoted field may hold the
// separator, a newline, and "" for one quote), lines ended by CRLF or LF, a UTF-8 byte order mark
// skipped. The separator is a comma or a semicolon, whichever the first line uses more. Empty
// lines are no records.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct CsvRecord {
    int line = 0;  // the line of the file it starts on, from 1
    std::vector<std::string> cells;
};

struct CsvText {
    char separator = ',';
    std::vector<CsvRecord> records;  // the header first
};

// The records of the text, or nothing with `problem` naming the line: a quoted field that is
// not closed, or a character after a closing quote.
std::optional<CsvText> ReadCsv(std::string_view text, std::string& problem);

}  // namespace kvx
