// SPDX-License-Identifier: GPL-3.0-or-later
// CSV as spreadsheets and people write it: quoting, separators, line ends and the byte order
// mark, and the two faults that make a text no table at all.
#include "model/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {
namespace {

using Cells = std::vector<std::vector<std::string>>;

struct CsvCase {
    const char* name;
    std::string text;
    char separator;
    Cells cells;
    std::vector<int> lines;  // where each record starts
};

class CsvReaderTest : public testing::TestWithParam<CsvCase> {};

// Reading must succeed for every case; the separator, the cells of each record and the line each
// record starts on are compared as whole lists, so an extra or a missing record fails as well.
TEST_P(CsvReaderTest, ReadsRecordsAndCells) {
    const CsvCase& c = GetParam();
    std::string problem;
    const auto csv = ReadCsv(c.text, problem);
    ASSERT_TRUE(csv) << problem;
    EXPECT_EQ(csv->separator, c.separator);
    Cells cells;
    std::vector<int> lines;
    for (const CsvRecord& r : csv->records) {
        cells.push_back(r.cells);
        lines.push_back(r.line);
    }
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvReaderTest,
    testing::Values(
        CsvCase{"Comma", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        CsvCase{"SemicolonCrLf", "a;b\r\n1,5;2\r\n", ';', {{"a", "b"}, {"1,5", "2"}}, {1, 2}},
        CsvCase{"ByteOrderMark", "\xEF\xBB\xBFимя;b\n1;2", ';', {{"имя", "b"}, {"1", "2"}}, {1, 2}},
        CsvCase{"QuotedSeparatorAndDoubledQuotes",
                "a,b\n\"x,y\",\"он сказал \"\"да\"\"\"\n",
                ',',
                {{"a", "b"}, {"x,y", "он сказал \"да\""}},
                {1, 2}},
        CsvCase{"NewlineInQuotes",
                "a,b\r\n\"one\r\ntwo\",z\r\n3,4\r\n",
                ',',
                {{"a", "b"}, {"one\r\ntwo", "z"}, {"3", "4"}},
                {1, 2, 4}},
        CsvCase{"SeparatorOfTheHeaderOnly",
                "\"a,b\";c\nx;\"1,2,3\"\n",
                ';',
                {{"a,b", "c"}, {"x", "1,2,3"}},
                {1, 2}},
        CsvCase{
            "EmptyLinesAreNoRecords", "a\n\n1\n\r\n\n2\n\n", ',', {{"a"}, {"1"}, {"2"}}, {1, 3, 6}},
        CsvCase{"EmptyCellsAndAQuotedEmptyLine",
                "a,b\n,\n\"\"\n",
                ',',
                {{"a", "b"}, {"", ""}, {""}},
                {1, 2, 3}},
        CsvCase{"RaggedRowsAsTheyAre",
                "a,b\n1\n1,2,3\n",
                ',',
                {{"a", "b"}, {"1"}, {"1", "2", "3"}},
                {1, 2, 3}},
        CsvCase{"LoneQuoteInsideAPlainCellAndBlanksKept",
                "a,b\n Дверь \"А\" ,x\n",
                ',',
                {{"a", "b"}, {" Дверь \"А\" ", "x"}},
                {1, 2}},
        CsvCase{"LoneCarriageReturns", "a;b\r1;2\r", ';', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        CsvCase{"Nothing", "", ',', {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReaderFaults, NameTheLine) {
    for (const auto& [text, problem] : {
             std::pair{"a,b\n1,2\n\"open,3\n4,5\n", "line 3: a quoted field is not closed"},
             std::pair{"a,b\n\"x\"y,2\n", "line 2: a character after the closing quote"},
             std::pair{"a\n\"one\ntwo\" \n", "line 3: a character after the closing quote"},
         }) {
        std::string said;
        EXPECT_FALSE(ReadCsv(text, said)) << text;
        // Only the start of the message is compared, so the reader may add more detail after the
        // line and the fault.
        EXPECT_EQ(said.substr(0, std::string(problem).size()), problem) << said;
    }
}

}  // namespace
}  // namespace kvx
