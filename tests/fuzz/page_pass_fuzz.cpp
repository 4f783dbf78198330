// SPDX-License-Identifier: GPL-3.0-or-later
// The page load/store pass, over images from anywhere: the first pass may correct what the rules
// say, the second finds nothing left to change (the same bytes, the same values on the page).
#include <algorithm>

#include "fuzz_check.h"
#include "model/field.h"
#include "model/page_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kvx;
    if (size < 1) return 0;
    const int pageType = data[0] % 31;
    ++data;
    --size;

    // The blocks of the images in the order main, phone, touch, text, as far as the bytes go;
    // byte 256 of the main image stays as a fresh image has it.
    Images images = FreshImages();
    for (const ImageId id : kImageIds) {
        auto bytes = ImageBytes(images, id);
        const std::size_t n = std::min(size, kBlockSize);
        std::copy_n(data, n, bytes.begin());
        data += n;
        size -= n;
    }

    // The first pass corrects what the rules say (an out-of-range test time shows "--:--" once
    // and is cleared in the image).
    StorePage(LoadPage(images, pageType), images, pageType);
    const Images settled = images;

    // The second pass stores the same bytes, and the page shows the same values after it.
    const PageValues second = LoadPage(images, pageType);
    StorePage(second, images, pageType);
    FUZZ_CHECK(images.main == settled.main && images.phone == settled.phone &&
               images.touch == settled.touch && images.text == settled.text);
    FUZZ_CHECK(LoadPage(images, pageType) == second);
    return 0;
}
