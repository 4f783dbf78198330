// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/images.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

// Fresh main bytes are all 0xFF, while the phone, touch and text images start all 0x00.
TEST(Images, FreshContents) {
    const Images images = FreshImages();
    for (const std::uint8_t b : images.main) EXPECT_EQ(b, 0xFF);
    for (const AuxImage* aux : {&images.phone, &images.touch, &images.text}) {
        for (const std::uint8_t b : *aux) EXPECT_EQ(b, 0x00);
    }
}

// Each case clears one byte in a copy of an initialised main image. Only byte 256 may differ with
// the images still counting as equal.
TEST(Images, MainCompareIgnoresOnlyByte256) {
    struct Case {
        std::size_t byte;
        bool equal;
    };
    for (const Case c : {Case{256, true}, Case{255, false}, Case{0, false}, Case{138, false}}) {
        MainImage a{};
        InitMainImage(a);
        MainImage b = a;
        b[c.byte] = 0x00;
        EXPECT_EQ(CompareMainImages(a, b), c.equal) << c.byte;
    }
    // Auxiliary images compare every byte, the last one (255) included.
    AuxImage x{};
    AuxImage y{};
    EXPECT_TRUE(CompareAuxImages(x, y));
    y[255] = 1;
    EXPECT_FALSE(CompareAuxImages(x, y));
}

// Each case flips bit 0 of one byte in a copy. Comparing in both orders also checks that
// CompareImages is symmetric.
TEST(Images, CompareImagesSeesEveryTravellingByte) {
    struct Case {
        const char* where;
        // The table lambdas capture nothing, so they convert to plain function pointers that pick
        // the byte to flip.
        std::uint8_t& (*byte)(Images&);
        bool equal;
    };
    const Case cases[] = {
        {"main 256", [](Images& i) -> std::uint8_t& { return i.main[256]; }, true},
        {"main 0", [](Images& i) -> std::uint8_t& { return i.main[0]; }, false},
        {"main 255", [](Images& i) -> std::uint8_t& { return i.main[255]; }, false},
        {"phone 0", [](Images& i) -> std::uint8_t& { return i.phone[0]; }, false},
        {"touch 128", [](Images& i) -> std::uint8_t& { return i.touch[128]; }, false},
        {"text 255", [](Images& i) -> std::uint8_t& { return i.text[255]; }, false},
    };
    for (const Case& c : cases) {
        const Images a = FreshImages();
        Images b = a;
        c.byte(b) ^= 0x01;
        EXPECT_EQ(CompareImages(a, b), c.equal) << c.where;
        EXPECT_EQ(CompareImages(b, a), c.equal) << c.where;
    }
}

}  // namespace
}  // namespace kvx
