// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language a user reads: Russian or English, one at a time. Russian for the locales whose
// users read it (Russian, Ukrainian, Belarusian, Kazakh) and where no locale is set at all (C,
// POSIX); English for every other. Decided from the environment as gettext decides, so it works
// whether or not the locale is generated on the machine.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

enum class Language { Russian, English };

// The language of one locale name ("ru_RU.UTF-8", "en", "C", "uk_UA@euro").
Language LanguageOfLocale(std::string_view locale);
// The language the environment asks for: the first of LANGUAGE (a list separated by colons,
// used unless the locale is C or POSIX), LC_ALL, LC_MESSAGES and LANG that is set and not empty.
Language LanguageFromEnvironment(const std::function<std::optional<std::string>(const char*)>& get);
// The process's own environment.
Language SystemLanguage();

// "ru" and "en" as --lang and the settings spell them; nullopt for anything else.
std::optional<Language> ParseLanguage(std::string_view code);
const char* LanguageCode(Language language);

// Takes every --lang CODE and --lang=CODE out of a command line, wherever they stand, and gives
// the language the last names; the system's language when there is none. A bad or missing code
// leaves a message in `problem` (in English: the language is not known yet).
Language TakeLanguageOption(std::vector<std::string>& args, std::string& problem);

}  // namespace kvx
