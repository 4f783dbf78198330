// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/default_secrets.h"

#include <cstdlib>
#include <iostream>

#include "model/cp1251.h"
#include "model/limits.h"

namespace kvx {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter or digit as the mask's "a" position takes it: ASCII letters and digits, and the
// Cyrillic letters of Windows-1251 (0xC0-0xFF, Ё 0xA8, ё 0xB8).
bool IsLetterOrDigit(char c) {
    const auto b = static_cast<unsigned char>(c);
    return IsDigit(c) || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0 ||
           b == 0xA8 || b == 0xB8;
}

template <typename Pred>
bool Fits(std::string_view value, std::size_t width, Pred pred) {
    if (value.empty() || value.size() > width) return false;
    for (const char c : value) {
        if (!pred(c)) return false;
    }
    return true;
}

// Replaces `target` with the variable's value when it fits; says so (without the value) when not.
template <typename FitsFn>
void Take(const char* name, FitsFn fits, std::string& target, std::ostream& warnings) {
    const char* raw = std::getenv(name);
    if (raw == nullptr || *raw == '\0') return;
    const std::string value = Utf8ToCp1251(raw);
    if (fits(value)) {
        target = value;
    } else {
        warnings << "kvx3180: " << name
                 << " does not fit its field; the factory value is used instead\n";
    }
}

}  // namespace

bool FitsDtmfPassword(std::string_view value) {
    return Fits(value, kDtmfPasswordWidth, IsDigit);
}
bool FitsSmsPassword(std::string_view value) {
    return Fits(value, kSmsPasswordWidth, IsLetterOrDigit);
}
bool FitsPin(std::string_view value) {
    return Fits(value, kPinWidth, IsDigit);
}

DefaultSecrets ReadDefaultSecrets(std::ostream& warnings) {
    DefaultSecrets secrets;
    Take(kDefaultDtmfPasswordVar, FitsDtmfPassword, secrets.dtmfPassword, warnings);
    Take(kDefaultSmsPasswordVar, FitsSmsPassword, secrets.smsPassword, warnings);
    Take(kDefaultPinVar, FitsPin, secrets.pin, warnings);
    return secrets;
}

DefaultSecrets ReadDefaultSecrets() {
    return ReadDefaultSecrets(std::cerr);
}

}  // namespace kvx
