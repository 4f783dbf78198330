// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The factory passwords and PIN are settings rather than constants: an installer can replace them
// through the environment without rebuilding.
//   KVX3180_DEFAULT_DTMF_PASSWORD  1 to 4 digits             (factory "9173")
//   KVX3180_DEFAULT_SMS_PASSWORD   1 to 8 letters or digits  (factory "MAPLEFOX")
//   KVX3180_DEFAULT_PIN            1 to 8 digits             (factory "73")
// A value its field cannot hold is ignored with one line on standard error naming the variable
// (never the value).
#include <iosfwd>
#include <string>
#include <string_view>

namespace kvx {

struct DefaultSecrets {
    std::string dtmfPassword = "9173";  // Windows-1251 bytes, unpadded
    std::string smsPassword = "MAPLEFOX";
    std::string pin = "73";
};

inline constexpr const char* kDefaultDtmfPasswordVar = "KVX3180_DEFAULT_DTMF_PASSWORD";
inline constexpr const char* kDefaultSmsPasswordVar = "KVX3180_DEFAULT_SMS_PASSWORD";
inline constexpr const char* kDefaultPinVar = "KVX3180_DEFAULT_PIN";

// Reads the three variables; unset or empty ones keep the factory value silently.
DefaultSecrets ReadDefaultSecrets(std::ostream& warnings);
DefaultSecrets ReadDefaultSecrets();  // warnings to std::cerr

// Whether a value (Windows-1251 bytes) fits its field's edit mask.
bool FitsDtmfPassword(std::string_view value);
bool FitsSmsPassword(std::string_view value);
bool FitsPin(std::string_view value);

}  // namespace kvx
