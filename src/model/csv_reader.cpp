// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/csv_reader.h"

namespace kvx {
namespace {

// Spreadsheets may save UTF-8 with this mark first; ReadCsv strips it before the separator is
// detected, so its three bytes never join the first cell.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The separator the first line uses more, outside quotes; a comma when it uses neither.
char DetectSeparator(std::string_view text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;  // a doubled quote toggles twice
        if (quoted) continue;
        // A line end counts only outside quotes, so a quoted header cell that holds a newline does
        // not stop the count early.
        if (c == '\n' || c == '\r') break;
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
    }
    // A tie picks the comma, and so does a line with neither: "a;b,c" counts one of each and gives
    // ','.
    return semicolons > commas ? ';' : ',';
}

// Reads the text in one pass, with at_ as the cursor and line_ as the current line. Records calls
// Record once per line, Record calls Quoted for a cell that opens with a quote, and LineEnd
// consumes the end of each line. Only a view of the text is held, so the text must outlive the
// reader.
class Reader {
  public:
    Reader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    std::optional<std::vector<CsvRecord>> Records(std::string& problem) {
        std::vector<CsvRecord> records;
        // Each pass consumes at least one line. A text that ends with a line end gets no empty
        // record after it, because at_ is then already at the end.
        while (at_ < text_.size()) {
            CsvRecord record;
            // The line where the record starts is taken before a newline inside a quoted cell can
            // advance line_.
            record.line = line_;
            if (!Record(record.cells, problem)) return std::nullopt;
            // An empty line is one empty cell; it holds no record.
            if (record.cells.size() > 1 || !record.cells[0].empty() || quotedCell_) {
                records.push_back(std::move(record));
            }
        }
        return records;
    }

  private:
    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_[at_]; }

    // Past a line end (CRLF, LF or a lone CR) if one is here.
    bool LineEnd() {
        if (AtEnd()) return false;
        if (Peek() == '\n') {
            ++at_;
        } else if (Peek() == '\r') {
            ++at_;
            if (!AtEnd() && Peek() == '\n') ++at_;
        } else {
            return false;
        }
        ++line_;
        return true;
    }

    bool Record(std::vector<std::string>& cells, std::string& problem) {
        quotedCell_ = false;
        while (true) {
            std::string cell;
            if (!AtEnd() && Peek() == '"') {
                if (!Quoted(cell, problem)) return false;
                quotedCell_ = true;
            } else {
                // An unquoted cell runs to the separator or to a line end. Any quote inside it is
                // kept as an ordinary character.
                while (!AtEnd() && Peek() != separator_ && Peek() != '\n' && Peek() != '\r') {
                    cell += text_[at_++];
                }
            }
            cells.push_back(std::move(cell));
            // Both cell readers stop only at the end, at a line end or at the separator, so a
            // character that is not a line end here must be the separator.
            if (AtEnd() || LineEnd()) return true;
            // With a separator last on a line, as in "a,\n", the next pass reads an empty cell, so
            // that record has two cells.
            ++at_;  // the separator
        }
    }

    bool Quoted(std::string& cell, std::string& problem) {
        // Kept so that an unclosed quote is reported at the line where the field opened, not at
        // the end of the text.
        const int opened = line_;
        ++at_;
        while (true) {
            if (AtEnd()) {
                problem = "line " + std::to_string(opened) + ": a quoted field is not closed";
                return false;
            }
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                if (!AtEnd() && Peek() == '"') {
                    cell += '"';
                    ++at_;
                    continue;
                }
                // The closing quote must be followed by the end, the separator or a line end;
                // "ab"c is an error.
                if (AtEnd() || Peek() == separator_ || Peek() == '\n' || Peek() == '\r') {
                    return true;
                }
                problem = "line " + std::to_string(line_) +
                          ": a character after the closing quote of a field";
                return false;
            }
            // A line end inside quotes is kept as written, so CRLF stays CRLF in the cell. It also
            // goes through LineEnd so that line_, and every later record's line, stays correct.
            if (c == '\n' || c == '\r') {
                const std::size_t from = at_;
                LineEnd();
                cell += text_.substr(from, at_ - from);
            } else {
                cell += c;
                ++at_;
            }
        }
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool quotedCell_ = false;  // the record's last cell was quoted ("" on a line is a record)
};

}  // namespace

std::optional<CsvText> ReadCsv(std::string_view text, std::string& problem) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    CsvText csv;
    csv.separator = DetectSeparator(text);
    // The Reader works on the text after the byte order mark. On failure it has already set
    // `problem`, and nothing is returned.
    auto records = Reader(text, csv.separator).Records(problem);
    if (!records) return std::nullopt;
    csv.records = std::move(*records);
    return csv;
}

}  // namespace kvx
