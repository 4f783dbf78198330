// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/port_texts.h"

#include "model/text_catalogue.h"

namespace kvx {

namespace {

// The number of the place starting at pattern[at] ("%1" gives 0), or -1 when none starts there.
int PlaceAt(std::string_view pattern, std::size_t at) {
    if (pattern[at] != '%' || at + 1 >= pattern.size()) return -1;
    const char digit = pattern[at + 1];
    return digit >= '1' && digit <= '9' ? digit - '1' : -1;
}

std::string ShownCallMessage(const std::vector<std::string>& v) {
    // The call's words and the system's text are translated; the number stays.
    if (v.size() == 4) {
        return Tr(kPortCallMessageWithGroup, {Tr(v[0]), v[1], Tr(v[2]), v[3]});
    }
    return Tr(kPortCallMessage, {Tr(v[0]), v[1], Tr(v[2])});
}

}  // namespace

std::optional<std::vector<std::string>> Unfill(std::string_view text, std::string_view pattern) {
    std::vector<std::string> values;
    std::size_t t = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        const int place = PlaceAt(pattern, p);
        if (place < 0) {
            if (t >= text.size() || text[t] != pattern[p]) return std::nullopt;
            ++t;
            ++p;
            continue;
        }
        p += 2;
        // The literal up to the next place (or the end) decides where this value ends: the
        // first match, or the very end for the last piece.
        std::size_t next = p;
        while (next < pattern.size() && PlaceAt(pattern, next) < 0) ++next;
        const std::string_view literal = pattern.substr(p, next - p);
        std::size_t end;
        if (next == pattern.size()) {
            if (!text.substr(t).ends_with(literal)) return std::nullopt;
            end = text.size() - literal.size();
        } else if (literal.empty()) {
            return std::nullopt;  // two places side by side cannot be told apart
        } else {
            end = text.find(literal, t);
        }
        if (end == std::string_view::npos || end < t) return std::nullopt;
        const std::string value(text.substr(t, end - t));
        if (values.size() <= static_cast<std::size_t>(place)) values.resize(place + 1);
        std::string& slot = values[static_cast<std::size_t>(place)];
        if (!slot.empty() && slot != value) return std::nullopt;
        slot = value;
        t = end;
    }
    if (t != text.size()) return std::nullopt;
    return values;
}

std::string ShownPortText(std::string_view written) {
    // A call's message followed by the reason the closed port gives: "... (the device is gone)".
    const std::size_t open = written.rfind(" (");
    if (written.ends_with(")") && open != std::string_view::npos &&
        !written.substr(open + 2).starts_with("error code: ")) {
        return ShownPortText(written.substr(0, open)) + " (" +
               ShownPortText(written.substr(open + 2, written.size() - open - 3)) + ")";
    }
    if (const auto v = Unfill(written, kPortCallMessageWithGroup)) return ShownCallMessage(*v);
    if (const auto v = Unfill(written, kPortCallMessage)) return ShownCallMessage(*v);
    if (const auto v = Unfill(written, kNoPermissionReason))
        return Tr(kNoPermissionReason, {(*v)[0]});
    return Tr(written);
}

}  // namespace kvx
