// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four configuration images that mirror the controller's memory.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kvx {

inline constexpr std::size_t kMainImageSize = 257;  // byte 256 is carried in copies, never sent
inline constexpr std::size_t kBlockSize = 256;      // what travels and what files hold

using MainImage = std::array<std::uint8_t, kMainImageSize>;
using AuxImage = std::array<std::uint8_t, kBlockSize>;

// Phone-number, touch-key and text images share one size and one fresh content (zeros).
using PhoneImage = AuxImage;
using TouchImage = AuxImage;
using TextImage = AuxImage;

struct Images {
    MainImage main{};
    PhoneImage phone{};
    TouchImage touch{};
    TextImage text{};
};

// Every byte 0xFF.
void InitMainImage(MainImage& image);
// Main image all 0xFF, the others all 0x00: what a new window or worker starts with.
Images FreshImages();
// Bytes 0..255 only; byte 256 never counts.
bool CompareMainImages(const MainImage& a, const MainImage& b);
bool CompareAuxImages(const AuxImage& a, const AuxImage& b);
// All four blocks as they travel: the main image without byte 256, the others whole.
bool CompareImages(const Images& a, const Images& b);

}  // namespace kvx
