// SPDX-License-Identifier: GPL-3.0-or-later
// The per-unit table is checked whole before any of it is used, and each problem names the row
// and the column a user would look at.
#include "model/unit_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/codecs.h"
#include "model/cp1251.h"
#include "model/defaults.h"
#include "model/describe.h"

namespace kvx {
namespace {

// The table has a UTF-8 byte order mark, ';' separators, CRLF line ends and a quoted cell that
// holds the separator. Row 2 has an empty key code, and row 3 has an empty number and an empty
// PIN.
const std::string kTable =
    "\xEF\xBB\xBFimei;connection.1.number;general.pin;key.1.code;key.1.name;input.2.name\r\n"
    "356938035643809;+79161234567;1234;0123456789ABCDEF;Иван;Дверь\r\n"
    "356938035643817;+79161234568;5678;;Пётр;\"Окно; 2\"\r\n"
    "356938035643825;;;00000000000000A1;Анна;Гараж\r\n";

TEST(UnitTable, ReadsRowsByNumberAndByImei) {
    std::vector<std::string> problems;
    // ReadUnitTable returns a falsy result when the table is refused, and it appends problems to
    // the given list.
    const auto table = ReadUnitTable(kTable, StandardImages(), problems);
    ASSERT_TRUE(table) << testing::PrintToString(problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(table->rows.size(), 3u);
    EXPECT_TRUE(table->hasImei);
    // There are six columns, but the imei column is not a field, which leaves five.
    ASSERT_EQ(table->fields.size(), 5u);
    // Rows are numbered from 1, and numbers outside 1..3 give nullptr.
    EXPECT_EQ(table->Row(0), nullptr);
    EXPECT_EQ(table->Row(4), nullptr);
    ASSERT_NE(table->Row(2), nullptr);
    EXPECT_EQ(table->Row(2)->line, 3);
    EXPECT_EQ(table->Row(2)->imei, "356938035643817");
    // The IMEI lookup returns the same row object as the lookup by number.
    EXPECT_EQ(table->RowOfImei("356938035643825"), table->Row(3));
    EXPECT_EQ(table->RowOfImei("356938035643800"), nullptr);

    Images images = StandardImages();
    // ApplyUnitRow gives a falsy result when the row is applied.
    ASSERT_FALSE(ApplyUnitRow(*table, *table->Row(2), images));
    // Field numbers in keys start at 1, so connection.1 is phone record 0, key.1 is touch record 0
    // and input.2 is InputNameOffset(1).
    EXPECT_EQ(DecodePhoneNumber(images.phone, 0), "+79161234568");
    EXPECT_EQ(DecodePin(images.main), "5678");
    EXPECT_EQ(Cp1251ToUtf8(ReadUserName(images.touch, 0)), "Пётр");
    EXPECT_EQ(Cp1251ToUtf8(ReadTextField(images.text, InputNameOffset(1))), "Окно; 2");
    // The empty key-code cell leaves sixteen spaces as the key's code.
    EXPECT_EQ(DecodeKeyCode(images.touch, 0), std::string(16, ' '));
}

// Without an imei column rows are only numbered; a row applied over the template gives what the
// values applied one by one give.
TEST(UnitTable, RowsWithoutImei) {
    std::vector<std::string> problems;
    // This table uses ',' separators and LF line ends and has no imei column.
    const auto table =
        ReadUnitTable("general.confirm_sms,power.battery_discharge_level\n[ ],30 %\n[x],40\n",
                      StandardImages(), problems);
    ASSERT_TRUE(table) << testing::PrintToString(problems);
    EXPECT_FALSE(table->hasImei);
    // Without an imei column, an IMEI lookup finds nothing.
    EXPECT_EQ(table->RowOfImei(""), nullptr);
    Images byRow = StandardImages();
    ASSERT_FALSE(ApplyUnitRow(*table, *table->Row(1), byRow));
    Images byValue = StandardImages();
    ASSERT_FALSE(ApplyFieldValue(byValue, "general.confirm_sms", "[ ]"));
    // The cell "30 %" in the table and the plain "30" given here leave the same images.
    ASSERT_FALSE(ApplyFieldValue(byValue, "power.battery_discharge_level", "30"));
    EXPECT_TRUE(CompareImages(byRow, byValue));
}

// One refused table: a name that becomes the test's name, the CSV text, and the exact problems
// expected in order.
struct TableFault {
    const char* name;
    std::string csv;
    std::vector<std::string> problems;
};

class UnitTableFaultTest : public testing::TestWithParam<TableFault> {};

// Each faulty table is refused as a whole, and every problem is listed, not only the first.
TEST_P(UnitTableFaultTest, NamesTheRowAndTheColumn) {
    const TableFault& c = GetParam();
    std::vector<std::string> problems;
    EXPECT_FALSE(ReadUnitTable(c.csv, StandardImages(), problems));
    EXPECT_EQ(problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnitTableFaultTest,
    testing::Values(
        TableFault{"UnknownKey",
                   "imei,general.pn\n356938035643809,1234\n",
                   {"header (line 1), column 2 \"general.pn\": no field has this key "
                    "(kvx3180-cli fields lists them)"}},
        TableFault{"SameColumnTwice",
                   "general.pin; imei ;general.pin;imei\n1;356938035643809;2;356938035643809\n",
                   {"header (line 1), column 3 \"general.pin\": the same column as column 1",
                    "header (line 1), column 4 \"imei\": the same column as column 2"}},
        TableFault{"ColumnWithoutKey",
                   "general.pin,\n1,2\n",
                   {"header (line 1), column 2 \"\": a column without a key"}},
        TableFault{"BadValues",
                   "general.pin;key.1.name\n1234;Иван\n12a4;Иван\n\"1\n2\";Ив-ан\n",
                   // The PIN's characters stay out of the message.
                   {"row 2 (line 3), column 1: general.pin = (4 characters, hidden): not a digit "
                    "at position 3",
                    "row 3 (line 4), column 1: general.pin = (3 characters, hidden): not a digit "
                    "at position 2",
                    "row 3 (line 4), column 2: key.1.name = \"Ив-ан\": \"-\" is not a letter, "
                    "digit or blank"}},
        TableFault{"DuplicateImei",
                   "imei,general.pin\n356938035643809,1\n356938035643817,2\n356938035643809,3\n",
                   {"row 3 (line 4), column 1 \"imei\": IMEI 356938035643809 is also in row 1"}},
        TableFault{"NotAnImei",
                   "general.pin,imei\n1,35693803564380\n2,\n3,35693803564380X\n",
                   {"row 1 (line 2), column 2 \"imei\": \"35693803564380\" is not an IMEI (15 "
                    "digits)",
                    "row 2 (line 3), column 2 \"imei\": \"\" is not an IMEI (15 digits)",
                    "row 3 (line 4), column 2 \"imei\": \"35693803564380X\" is not an IMEI (15 "
                    "digits)"}},
        TableFault{"RaggedRows",
                   "general.pin,general.dtmf_password\n1\n1,2,3\n",
                   {"row 1 (line 2): 1 columns, the header has 2",
                    "row 2 (line 3): 3 columns, the header has 2"}},
        TableFault{"Empty", "", {"the table is empty: no header row, no rows"}},
        TableFault{"OnlyBlankLines",
                   "\xEF\xBB\xBF\r\n\r\n",
                   {"the table is empty: no header row, no rows"}},
        TableFault{"HeaderOnly",
                   "imei;general.pin\r\n",
                   {"the table has no rows, only its header (line 1)"}},
        TableFault{"NotUtf8",
                   "key.1.name\n\xC8\xE2\xE0\xED\n",
                   {"the table is not UTF-8 text (save it as CSV in UTF-8)"}},
        TableFault{
            "UnclosedQuote", "key.1.name\n\"Иван\n", {"line 2: a quoted field is not closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvx
