// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one listing of what differs between two configurations, row by row: a page, a caption and
// the two values as the pages show them, then the bytes no field owns. `kvx3180-cli diff`, the
// compare job's listing on the terminal and the transfer dialog's table all print these rows.
#include <string>
#include <string_view>
#include <vector>

#include "model/describe.h"

namespace kvx {

struct DifferenceRow {
    int pageType = -1;  // the page that shows the field; -1 for a byte no field owns
    std::string page;   // the page's caption in the tree; empty for a byte
    std::string field;  // the field's caption, or the byte as "main[139]" (with its bits)
    std::string a;      // the value in the first configuration
    std::string b;      // the value in the second
};

// The fields in page-tree order, then the bytes.
std::vector<DifferenceRow> DifferenceRows(const ImagesDifference& diff);

// "[1] Общие параметры соединений" and a line end: a page's heading in the tool's listings.
std::string PageHeading(int pageType, std::string_view caption);

// The rows as text: a heading "[page] caption" before each page's fields, one "    field = a ->
// b" line a field, then "Bytes:" and one line a byte. Empty when nothing differs.
std::string DifferenceText(const std::vector<DifferenceRow>& rows);

}  // namespace kvx
