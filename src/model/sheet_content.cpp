// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sheet_content.h"

#include <cstddef>
#include <string_view>

#include "model/cp1251.h"
#include "model/defaults.h"
#include "model/describe.h"
#include "model/page_type.h"
#include "model/russian_text.h"

namespace kvx {

namespace {

constexpr std::string_view kTitle = "Конфигурация GSM/GPS контроллера KVX3180";
constexpr std::string_view kKeyPrefix = "key.";
// The three-state GPS box of a connection: grey sends the current coordinate, black the
// stored track with it.
constexpr std::string_view kGpsBoxKeyEnd = ".dial.gps";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// show's value as a reader of paper wants it: words for the check boxes, texts without the
// quotes that show needs to make blanks visible, a dash for nothing.
std::string SheetValue(const FieldLine& line, bool showSecrets) {
    std::string value = line.value;
    if (line.secret && showSecrets) {
        const std::size_t end = line.hidden.find_last_not_of(' ');
        value = end == std::string::npos
                    ? std::string()
                    : PrintableCp1251(std::string_view(line.hidden).substr(0, end + 1));
    } else if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    const bool gpsBox = EndsWith(line.key, kGpsBoxKeyEnd);
    if (value == kCheckedMark) return TrRussian(gpsBox ? "предысторию и текущую координату" : "да");
    if (value == kUncheckedMark) return TrRussian("нет");
    if (value == kGreyMark) return TrRussian("текущую координату");
    if (value.empty()) return "—";
    return value;
}

bool IsKeyLine(const FieldLine& line) {
    return std::string_view(line.key).starts_with(kKeyPrefix);
}

// Lines of one group box stay together where the page lists them apart (the dial and SMS
// boxes of a connection); a line outside any box starts a new untitled group unless the
// group before it is untitled too.
std::vector<SheetGroup> Grouped(const std::vector<const FieldLine*>& lines, bool showSecrets) {
    std::vector<SheetGroup> groups;
    for (const FieldLine* line : lines) {
        SheetGroup* target = nullptr;
        if (!line->group.empty()) {
            for (SheetGroup& g : groups) {
                if (g.caption == line->group) target = &g;
            }
        } else if (!groups.empty() && groups.back().caption.empty()) {
            target = &groups.back();
        }
        if (target == nullptr) {
            groups.push_back({line->group, {}});
            target = &groups.back();
        }
        target->rows.push_back({line->caption, SheetValue(*line, showSecrets)});
    }
    return groups;
}

bool SameLines(const std::vector<const FieldLine*>& a, const std::vector<const FieldLine*>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i]->value != b[i]->value || a[i]->hidden != b[i]->hidden) return false;
    }
    return true;
}

std::vector<const FieldLine*> Lines(const PageDescription& page, bool keys) {
    std::vector<const FieldLine*> lines;
    for (const FieldLine& line : page.fields) {
        if (IsKeyLine(line) == keys) lines.push_back(&line);
    }
    return lines;
}

// The arming page's key grid: a row a key in use, then one line for the rest.
void AddKeys(SheetSection& section, const PageDescription& page, const PageDescription& standard,
             bool showSecrets) {
    const std::vector<const FieldLine*> keys = Lines(page, true);
    const std::vector<const FieldLine*> standardKeys = Lines(standard, true);
    std::vector<int> unused;
    // Two lines a key, the code and the name, as the grid's two columns.
    for (std::size_t k = 0; k + 1 < keys.size(); k += 2) {
        if (section.table.headings.empty()) {
            section.table.headings = {"", keys[k]->caption, keys[k + 1]->caption};
        }
        const bool atStandard =
            k + 1 < standardKeys.size() &&
            SameLines({keys[k], keys[k + 1]}, {standardKeys[k], standardKeys[k + 1]});
        if (atStandard) {
            unused.push_back(static_cast<int>(k / 2) + 1);
            continue;
        }
        section.table.rows.push_back({keys[k]->group, SheetValue(*keys[k], showSecrets),
                                      SheetValue(*keys[k + 1], showSecrets)});
    }
    if (section.table.rows.empty()) section.table.headings.clear();
    if (!unused.empty()) {
        section.summary = TrRussian("Ключи: %1 — не заданы", {NumberRanges(unused)});
    }
}

// The kinds of page whose unused records are summed up, with the line for them.
const char* UnusedLine(PageKind kind) {
    switch (kind) {
        case PageKind::Connection:
            return "Соединения: %1 — не используются (стандартные настройки)";
        case PageKind::Input:
            return "Входы: %1 — не используются (стандартные настройки)";
        default:
            return nullptr;
    }
}

}  // namespace

std::string NumberRanges(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (j - i >= 2) {
            text += "–" + std::to_string(numbers[j]);
        } else if (j == i + 1) {
            text += ", " + std::to_string(numbers[j]);
        }
        i = j + 1;
    }
    return text;
}

SheetContent BuildSheet(const Images& images, const SheetInfo& info) {
    SheetContent sheet;
    sheet.title = TrRussian(kTitle);
    sheet.fileName = info.fileName;
    sheet.header.push_back({TrRussian("Файл"), info.fileName});
    if (!info.imei.empty()) sheet.header.push_back({"IMEI", info.imei});
    if (!info.firmware.empty()) {
        sheet.header.push_back({TrRussian("Версия прошивки"), info.firmware});
    }
    sheet.header.push_back({TrRussian("Дата"), info.date});
    sheet.header.push_back({TrRussian("Объект"), info.site});
    sheet.header.push_back({TrRussian("Установщик"), info.installer});
    if (info.showSecrets) {
        sheet.secretsNote =
            TrRussian("Лист содержит пароли и PIN код: храните его как сами пароли.");
    }

    const std::vector<PageDescription> pages = DescribePages(images);
    const std::vector<PageDescription> standard = DescribePages(StandardImages());
    std::vector<int> unused;  // records of the run of pages of one kind now being walked
    for (std::size_t t = 0; t < pages.size(); ++t) {
        const PageDescription& page = pages[t];
        const PageKind kind = PageKindOf(page.pageType);
        const char* unusedLine = UnusedLine(kind);
        if (unusedLine != nullptr && SameLines(Lines(page, false), Lines(standard[t], false))) {
            unused.push_back(PageRecord(page.pageType) + 1);
        } else if (!page.fields.empty()) {
            SheetSection section;
            section.title = page.caption;
            section.groups = Grouped(Lines(page, false), info.showSecrets);
            AddKeys(section, page, standard[t], info.showSecrets);
            sheet.sections.push_back(std::move(section));
        }
        const bool runEnds = t + 1 == pages.size() || PageKindOf(pages[t + 1].pageType) != kind;
        if (runEnds && !unused.empty()) {
            SheetSection summary;
            summary.summary = TrRussian(unusedLine, {NumberRanges(unused)});
            sheet.sections.push_back(std::move(summary));
            unused.clear();
        }
    }
    return sheet;
}

}  // namespace kvx
