// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/language.h"

#include <array>
#include <cstdlib>

namespace kvx {

namespace {

// True for an empty name, "C", "POSIX" and any "C." name such as "C.UTF-8": rfind at position 0
// only matches a prefix.
bool UnsetLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

}  // namespace

Language LanguageOfLocale(std::string_view locale) {
    if (UnsetLocale(locale)) return Language::Russian;
    // The language part is the text before the first '_', '.' or '@', so "uk_UA@euro" gives "uk";
    // with no separator, npos keeps the whole name.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    for (const std::string_view ours : {"ru", "uk", "be", "kk"}) {
        if (language == ours) return Language::Russian;
    }
    return Language::English;
}

Language LanguageFromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& get) {
    const auto value = [&](const char* name) {
        const std::optional<std::string> v = get(name);
        return v ? *v : std::string();
    };
    // The locale that LC_MESSAGES resolves to, before LANGUAGE is looked at.
    std::string locale;
    // The first variable that is set and not empty wins; a variable set to an empty string counts
    // as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    // LANGUAGE counts only where a locale is set (gettext ignores it under C): its first entry.
    const std::string list = value("LANGUAGE");
    if (!list.empty() && !UnsetLocale(locale)) {
        // Only the first entry counts: "de:ru" gives "de" and so English. An empty first entry
        // (":ru") falls back to the locale.
        const std::string first = list.substr(0, list.find(':'));
        if (!first.empty()) return LanguageOfLocale(first);
    }
    return LanguageOfLocale(locale);
}

Language SystemLanguage() {
    return LanguageFromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (v == nullptr) return std::nullopt;
        return std::string(v);
    });
}

std::optional<Language> ParseLanguage(std::string_view code) {
    if (code == "ru") return Language::Russian;
    if (code == "en") return Language::English;
    return std::nullopt;
}

const char* LanguageCode(Language language) {
    return language == Language::Russian ? "ru" : "en";
}

Language TakeLanguageOption(std::vector<std::string>& args, std::string& problem) {
    Language language = SystemLanguage();
    // i advances only past arguments that are not language options; after an erase the next
    // argument slides into position i.
    for (std::size_t i = 0; i < args.size();) {
        std::optional<std::string> code;
        std::size_t taken = 1;
        if (args[i] == "--lang") {
            // A trailing "--lang" takes only itself and gets an empty code, which ParseLanguage
            // rejects, so `problem` is set.
            taken = i + 1 < args.size() ? 2 : 1;
            code = taken == 2 ? args[i + 1] : std::string();
        } else if (args[i].starts_with("--lang=")) {
            code = args[i].substr(7);
        }
        if (!code) {
            ++i;
            continue;
        }
        if (const auto chosen = ParseLanguage(*code)) {
            language = *chosen;
        } else {
            // The language is left as it was; a later valid code still changes it but does not
            // clear `problem`.
            problem = "--lang needs ru or en";
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + taken));
    }
    return language;
}

}  // namespace kvx
