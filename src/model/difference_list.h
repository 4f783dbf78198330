// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What differs between two configurations, and the one listing of it, row by row: a page, a
// caption and the two values as the pages show them, then the bytes no field owns.
// `kvx3180-cli diff`, the compare job's listing on the terminal and the transfer dialog's table
// all print these rows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/describe.h"

namespace kvx {

// A byte that differs between two images in the bits under `mask`: the part of the byte that no
// field line accounts for (0xFF for a byte no field touches).
struct RawDifference {
    ImageId image = ImageId::Main;
    int offset = 0;
    std::uint8_t mask = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
};

// Bytes 0..255 of each image (byte 256 of the main image is never saved or sent) whose bits
// outside every field line differ between `images` and `reference`.
std::vector<RawDifference> UncoveredDifferences(const Images& images, const Images& reference);
// The same with the pages of `images` already described, so a caller that prints them first does
// not describe them twice.
std::vector<RawDifference> UncoveredDifferences(const std::vector<PageDescription>& pages,
                                                const Images& images, const Images& reference);

struct FieldDifference {
    int pageType = 0;
    std::string label;
    std::string a;
    std::string b;
};

struct ImagesDifference {
    std::vector<FieldDifference> fields;  // lines whose shown values differ, in page-tree order
    std::vector<RawDifference> bytes;     // differing bits no differing line accounts for
    bool Empty() const { return fields.empty() && bytes.empty(); }
};

// What differs between two configurations: the lines that show differently, then every other
// differing bit, so that no difference of bytes 0..255 goes unreported. A secret whose bytes
// differ only where its value does not reach (after its end) is listed as its line, never as
// bytes.
ImagesDifference DiffImages(const Images& a, const Images& b);

// "main[139]": a byte by its image and offset.
std::string ByteName(const RawDifference& d);
// " (bits 0F)" when only some bits of the byte count; empty for the whole byte.
std::string BitsNote(const RawDifference& d);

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
