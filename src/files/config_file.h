// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration file (*.cnt): a header text, then each of the four images followed by its
// checksum, in the order main, phone-number, touch-key, text. 1063 bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/atomic_file.h"
#include "model/images.h"

namespace kvx {

inline constexpr std::string_view kConfigFileHeader = "[GSMControllerConfiguration_v02.06]";
inline constexpr std::size_t kConfigFileSize = kConfigFileHeader.size() + 4 * (kBlockSize + 1);
inline constexpr char kDefaultConfigFile[] = "default.cnt";

// Results of the file routines.
enum ConfigFileResult : int {
    ConfigFileOk = 0,
    ConfigFileFailed = 1,       // cannot open, read, write or close; wrong header; file too short
    ConfigFileBadChecksum = 2,  // an image does not match its checksum
};

// Two's complement of the XOR of the 256 bytes of an image.
std::uint8_t ImageChecksum(const std::uint8_t* bytes);

// The 1063 bytes a file holds for these images (byte 256 of the main image is not stored).
void EncodeConfigFile(const Images& images, std::uint8_t* out);

// Writes the images to path, replacing the file only when every byte has been written.
// Returns ConfigFileOk or ConfigFileFailed; the previous file survives a failure.
int WriteConfigFile(const std::filesystem::path& path, const Images& images);

// Reads and checks the whole file, then replaces the four images; on any failure the images are
// exactly as before. Byte 256 of the main image keeps its value. Bytes after the last checksum
// are ignored; a shorter file is ConfigFileFailed. The file is opened for reading and writing
// unless access says ReadOnly. For ConfigFileFailed, osError (when given) holds the system's
// error number of the open or read that failed, or 0 for a file that is not a configuration file.
int ReadConfigFile(const std::filesystem::path& path, Images& images,
                   FileAccess access = FileAccess::ReadWrite, int* osError = nullptr);

// Why ReadConfigFile failed, in words the user can act on: what follows "Невозможно открыть файл"
// or "Неизвестный формат файла" in the window and the command-line tool alike.
std::string ConfigFileProblem(int result, int osError);

}  // namespace kvx
