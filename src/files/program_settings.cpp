// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/program_settings.h"

#include <algorithm>
#include <vector>

#include "files/atomic_file.h"

namespace kvx {

namespace {

// A longer name would not be a port; the limit keeps a stray large file from being read whole.
constexpr std::size_t kMaxPortNameLength = 4096;

// 1..8 for the names COM1..COM8 (exact, case-sensitive), 0 for any other name.
int ComPortNumber(const std::string& name) {
    if (name.size() == 4 && name.compare(0, 3, "COM") == 0 && name[3] >= '1' && name[3] <= '8') {
        return name[3] - '0';
    }
    return 0;
}

}  // namespace

Problem WriteProgramSettings(const std::filesystem::path& path, const std::string& portName) {
    const int number = ComPortNumber(portName);
    std::vector<std::uint8_t> bytes(kProgramSettingsHeader.begin(), kProgramSettingsHeader.end());
    bytes.push_back(static_cast<std::uint8_t>(number != 0 ? number : 2));
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(kProgramSettingsMarker >> shift));
    }
    if (number == 0) bytes.insert(bytes.end(), portName.begin(), portName.end());
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

Problem ReadProgramSettings(const std::filesystem::path& path, std::string& portName) {
    std::vector<std::uint8_t> bytes;
    if (Problem problem = ReadFileHead(path, kProgramSettingsSize + kMaxPortNameLength + 1, bytes);
        !problem.ok())
        return problem;
    const Problem notSettings{ProblemCode::NotSettingsFile, 0, path.string()};
    if (bytes.size() < kProgramSettingsSize ||
        !std::equal(kProgramSettingsHeader.begin(), kProgramSettingsHeader.end(), bytes.begin())) {
        return notSettings;
    }
    const std::uint8_t number = bytes[kProgramSettingsHeader.size()];
    std::uint32_t marker = 0;
    for (int i = 0; i < 4; ++i) {
        marker |= std::uint32_t{bytes[kProgramSettingsHeader.size() + 1 + i]} << (8 * i);
    }
    if (marker != kProgramSettingsMarker) return notSettings;

    const std::string tail(bytes.begin() + kProgramSettingsSize, bytes.end());
    // A name with a NUL byte, or one too long to be a port, is not a name: the number decides.
    if (!tail.empty() && tail.size() <= kMaxPortNameLength &&
        tail.find('\0') == std::string::npos) {
        portName = tail;
    } else if (number >= 1 && number <= 8) {
        portName = "COM" + std::to_string(number);
    }
    return {};
}

}  // namespace kvx
