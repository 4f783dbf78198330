// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/difference_list.h"

#include <cstdio>

namespace kvx {

namespace {

std::string Hex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

}  // namespace

std::string PageHeading(int pageType, std::string_view caption) {
    return "[" + std::to_string(pageType) + "] " + std::string(caption) + "\n";
}

std::vector<DifferenceRow> DifferenceRows(const ImagesDifference& diff) {
    std::vector<DifferenceRow> rows;
    rows.reserve(diff.fields.size() + diff.bytes.size());
    for (const FieldDifference& f : diff.fields) {
        rows.push_back({f.pageType, std::string(PageCaption(f.pageType)), f.label, f.a, f.b});
    }
    for (const RawDifference& d : diff.bytes) {
        std::string name = std::string(ImageName(d.image)) + "[" + std::to_string(d.offset) + "]";
        if (d.mask != 0xFF) name += " (bits " + Hex(d.mask) + ")";
        rows.push_back({-1, {}, std::move(name), Hex(d.a), Hex(d.b)});
    }
    return rows;
}

std::string DifferenceText(const std::vector<DifferenceRow>& rows) {
    std::string text;
    int lastPage = -1;
    bool bytes = false;
    for (const DifferenceRow& row : rows) {
        if (row.pageType >= 0 && row.pageType != lastPage) {
            text += PageHeading(row.pageType, row.page);
            lastPage = row.pageType;
        } else if (row.pageType < 0 && !bytes) {
            text += "Bytes:\n";
            bytes = true;
        }
        text += "    " + row.field + " = " + row.a + " -> " + row.b + "\n";
    }
    return text;
}

}  // namespace kvx
