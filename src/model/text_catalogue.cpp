// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/text_catalogue.h"

#include <atomic>
#include <mutex>
#include <set>

#include "model/catalogue_files.h"

namespace kvx {

namespace {

// Atomic, so SetTextLanguage and Tr may run on different threads without a data race. Texts start
// out in Russian.
std::atomic<Language> g_language{Language::Russian};

// A function-local static is built on its first use, so it exists before any caller locks it,
// whatever the order of static initialisation.
std::mutex& MissingMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& Missing() {
    static std::set<std::string> missing;
    return missing;
}

// Each built-in catalogue is parsed once, on the first call, and kept for the program's life. Any
// language but English gets the Russian map.
const std::map<std::string, std::string>& Catalogue(Language language) {
    static const std::map<std::string, std::string> english = ParsePo(kEnglishCatalogue);
    static const std::map<std::string, std::string> russian = ParsePo(kRussianCatalogue);
    return language == Language::English ? english : russian;
}

// Counts consecutive ASCII letters and stops at the third. "GPS" is true, while "OK" and "A1B" are
// false.
bool HasLatinWord(std::string_view text) {
    int run = 0;
    for (const char c : text) {
        run = ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

// Reads a PO string: "..." with C escapes; false when it is not one.
bool ReadQuoted(std::string_view line, std::string& out) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            // A backslash right before the closing quote would escape that quote, so the string is
            // rejected: in "ab\", i + 2 reaches the size.
            if (i + 2 >= line.size()) return false;
            const char e = line[++i];
            c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        } else if (c == '"') {
            return false;
        }
        out += c;
    }
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return is stripped at the end as well, so catalogues with CRLF line ends parse
    // the same way.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool HasCyrillic(std::string_view text) {
    // UTF-8 lead bytes 0xD0 and 0xD1 start the basic Cyrillic letters.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xD0 || byte == 0xD1) return true;
    }
    return false;
}

void SetTextLanguage(Language language) {
    g_language = language;
}

Language TextLanguage() {
    return g_language;
}

// Searches only the given language's catalogue and gives an empty string when the source is
// absent.
std::string CatalogueText(Language language, std::string_view source) {
    const auto& catalogue = Catalogue(language);
    const auto found = catalogue.find(std::string(source));
    return found == catalogue.end() ? std::string() : found->second;
}

std::string Tr(std::string_view source) {
    // The language is read once, so the lookup and the foreign-text check below agree even if
    // another thread changes it.
    const Language language = g_language;
    const auto& catalogue = Catalogue(language);
    if (const auto found = catalogue.find(std::string(source)); found != catalogue.end()) {
        return found->second;
    }
    // A text counts as foreign to the language in use. Under English that means any Cyrillic.
    // Under Russian it means a Latin word of three or more letters with no Cyrillic at all, so
    // "Вход GPS" is not recorded.
    const bool foreign = language == Language::English
                             ? HasCyrillic(source)
                             : HasLatinWord(source) && !HasCyrillic(source);
    if (foreign) {
        std::lock_guard lock(MissingMutex());
        Missing().insert(std::string(source));
    }
    return std::string(source);
}

std::string Tr(std::string_view source, std::initializer_list<std::string_view> args) {
    return Fill(Tr(source), args);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // n is the digit after '%' minus '1', so "%1" picks the first argument. '0', '%' and other
        // characters turn negative and wrap to a huge size_t, so they are copied as they stand,
        // and so is a number past the arguments. For example, "Вход %1" with {"3"} gives "Вход 3".
        const std::size_t n = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
        if (text[i] == '%' && n < args.size()) {
            filled += *(args.begin() + n);
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::vector<std::string> MissingTranslations() {
    std::lock_guard lock(MissingMutex());
    // The copy is taken under the lock and comes out in the set's sorted order.
    return {Missing().begin(), Missing().end()};
}

void ClearMissingTranslations() {
    std::lock_guard lock(MissingMutex());
    Missing().clear();
}

std::vector<std::string> BuiltInCatalogueProblems() {
    std::vector<std::string> problems;
    for (const auto& [name, text] :
         {std::pair{"en.po", kEnglishCatalogue}, {"ru.po", kRussianCatalogue}}) {
        std::vector<std::string> lines;
        ParsePo(text, &lines);
        for (const std::string& line : lines) problems.push_back(std::string(name) + " " + line);
    }
    return problems;
}

std::map<std::string, std::string> ParsePo(std::string_view po,
                                           std::vector<std::string>* problems) {
    std::map<std::string, std::string> messages;
    std::string id;
    std::string str;
    std::string* current = nullptr;
    bool haveId = false;
    const auto finish = [&] {
        // An empty msgid (the PO header) or an empty msgstr (not translated) adds nothing. A
        // repeated msgid keeps the later text.
        if (haveId && !id.empty() && !str.empty()) messages[id] = str;
        id.clear();
        str.clear();
        haveId = false;
        current = nullptr;
    };
    std::size_t number = 0;
    while (!po.empty()) {
        const std::size_t end = po.find('\n');
        const std::string_view line = Trimmed(po.substr(0, end));
        // A last line without a newline takes the rest of the text, which ends the loop.
        po.remove_prefix(end == std::string_view::npos ? po.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest;
        if (line.starts_with("msgid ")) {
            finish();
            haveId = true;
            current = &id;
            rest = Trimmed(line.substr(6));
        } else if (line.starts_with("msgstr ")) {
            // A msgstr with no msgid before it has nowhere to go and is reported as a problem.
            current = haveId ? &str : nullptr;
            rest = Trimmed(line.substr(7));
        } else if (line.front() == '"') {
            rest = line;
        }
        // Any other line has an empty rest and fails. Clearing current makes the continuation
        // lines after a failure fail too, until the next msgid.
        if (current == nullptr || !ReadQuoted(rest, *current)) {
            if (problems != nullptr) problems->push_back("line " + std::to_string(number));
            current = nullptr;
        }
    }
    // Flushes the last entry, which no following msgid finishes.
    finish();
    return messages;
}

}  // namespace kvx
