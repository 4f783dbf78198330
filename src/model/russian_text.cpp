// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/russian_text.h"

#include "model/text_catalogue.h"

namespace kvx {

std::string TrRussian(std::string_view russian) {
    // Under Russian, the text is returned without calling Tr. A Latin word in the source is
    // therefore never recorded as a missing translation.
    if (TextLanguage() == Language::Russian) return std::string(russian);
    return Tr(russian);
}

std::string TrRussian(std::string_view russian, std::initializer_list<std::string_view> args) {
    // Translation comes first, so the catalogue is searched for the template with its %1 intact
    // and not for the filled sentence.
    return Fill(TrRussian(russian), args);
}

// There is no fallback to the source: a text without an English entry gives an empty string.
std::string EnglishOf(std::string_view russian) {
    return CatalogueText(Language::English, russian);
}

}  // namespace kvx
