// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program settings file: which serial port the controller is attached to.
// 17 bytes: the header text, a port number 1..8 (COM1..COM8), an end marker. A port with any
// other name is stored as number 2 followed by the whole name, which older readers never see.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/problem.h"

namespace kvx {

inline constexpr std::string_view kProgramSettingsHeader = "[DODIrevCfg]";
inline constexpr std::uint32_t kProgramSettingsMarker = 0x20B84285;
inline constexpr std::size_t kProgramSettingsSize = kProgramSettingsHeader.size() + 1 + 4;
inline constexpr char kProgramSettingsFile[] = "DODIrev.cfg";
inline constexpr char kDefaultPortName[] = "COM2";

// Writes portName; the previous file survives a problem (detail: the path).
Problem WriteProgramSettings(const std::filesystem::path& path, const std::string& portName);

// Sets portName from a valid file: the name after the 17 bytes when there is one, else COM1..COM8
// from the port number; a number outside 1..8 leaves portName as it is. On a problem (a missing
// file, NotSettingsFile for a wrong header or a missing or wrong marker) portName is unchanged,
// so the caller's fallback to COM2 decides.
Problem ReadProgramSettings(const std::filesystem::path& path, std::string& portName);

}  // namespace kvx
