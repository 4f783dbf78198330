// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/config_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "files/os_reason.h"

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

std::uint8_t ImageChecksum(const std::uint8_t* bytes) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) x ^= bytes[i];
    return static_cast<std::uint8_t>(0x100 - x);
}

void EncodeConfigFile(const Images& images, std::uint8_t* out) {
    out = std::copy(kConfigFileHeader.begin(), kConfigFileHeader.end(), out);
    for (const std::uint8_t* image : FileOrder(images)) {
        out = std::copy(image, image + kBlockSize, out);
        *out++ = ImageChecksum(image);
    }
}

int WriteConfigFile(const std::filesystem::path& path, const Images& images) {
    std::array<std::uint8_t, kConfigFileSize> bytes{};
    EncodeConfigFile(images, bytes.data());
    return ReplaceFileContents(path, bytes.data(), bytes.size()) ? ConfigFileOk : ConfigFileFailed;
}

int ReadConfigFile(const std::filesystem::path& path, Images& images, FileAccess access,
                   int* osError) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    const bool read = ReadFileHead(path, kConfigFileSize, bytes, access, &error);
    if (osError != nullptr) *osError = error;
    if (!read || bytes.size() < kConfigFileSize) return ConfigFileFailed;
    if (!std::equal(kConfigFileHeader.begin(), kConfigFileHeader.end(), bytes.begin())) {
        return ConfigFileFailed;
    }
    const std::uint8_t* block = bytes.data() + kConfigFileHeader.size();
    for (int i = 0; i < 4; ++i, block += kBlockSize + 1) {
        if (ImageChecksum(block) != block[kBlockSize]) return ConfigFileBadChecksum;
    }
    block = bytes.data() + kConfigFileHeader.size();
    for (std::uint8_t* image : FileOrder(images)) {
        std::copy(block, block + kBlockSize, image);
        block += kBlockSize + 1;
    }
    return ConfigFileOk;
}

std::string ConfigFileProblem(int result, int osError) {
    if (result == ConfigFileBadChecksum) return "bad checksum";
    switch (osError) {
        case 0:
            return "not a configuration file";
        case EINVAL:  // a FIFO or a device, refused before it is opened
            return "not a regular file";
        default:
            return OsReason(osError);
    }
}

}  // namespace kvx
