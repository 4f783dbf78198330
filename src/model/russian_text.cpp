// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/russian_text.h"

#include <map>

#include "model/catalogue_files.h"
#include "model/text_catalogue.h"

namespace kvx {

std::string TrRussian(std::string_view russian) {
    if (TextLanguage() == Language::Russian) return std::string(russian);
    return Tr(russian);
}

std::string TrRussian(std::string_view russian, std::initializer_list<std::string_view> args) {
    const std::string text = TrRussian(russian);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const auto n = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            out += *(args.begin() + n);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EnglishOf(std::string_view russian) {
    static const std::map<std::string, std::string, std::less<>> english = [] {
        const auto messages = ParsePo(kEnglishCatalogue);
        return std::map<std::string, std::string, std::less<>>(messages.begin(), messages.end());
    }();
    const auto found = english.find(russian);
    return found == english.end() ? std::string() : found->second;
}

}  // namespace kvx
