// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file reader: a failed read leaves the images exactly as they were; a read
// that succeeds gives images that write back to the same 1063 bytes.
#include <algorithm>
#include <array>

#include "files/config_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kvx;
    Images images;
    // A pattern no file holds by accident, byte 256 included.
    for (std::size_t i = 0; i < kMainImageSize; ++i)
        images.main[i] = static_cast<std::uint8_t>(i * 7);
    images.phone.fill(0x11);
    images.touch.fill(0x22);
    images.text.fill(0x33);
    const Images before = images;

    const Problem problem = ReadConfigFile(fuzz::ScratchFile(data, size), images);
    FUZZ_CHECK(problem.ok() || problem.code == ProblemCode::NotConfigFile ||
               problem.code == ProblemCode::BadChecksum);
    FUZZ_CHECK(images.main[256] == before.main[256]);
    if (!problem.ok()) {
        FUZZ_CHECK(images.main == before.main && images.phone == before.phone &&
                   images.touch == before.touch && images.text == before.text);
        return 0;
    }
    FUZZ_CHECK(size >= kConfigFileSize);
    std::array<std::uint8_t, kConfigFileSize> written{};
    EncodeConfigFile(images, written.data());
    FUZZ_CHECK(std::equal(written.begin(), written.end(), data));
    return 0;
}
