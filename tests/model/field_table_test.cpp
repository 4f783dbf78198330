// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/images.h"
#include "model/page_type.h"

namespace kvx {
namespace {

const std::array<ImageId, 4> kImages{ImageId::Main, ImageId::Phone, ImageId::Touch, ImageId::Text};

// Failure text that places a field by its image's enum number, byte offset, first bit and control.
std::string Where(const Field& f) {
    return "image " + std::to_string(static_cast<int>(f.image)) + " byte " +
           std::to_string(f.offset) + " bit " + std::to_string(f.bit) + " " +
           std::string(f.control);
}

// Each table covers bytes 0..255 of its image exactly once, bit for bit: no two fields overlap,
// none reaches outside, and no bit is forgotten (spare bits are declared as such).
TEST(FieldTable, EveryBitOfEveryImageBelongsToExactlyOneField) {
    for (const ImageId id : kImages) {
        // One slot per bit of a 256-byte image, indexed offset * 8 + bit, so byte 3 bit 5 is slot
        // 29; each slot points at the field that claimed it.
        std::vector<const Field*> owner(256 * 8, nullptr);
        for (const Field& f : FieldsOf(id)) {
            ASSERT_EQ(f.image, id) << Where(f);
            ASSERT_GT(f.width, 0) << Where(f);
            // A field wider than a byte must start at bit 0 and fill whole bytes, so a 16-bit
            // field takes exactly two bytes.
            if (f.width > 8) {
                ASSERT_TRUE(f.bit == 0 && f.width % 8 == 0) << Where(f);
            }
            if (f.width <= 8) {
                // A field of eight bits or fewer stays in its byte: bit 6 with width 3 gives 9,
                // which fails.
                ASSERT_LE(f.bit + f.width, 8) << "crosses a byte: " << Where(f);
            }
            const int first = f.offset * 8 + f.bit;
            ASSERT_LE(first + f.width, 256 * 8) << "outside the image: " << Where(f);
            for (int b = first; b < first + f.width; ++b) {
                // A slot already claimed is an overlap, and the message names both fields.
                ASSERT_EQ(owner[static_cast<std::size_t>(b)], nullptr)
                    << Where(f) << " overlaps " << Where(*owner[static_cast<std::size_t>(b)]);
                owner[static_cast<std::size_t>(b)] = &f;
            }
        }
        // Only after every field has claimed its bits can an empty slot be reported as a bit no
        // field declares.
        for (std::size_t b = 0; b < owner.size(); ++b) {
            EXPECT_NE(owner[b], nullptr) << "image " << static_cast<int>(id) << " byte " << b / 8
                                         << " bit " << b % 8 << " has no field";
        }
    }
}

TEST(FieldTable, EachFieldIsConsistentWithItsKindAndPage) {
    for (const ImageId id : kImages) {
        for (const Field& f : FieldsOf(id)) {
            // The second place of a field in two is edited with the field before it.
            const bool edited = f.kind != FieldKind::Spare && f.kind != FieldKind::Reserved &&
                                f.kind != FieldKind::Unused && f.kind != FieldKind::HighBits;
            // A page type of zero or more must go with exactly the edited kinds, and a negative
            // one with the four kinds that are not edited.
            EXPECT_EQ(f.pageType >= 0, edited) << Where(f);
            if (!edited) continue;
            EXPECT_FALSE(f.caption.empty()) << Where(f);
            EXPECT_FALSE(f.control.empty()) << Where(f);
            const PageKind page = PageKindOf(f.pageType);
            EXPECT_NE(page, PageKind::None) << Where(f);
            EXPECT_NE(page, PageKind::Picture) << Where(f);
            // Which image a page may touch.
            switch (id) {
                case ImageId::Main:
                    EXPECT_NE(page, PageKind::Connection) << Where(f);
                    break;
                case ImageId::Phone:
                    EXPECT_EQ(page, PageKind::Connection) << Where(f);
                    break;
                case ImageId::Touch:
                    EXPECT_EQ(page, PageKind::Arming) << Where(f);
                    break;
                case ImageId::Text:
                    EXPECT_TRUE(page == PageKind::Input || page == PageKind::Output) << Where(f);
                    break;
            }
            if (f.kind == FieldKind::List || f.kind == FieldKind::Radio) {
                EXPECT_FALSE(f.items.empty()) << Where(f);
                // A field of width w holds 2^w values, so a 2-bit list may have at most 4 items.
                EXPECT_LE(f.items.size(), 1u << f.width) << "more items than values: " << Where(f);
            }
            // A negative default skips these checks; a list's default must also name an existing
            // item.
            if (f.defaultValue >= 0 && f.IsBits()) {
                EXPECT_LE(static_cast<unsigned>(f.defaultValue), f.AllOnes()) << Where(f);
                if (f.kind == FieldKind::List) {
                    EXPECT_LT(static_cast<std::size_t>(f.defaultValue), f.items.size()) << Where(f);
                }
            }
        }
    }
}

TEST(FieldTable, RecordsSitWhereTheirPagesSayAndPictureTypesHaveNone) {
    struct Case {
        int pageType;
        ImageId image;
        int first;  // the page's fields of that image lie in [first, last)
        int last;
    };
    // Pages 13, 22 and 30 each appear twice, with one range per image they touch.
    const Case cases[] = {
        {1, ImageId::Main, 94, 118},   {2, ImageId::Phone, 0, 16},    {9, ImageId::Phone, 112, 128},
        {10, ImageId::Main, 128, 136}, {12, ImageId::Main, 136, 140}, {13, ImageId::Main, 121, 127},
        {13, ImageId::Touch, 0, 128},  {15, ImageId::Main, 0, 10},    {22, ImageId::Main, 70, 80},
        {22, ImageId::Text, 168, 192}, {24, ImageId::Main, 80, 82},   {30, ImageId::Main, 92, 94},
        {30, ImageId::Text, 240, 248},
    };
    for (const Case& c : cases) {
        int seen = 0;
        for (const Field& f : FieldsOfPage(c.pageType)) {
            if (f.image != c.image) continue;
            ++seen;
            EXPECT_GE(f.offset, c.first) << c.pageType << ": " << Where(f);
            // ByteCount makes a multi-byte field end within the range too, not just start in it.
            EXPECT_LE(f.offset + f.ByteCount(), c.last) << c.pageType << ": " << Where(f);
        }
        EXPECT_GT(seen, 0) << "page " << c.pageType;
    }
    // These page types, including -1 and 0, must have no fields at all.
    for (const int t : {-1, 0, 14, 23, 31}) EXPECT_TRUE(FieldsOfPage(t).empty()) << t;
}

// The generic write changes the field's own bits and nothing else, for every bit field.
TEST(FieldHelpers, SetBitsKeepsEveryOtherBit) {
    for (const ImageId id : kImages) {
        for (const Field& f : FieldsOf(id)) {
            if (!f.IsBits()) continue;
            // All zeros, all ones and the mixed 0xA5 test that neighbouring bits survive both when
            // set and when clear.
            for (const std::uint8_t start :
                 {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0xA5}}) {
                std::array<std::uint8_t, 256> image{};
                image.fill(start);
                SetBits(image, f, 0);
                EXPECT_EQ(image[f.offset], start & ~f.Mask()) << Where(f);
                // 0xFFFF is wider than any bit field, so the write keeps only the field's width
                // and reads back as AllOnes.
                SetBits(image, f, 0xFFFF);  // cut to the field's width
                EXPECT_EQ(image[f.offset], (start & ~f.Mask()) | f.Mask()) << Where(f);
                EXPECT_EQ(GetBits(image, f), f.AllOnes()) << Where(f);
                // Every byte other than the field's own must still hold the starting pattern.
                for (std::size_t i = 0; i < image.size(); ++i) {
                    if (i != f.offset) {
                        ASSERT_EQ(image[i], start) << Where(f) << " byte " << i;
                    }
                }
            }
        }
    }
}

TEST(FieldHelpers, AValueWithoutAnItemIsNoSelectionAndNoSelectionStoresAllOnes) {
    // Value-initialised, so the field sits in byte 0 and a one-byte image is enough.
    Field threeItems{};  // a 2-bit list of three items at bits 4-5
    threeItems.bit = 4;
    threeItems.width = 2;
    threeItems.kind = FieldKind::List;
    static constexpr std::array<std::string_view, 3> kItems{"a", "b", "c"};
    threeItems.items = kItems;
    struct Case {
        std::uint8_t byte;
        int index;
    };
    // Bits 4-5 give the index: 0x00 gives 0, 0x20 gives 2, 0x30 gives 3, which has no item and so
    // returns -1, and 0xCF has both bits clear and gives 0.
    for (const Case c : {Case{0x00, 0}, Case{0x20, 2}, Case{0x30, -1}, Case{0xCF, 0}}) {
        std::array<std::uint8_t, 1> image{c.byte};
        EXPECT_EQ(GetListIndex(image, threeItems), c.index) << int(c.byte);
    }
    // Each index here lies outside 0..2, so bits 4-5 become ones: 0x81 | 0x30 = 0xB1, with the
    // other bits unchanged.
    for (const int index : {-1, 3, 7}) {
        std::array<std::uint8_t, 1> image{0x81};
        SetListIndex(image, threeItems, index);
        EXPECT_EQ(image[0], 0xB1) << index;
    }
    // Index 1 is 01 in bits 4-5, so only bit 5 clears: 0xFF becomes 0xDF.
    std::array<std::uint8_t, 1> image{0xFF};
    SetListIndex(image, threeItems, 1);
    EXPECT_EQ(image[0], 0xDF);
}

}  // namespace
}  // namespace kvx
