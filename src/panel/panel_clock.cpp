// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_clock.h"

#include <array>

#include "model/russian_text.h"

namespace kvx {

namespace {

// Tens then units with no cap, so 7 gives "07" and 123 gives "123" (12, then 3). Only
// ControllerTimeText uses it, on reply bytes.
std::string TwoDigits(int value) {
    return std::to_string(value / 10) + std::to_string(value % 10);
}

}  // namespace

std::uint8_t TimeTextField(std::string_view text, std::size_t pos) {
    // A position at or past the end gives an empty field, which reads as 0. substr clips a field
    // cut short by the end of the text, so a lone "5" in the last position reads as 5.
    std::string_view field = pos < text.size() ? text.substr(pos, 2) : std::string_view{};
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    // Only one sign is taken. A second sign ends the digits, so "--" gives 0.
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    int value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    if (negative) value = -value;
    // The value wraps rather than clamps: "-1" gives 255, which CheckTimeText then rejects as
    // above the limit.
    return static_cast<std::uint8_t>(value & 0xFF);
}

ClockFields ParseTimeText(std::string_view text) {
    // Fixed positions, so the separators are never checked: "01x02x03 04x05" parses like "01.02.03
    // 04:05".
    return {TimeTextField(text, 0), TimeTextField(text, 3), TimeTextField(text, 6),
            TimeTextField(text, 9), TimeTextField(text, 12)};
}

std::optional<std::string> CheckTimeText(std::string_view text) {
    const ClockFields f = ParseTimeText(text);
    // No lower bound: 00 passes for the day and the month too.
    const char* message = f.day > 31      ? "Не верно установлено число"
                          : f.month > 12  ? "Не верно установлен месяц"
                          : f.year > 99   ? "Не верно установлен год"
                          : f.hour > 23   ? "Не верно установлены часы"
                          : f.minute > 59 ? "Не верно установлены минуты"
                                          : nullptr;
    if (message == nullptr) return std::nullopt;
    return TrRussian(message);
}

Bytes ClockSetRequest(const ClockFields& f) {
    // Year, month, day order, unlike the day-first text the fields came from.
    return {CmdSetClock, f.year, f.month, f.day, f.hour, f.minute};
}

std::string ControllerTimeText(const Bytes& r) {
    // A record shorter than 6 bytes gives an empty text instead of reading past its end.
    if (r.size() < 6) return {};
    return TwoDigits(r[3]) + "." + TwoDigits(r[2]) + "." + TwoDigits(r[1]) + " " + TwoDigits(r[4]) +
           ":" + TwoDigits(r[5]) + ":00";
}

std::string PcTimeText(const std::tm& t) {
    std::array<char, 32> text{};
    // The 17-character result fits the zero-filled 32-byte buffer, so data() ends at the text.
    std::strftime(text.data(), text.size(), "%d.%m.%y %H:%M:%S", &t);
    return text.data();
}

std::string PcTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r, the POSIX reentrant form, fills a local record, so no static tm is shared
    // between threads.
    localtime_r(&now, &local);
    return PcTimeText(local);
}

}  // namespace kvx
