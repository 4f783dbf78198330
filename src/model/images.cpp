// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/images.h"

#include <algorithm>

namespace kvx {

// Byte 256 is filled too, though it is never sent.
void InitMainImage(MainImage& image) { image.fill(0xFF); }

Images FreshImages() {
    Images images;
    InitMainImage(images.main);
    return images;
}

bool CompareMainImages(const MainImage& a, const MainImage& b) {
    // Only the first kBlockSize bytes count, so images differing just in byte 256 compare equal.
    return std::equal(a.begin(), a.begin() + kBlockSize, b.begin());
}

bool CompareAuxImages(const AuxImage& a, const AuxImage& b) { return a == b; }

// The first differing block ends the comparison.
bool CompareImages(const Images& a, const Images& b) {
    return CompareMainImages(a.main, b.main) && CompareAuxImages(a.phone, b.phone) &&
           CompareAuxImages(a.touch, b.touch) && CompareAuxImages(a.text, b.text);
}

}  // namespace kvx
