// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts a user reads, in one language at a time. Texts are written in the code in the
// language they were first written in: the window's and the controller's in Russian, the
// command-line tool's in English. Two catalogues in the PO format carry them across:
// data/i18n/en.po (Russian to English) and data/i18n/ru.po (English to Russian), built into the
// programs. A text the chosen language's catalogue lacks is shown as written.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/language.h"

namespace kvx {

// Chosen once at start (the environment, a setting, --lang); Russian until then.
void SetTextLanguage(Language language);
Language TextLanguage();

// `source` in the chosen language.
std::string Tr(std::string_view source);
// A whole sentence with places %1, %2, ... for what it names: translated, then filled.
std::string Tr(std::string_view source, std::initializer_list<std::string_view> args);
// `text` with %1, %2, ... replaced by args in order; a place with no argument stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

// Whether a UTF-8 text holds a Cyrillic letter: a Russian text, or one left untranslated.
bool HasCyrillic(std::string_view text);

// What the catalogue of `language` gives `source`, whatever the chosen language; empty when it
// has no entry.
std::string CatalogueText(Language language, std::string_view source);

// What Tr was asked for and could not give in the chosen language: a text in the other language
// (Cyrillic under English, none under Russian) that the catalogue lacks. For tests; sorted.
std::vector<std::string> MissingTranslations();
void ClearMissingTranslations();

// The lines of the built-in catalogues that cannot be read ("en.po line 12"); none, normally.
std::vector<std::string> BuiltInCatalogueProblems();

// The messages of a PO file: msgid to msgstr, entries with an empty msgstr (untranslated) and
// the header left out. Each line that cannot be read goes to `problems` with its number.
std::map<std::string, std::string> ParsePo(std::string_view po,
                                           std::vector<std::string>* problems = nullptr);

}  // namespace kvx
