// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/difference_list.h"

#include <array>

#include "model/hex.h"

namespace kvx {

namespace {

// For each image, the bits of each byte that the lines read.
using BitMap = std::array<std::array<std::uint8_t, kBlockSize>, 4>;

// Masks are ORed, so fields that share a byte add up their bits.
void Mark(BitMap& map, const std::vector<ImageBits>& bits) {
    for (const ImageBits& b : bits) {
        map[static_cast<std::size_t>(b.image)][static_cast<std::size_t>(b.offset)] |= b.mask;
    }
}

// True as soon as any listed bit differs between the two configurations.
bool BitsDiffer(const Images& a, const Images& b, const std::vector<ImageBits>& bits) {
    for (const ImageBits& bit : bits) {
        const auto i = static_cast<std::size_t>(bit.offset);
        if (((ImageBytes(a, bit.image)[i] ^ ImageBytes(b, bit.image)[i]) & bit.mask) != 0)
            return true;
    }
    return false;
}

// Ignored bits are masked out. A fully ignored byte is never reported, and a reported byte carries
// only the bits not ignored. For example, ignored 0x0F with 0x12 against 0x32 differs in 0x20, and
// it is reported with mask 0xF0.
std::vector<RawDifference> Differences(const Images& a, const Images& b, const BitMap& ignored) {
    std::vector<RawDifference> out;
    for (const ImageId id : kImageIds) {
        const auto bytesA = ImageBytes(a, id);
        const auto bytesB = ImageBytes(b, id);
        const auto& skip = ignored[static_cast<std::size_t>(id)];
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            const auto mask = static_cast<std::uint8_t>(~skip[i]);
            if (((bytesA[i] ^ bytesB[i]) & mask) != 0) {
                out.push_back({id, static_cast<int>(i), mask, bytesA[i], bytesB[i]});
            }
        }
    }
    return out;
}

}  // namespace

std::vector<RawDifference> UncoveredDifferences(const Images& images, const Images& reference) {
    // The pages of `images` are described here only to learn which bits the fields cover.
    return UncoveredDifferences(DescribePages(images), images, reference);
}

std::vector<RawDifference> UncoveredDifferences(const std::vector<PageDescription>& pages,
                                                const Images& images, const Images& reference) {
    // Every bit any line reads counts as covered, whatever its value, so only differences that no
    // field shows are returned.
    BitMap covered{};
    for (const PageDescription& page : pages) {
        for (const FieldLine& line : page.fields) Mark(covered, line.bits);
    }
    return Differences(images, reference, covered);
}

ImagesDifference DiffImages(const Images& a, const Images& b) {
    ImagesDifference diff;
    const auto pagesA = DescribePages(a);
    const auto pagesB = DescribePages(b);
    BitMap explained{};
    // Both lists come from DescribePages, so they have the same count. Lines pair by position, up
    // to the shorter list of each page.
    for (std::size_t p = 0; p < pagesA.size(); ++p) {
        const auto& linesA = pagesA[p].fields;
        const auto& linesB = pagesB[p].fields;
        for (std::size_t i = 0; i < linesA.size() && i < linesB.size(); ++i) {
            // A line is the same only if its shown value and its hidden text both match.
            const bool shownAlike =
                linesA[i].value == linesB[i].value && linesA[i].hidden == linesB[i].hidden;
            // The bytes of a secret are never listed: a difference after its end (the tail
            // of an older password) is the secret's own line.
            if (shownAlike && !(linesA[i].secret && BitsDiffer(a, b, linesA[i].bits))) continue;
            diff.fields.push_back(
                {pagesA[p].pageType, linesA[i].label, linesA[i].value, linesB[i].value});
            // Only reported lines exclude their bits from the byte list. A line shown alike leaves
            // its bits unmarked, so a byte difference under it still appears as a byte.
            Mark(explained, linesA[i].bits);
        }
    }
    diff.bytes = Differences(a, b, explained);
    return diff;
}

std::string ByteName(const RawDifference& d) {
    return std::string(ImageName(d.image)) + "[" + std::to_string(d.offset) + "]";
}

std::string BitsNote(const RawDifference& d) {
    // A full-byte mask gives no note; any other mask gives " (bits " followed by the mask in hex.
    return d.mask == 0xFF ? std::string() : " (bits " + HexByte(d.mask) + ")";
}

std::string PageHeading(int pageType, std::string_view caption) {
    return "[" + std::to_string(pageType) + "] " + std::string(caption) + "\n";
}

std::vector<DifferenceRow> DifferenceRows(const ImagesDifference& diff) {
    std::vector<DifferenceRow> rows;
    rows.reserve(diff.fields.size() + diff.bytes.size());
    for (const FieldDifference& f : diff.fields) {
        rows.push_back({f.pageType, PageTitle(f.pageType), f.label, f.a, f.b});
    }
    for (const RawDifference& d : diff.bytes) {
        // Byte rows get page -1 and an empty title; DifferenceText relies on this to put them
        // under "Bytes:".
        rows.push_back({-1, {}, ByteName(d) + BitsNote(d), HexByte(d.a), HexByte(d.b)});
    }
    return rows;
}

std::string DifferenceText(const std::vector<DifferenceRow>& rows) {
    std::string text;
    int lastPage = -1;
    bool bytes = false;
    for (const DifferenceRow& row : rows) {
        // A heading is written each time the page changes, so rows must come grouped by page, as
        // DifferenceRows makes them.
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
