// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration file (*.cnt): a header text, then each of the four images followed by its
// checksum, in the order main, phone-number, touch-key, text. 1063 bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "files/atomic_file.h"
#include "model/images.h"

namespace kvx {

inline constexpr std::string_view kConfigFileHeader = "[GSMControllerConfiguration_v02.06]";
inline constexpr std::size_t kConfigFileSize = kConfigFileHeader.size() + 4 * (kBlockSize + 1);
inline constexpr char kDefaultConfigFile[] = "default.cnt";

// Two's complement of the XOR of the 256 bytes of an image.
std::uint8_t ImageChecksum(const std::uint8_t* bytes);

// The 1063 bytes a file holds for these images (byte 256 of the main image is not stored).
void EncodeConfigFile(const Images& images, std::uint8_t* out);

// Writes the images to path, replacing the file only when every byte has been written; the
// previous file survives a problem (detail: the path).
Problem WriteConfigFile(const std::filesystem::path& path, const Images& images);

// Reads and checks the whole file, then replaces the four images; on any problem the images are
// exactly as before. Byte 256 of the main image keeps its value. Bytes after the last checksum
// are ignored; a shorter file, or one with another header, is NotConfigFile; an image that fails
// its checksum BadChecksum ("Неизвестный формат файла" where the others are "Невозможно открыть
// файл"). The file is opened for reading and writing unless access says ReadOnly. The problem's
// detail is the path.
Problem ReadConfigFile(const std::filesystem::path& path, Images& images,
                       FileAccess access = FileAccess::ReadWrite);

}  // namespace kvx
