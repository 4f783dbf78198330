// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/config_file.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kvx {

namespace {

// The images in file order, each as its first 256 bytes.
std::array<const std::uint8_t*, 4> FileOrder(const Images& images) {
    return {images.main.data(), images.phone.data(), images.touch.data(), images.text.data()};
}

std::array<std::uint8_t*, 4> FileOrder(Images& images) {
    return {images.main.data(), images.phone.data(), images.touch.data(), images.text.data()};
}

}  // namespace

// XOR folds the 256 bytes into one, and 0x100 - x gives its two's complement: x = 0x01 gives 0xFF,
// and x = 0 gives 0x100, which the cast truncates to 0.
std::uint8_t ImageChecksum(const std::uint8_t* bytes) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) x ^= bytes[i];
    return static_cast<std::uint8_t>(0x100 - x);
}

void EncodeConfigFile(const Images& images, std::uint8_t* out) {
    // std::copy returns the end of what it wrote, so out moves past the header and then past each
    // block; the caller must supply kConfigFileSize bytes.
    out = std::copy(kConfigFileHeader.begin(), kConfigFileHeader.end(), out);
    for (const std::uint8_t* image : FileOrder(images)) {
        // Each block is kBlockSize image bytes followed by one checksum byte, so blocks start
        // kBlockSize + 1 apart, the stride ReadConfigFile walks.
        out = std::copy(image, image + kBlockSize, out);
        *out++ = ImageChecksum(image);
    }
}

Problem WriteConfigFile(const std::filesystem::path& path, const Images& images) {
    std::array<std::uint8_t, kConfigFileSize> bytes{};
    EncodeConfigFile(images, bytes.data());
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

Problem ReadConfigFile(const std::filesystem::path& path, Images& images, FileAccess access) {
    std::vector<std::uint8_t> bytes;
    // At most kConfigFileSize bytes are read, so any bytes after the last checksum never reach the
    // checks.
    if (Problem problem = ReadFileHead(path, kConfigFileSize, bytes, access); !problem.ok())
        return problem;
    if (bytes.size() < kConfigFileSize ||
        !std::equal(kConfigFileHeader.begin(), kConfigFileHeader.end(), bytes.begin())) {
        return {ProblemCode::NotConfigFile, 0, path.string()};
    }
    const std::uint8_t* block = bytes.data() + kConfigFileHeader.size();
    // All four checksums are checked before any image is changed; copying while checking would
    // leave earlier images replaced when a later block fails.
    for (int i = 0; i < 4; ++i, block += kBlockSize + 1) {
        if (ImageChecksum(block) != block[kBlockSize])
            return {ProblemCode::BadChecksum, 0, path.string()};
    }
    block = bytes.data() + kConfigFileHeader.size();
    for (std::uint8_t* image : FileOrder(images)) {
        std::copy(block, block + kBlockSize, image);
        block += kBlockSize + 1;
    }
    return {};
}

}  // namespace kvx
