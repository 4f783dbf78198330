// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model's and the panel's texts are written in Russian (captions, items, units, messages);
// these show them in the chosen language and read the English back where a person may type it.
#include <initializer_list>
#include <string>
#include <string_view>

namespace kvx {

// A text written in Russian, in the chosen language: as written under Russian (it is the source,
// so "GPS" or "SMS" beside it are not missing translations), the catalogue's English otherwise.
std::string TrRussian(std::string_view russian);
// The same for a text with places %1, %2, ... filled after translating, so that a sentence is
// translated whole: TrRussian("Вход %1", {"3"}).
std::string TrRussian(std::string_view russian, std::initializer_list<std::string_view> args);

// The English the catalogue gives a Russian text whatever the chosen language; empty when it
// gives none. For reading back a value typed in English.
std::string EnglishOf(std::string_view russian);

}  // namespace kvx
