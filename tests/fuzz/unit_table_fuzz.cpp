// SPDX-License-Identifier: GPL-3.0-or-later
// The per-unit table reader over any bytes: it never fails but by its problems, and a table it
// accepts is one whose every row applies to the template it was checked against, changing no
// byte that no field column owns.
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "model/csv_reader.h"
#include "model/defaults.h"
#include "model/describe.h"
#include "model/unit_table.h"

namespace {

using namespace kvx;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto csv = ReadCsv(text, problem);
    FUZZ_CHECK(csv.has_value() == problem.empty());

    static const Images kTemplate = StandardImages();
    std::vector<std::string> problems;
    const auto table = ReadUnitTable(text, kTemplate, problems);
    FUZZ_CHECK(table.has_value() == problems.empty());
    if (!table) return 0;
    FUZZ_CHECK(csv.has_value());
    FUZZ_CHECK(!table->rows.empty());
    for (const UnitRow& row : table->rows) {
        FUZZ_CHECK(row.values.size() == table->fields.size());
        FUZZ_CHECK(table->Row(row.number) == &row);
        Images images = kTemplate;
        FUZZ_CHECK(!ApplyUnitRow(*table, row, images).has_value());
        FUZZ_CHECK(images.main[256] == kTemplate.main[256]);
    }
    return 0;
}
