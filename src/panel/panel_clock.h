// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock page's texts: the controller's clock record shown, the PC clock, and the date-time
// text typed into the controller clock field read back into a record.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "link/frame.h"

namespace kvx {

inline constexpr const char* kSetTimeCaption = "Установка времени и даты";
inline constexpr std::size_t kClockReplyLength = 15;

// Plain numbers, each already reduced to its low 8 bits.
struct ClockFields {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    bool operator==(const ClockFields&) const = default;
};

// The number at text[pos], text[pos + 1]: leading blanks skipped, an optional sign, digits up to
// the first other character, none giving 0; taken modulo 256.
std::uint8_t TimeTextField(std::string_view text, std::size_t pos);
// Fields of a DD.MM.YY HH:NN text (day 0-1, month 3-4, year 6-7, hours 9-10, minutes 12-13).
ClockFields ParseTimeText(std::string_view text);
// The check of the "Установить" button: the message of the first field out of range, or nullopt
// when the text may be sent.
std::optional<std::string> CheckTimeText(std::string_view text);

// Bytes of the clock set request: 0x31, year, month, day, hours, minutes.
Bytes ClockSetRequest(const ClockFields& fields);
// Decoded clock reply (0x31, year, month, day, hours, minutes, ...) -> "DD.MM.YY HH:NN:00". Each
// number is its tens then its units, so a byte of 100 or more gives three digits.
std::string ControllerTimeText(const Bytes& record);
// Local time -> "DD.MM.YY HH:NN:SS".
std::string PcTimeText(const std::tm& local);
std::string PcTimeNow();

}  // namespace kvx
