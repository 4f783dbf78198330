// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_value.h"

#include <algorithm>
#include <map>

#include "model/codecs.h"
#include "model/cp1251.h"
#include "model/field_catalogue.h"
#include "model/field_table.h"
#include "model/page_bindings.h"
#include "model/page_type.h"
#include "model/russian_text.h"
#include "model/typed_text.h"

namespace kvx {
namespace {

using K = FieldKind;
// Why a value cannot be stored; nothing when it was.
using Reason = std::optional<std::string>;

template <K Kind>
FieldRef<Kind> Ref(const Field& f) {
    return FieldRef<Kind>{f};
}

// A text as a message quotes it: control characters and bytes that start no UTF-8 character as
// \xNN, so a value from a file cannot drive the terminal that shows the message.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        if (n == 0 || IsControlByte(byte)) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            ++i;
        } else {
            out += text.substr(i, n);
            i += n;
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "\"" + Printable(text) + "\"";
}

// A whole decimal number with an optional minus sign; nothing for anything else (or more than
// nine digits, which no field takes).
std::optional<int> WholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A check box: 1 checked, 0 not; a three-state box also 2 for grey.
std::optional<int> BoxState(std::string_view text, bool threeState) {
    const std::string_view t = TrimBlanks(text);
    if (t == "[x]" || t == "[X]" || t == "1") return 1;
    if (t == "[ ]" || t == "[]" || t == "0") return 0;
    if (threeState && t == "[~]") return 2;
    return std::nullopt;
}

// An item by its text, in Russian or in English (a table may be written in either), as typed or
// with the blanks around it ignored, else by its index. The Russian texts are tried first.
std::optional<int> ItemIndex(ItemList items, std::string_view text) {
    const std::string_view t = TrimBlanks(text);
    for (const bool english : {false, true}) {
        const auto itemText = [&](std::size_t i) {
            return english ? EnglishOf(items[i]) : std::string(items[i]);
        };
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (itemText(i) == text) return static_cast<int>(i);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string item = itemText(i);
            if (!item.empty() && TrimBlanks(item) == t) return static_cast<int>(i);
        }
    }
    const auto index = WholeNumber(t);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < items.size()) return index;
    return std::nullopt;
}

std::string NotAnItem(const Field& f) {
    const std::string last = std::to_string(f.items.size() - 1);
    if (f.items.size() > 8) {
        return "not one of the list's " + std::to_string(f.items.size()) +
               " items (kvx3180-cli fields lists them) nor an index 0.." + last;
    }
    return "not an item of the list (" + FieldAccepts(f) + ") nor an index 0.." + last;
}

// The text without the unit at its end (Russian or English) and the blanks before it.
std::string_view WithoutUnit(std::string_view text, std::string_view unit) {
    if (unit.empty()) return text;
    const std::string english = EnglishOf(unit);
    for (const std::string_view u : {unit, std::string_view(english)}) {
        if (!u.empty() && text.size() > u.size() && text.ends_with(u)) {
            return TrimBlanks(text.substr(0, text.size() - u.size()));
        }
    }
    return text;
}

// A number as its up-down shows it, optionally followed by the unit shown beside it.
Reason ParseShownNumber(const Field& f, std::string_view unit, const UpDownLimits& limits,
                        std::string_view text, int& value) {
    const std::string_view t = WithoutUnit(TrimBlanks(text), unit);
    const auto number = WholeNumber(t);
    if (!number) {
        return "not a whole number" + (unit.empty() ? std::string() : " of " + TrRussian(unit));
    }
    if (*number < limits.min || *number > limits.max) {
        return "out of the range " + std::to_string(limits.min) + ".." +
               std::to_string(limits.max) + (unit.empty() ? "" : " ") + TrRussian(unit);
    }
    if ((*number - limits.min) % limits.step != 0) {
        return "not a multiple of " + std::to_string(limits.step) + " (" + FieldAccepts(f) + ")";
    }
    value = *number;
    return std::nullopt;
}

Reason StoreNumber(Images& images, const Field& f, std::string_view text) {
    int shown = 0;
    if (Reason why = ParseShownNumber(f, f.unit, NumberLimits(f), text, shown)) return why;
    StoreValue(images, Ref<K::Number>(f), shown);
    return std::nullopt;
}

// "HH:MM" as the time box shows it, hours 00..23 and minutes 00..59.
Reason StoreTestTime(Images& images, const Field& f, std::string_view text) {
    const std::string_view t = TrimBlanks(text);
    const auto colon = t.find(':');
    const auto hour =
        colon == std::string_view::npos ? std::nullopt : WholeNumber(t.substr(0, colon));
    const auto minute =
        colon == std::string_view::npos ? std::nullopt : WholeNumber(t.substr(colon + 1));
    if (!hour || !minute || t.substr(0, colon).size() != 2 || t.size() - colon - 1 != 2) {
        return std::string("not a time HH:MM");
    }
    if (*hour < 0 || *hour > fields::kLastTestHour || *minute < 0 ||
        *minute > fields::kLastTestMinute) {
        return "out of the range " + FieldAccepts(f);
    }
    SetField(images, f, static_cast<unsigned>(*minute | *hour << f.width));
    return std::nullopt;
}

// The text after the pulse item at its start (Russian or English); nothing when it does not
// start with it.
std::optional<std::string_view> AfterPulseItem(const Field& f, std::string_view text) {
    const std::string english = EnglishOf(f.items[1]);
    for (const std::string_view pulse : {f.items[1], std::string_view(english)}) {
        if (!pulse.empty() && text.starts_with(pulse)) return text.substr(pulse.size());
    }
    return std::nullopt;
}

// "уровень", "импульс" with the length its box shows, or "импульс, N Сек." (or their English).
Reason StoreSwitching(Images& images, const Field& f, std::string_view text) {
    const auto ref = Ref<K::PulseLength>(f);
    OutputPage page;
    LoadValue(images, ref, page);
    const std::string_view t = TrimBlanks(text);
    if (const auto item = ItemIndex(f.items, t)) {
        page.pulse = *item == 1;
    } else if (const auto after = AfterPulseItem(f, t)) {
        std::string_view length = TrimBlanks(*after);
        if (length.starts_with(',')) length = length.substr(1);
        if (Reason why = ParseShownNumber(f, kSecondsUnit, *f.limits, length, page.pulseTime)) {
            return "the length is " + *why;
        }
        page.pulse = true;
    } else {
        return NotAnItem(f) + "; a pulse of N seconds is \"" + TrRussian(f.items[1]) + ", N " +
               TrRussian(kSecondsUnit) + "\"";
    }
    StoreValue(images, ref, page);
    return std::nullopt;
}

// ---- Texts --------------------------------------------------------------------------------

// A refused character in words: quoted, or for a secret only where it stands (counted in
// characters from 1), so that no character of a PIN or password reaches a message.
std::string RefusedCharacter(std::string_view utf8, std::size_t position, bool secret,
                             std::string_view what) {
    if (secret) return "not " + std::string(what) + " at position " + std::to_string(position);
    return Quoted(utf8) + " is not " + std::string(what);
}

// The first character for which ok(byte) is false. A text of Windows-1251 bytes has a character
// a byte; in UTF-8 a character of more than one byte is never ASCII, so never ok.
template <typename Ok>
Reason FirstRefused(std::string_view text, bool cp1251, Ok ok, std::string_view what,
                    bool secret = false) {
    std::size_t position = 1;
    for (std::size_t i = 0; i < text.size(); ++position) {
        const std::size_t n = cp1251 ? 1 : std::max<std::size_t>(Utf8SequenceLength(text, i), 1);
        const std::string_view one = text.substr(i, n);
        if (n > 1 || !ok(static_cast<unsigned char>(one[0]))) {
            return RefusedCharacter(cp1251 ? Cp1251ToUtf8(one) : std::string(one), position, secret,
                                    what);
        }
        i += n;
    }
    return std::nullopt;
}

Reason TooLong(std::string_view cp1251, int width, std::string_view what) {
    if (static_cast<int>(cp1251.size()) <= width) return std::nullopt;
    return "longer than " + std::to_string(width) + " " + std::string(what);
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The text in Windows-1251, or why it cannot be: a character it does not hold, or a control
// character no edit box takes.
Reason ToCp1251(std::string_view utf8, std::string& cp1251, bool secret) {
    std::size_t position = 1;
    for (std::size_t i = 0; i < utf8.size(); ++position) {
        // A broken sequence counts as one byte.
        const std::size_t n = std::max<std::size_t>(Utf8SequenceLength(utf8, i), 1);
        const std::string_view one = utf8.substr(i, n);
        if (!FirstUnstoredCharacter(one).empty()) {
            if (secret) {
                return "a character Windows-1251 cannot store at position " +
                       std::to_string(position);
            }
            return Quoted(one) + " cannot be stored (Windows-1251 has no such character)";
        }
        i += n;
    }
    cp1251 = Utf8ToCp1251(utf8);
    return FirstRefused(
        cp1251, true, [](unsigned char c) { return !IsControlByte(c); },
        "a character an edit box takes", secret);
}

// What a text field holds for what was typed (Windows-1251), or why the box would refuse it.
Reason TypedText(const Field& f, std::string_view utf8, std::string& text) {
    const bool secret = IsSecretKind(f.kind);
    switch (f.kind) {
        case K::DtmfPassword:
        case K::Pin:
            text = std::string(utf8);
            if (Reason why = FirstRefused(text, false, IsDigit, "a digit", secret)) return why;
            return TooLong(text, f.kind == K::Pin ? kPinWidth : kDtmfPasswordWidth, "digits");
        case K::SmsCentre:
        case K::PhoneNumber: {
            text = std::string(utf8);
            const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
            if (Reason why = FirstRefused(std::string_view(text).substr(sign ? 1 : 0), false,
                                          IsDigit, "a digit (a + or - only comes first)")) {
                return why;
            }
            return TooLong(text, kPhoneWidth, "characters");
        }
        case K::KeyCode: {
            text = std::string(TrimBlanks(utf8));
            if (Reason why = FirstRefused(text, false, IsHexDigit, "a hexadecimal digit"))
                return why;
            if (!text.empty() && static_cast<int>(text.size()) != kKeyCodeWidth) {
                return std::to_string(text.size()) + " digits, not " +
                       std::to_string(kKeyCodeWidth) + " (or none for no key)";
            }
            for (char& c : text) {
                if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
            }
            text = PadToWidth(text, kKeyCodeWidth);  // as the grid hands a free row over
            return std::nullopt;
        }
        case K::SmsPassword:
        case K::UserName: {
            if (Reason why = ToCp1251(utf8, text, secret)) return why;
            const bool name = f.kind == K::UserName;
            // The grid drops the blanks at a name's end; a password box takes none.
            if (name) text.erase(text.find_last_not_of(' ') + 1);
            const auto ok = [name](unsigned char c) {
                return IsMaskLetterOrDigit(c) || (name && c == ' ');
            };
            if (Reason why =
                    FirstRefused(text, true, ok,
                                 name ? "a letter, digit or blank" : "a letter or digit", secret)) {
                return why;
            }
            return TooLong(text, kTextFieldLength, "characters");
        }
        case K::TextField:
            if (Reason why = ToCp1251(utf8, text, false)) return why;
            return TooLong(text, kTextFieldLength, "characters");
        default:
            return "not a text field";
    }
}

int KeyRecord(const Field& f) {
    return (f.offset - fields::kKeyCode.field.offset) / fields::kKeys.stride;
}

// What the field shows now, in the form TypedText gives.
std::string ShownText(const Images& images, const Field& f) {
    switch (f.kind) {
        case K::DtmfPassword:
            return DecodeDtmfPassword(images.main);
        case K::Pin:
            return DecodePin(images.main);
        case K::SmsCentre:
            return DecodeSmsCentre(images.main);
        case K::SmsPassword:
            return DecodeSmsPassword(images.main);
        case K::PhoneNumber:
            return DecodePhoneNumber(images.phone, PageRecord(f.pageType));
        case K::KeyCode:
            return DecodeKeyCode(images.touch, KeyRecord(f));
        case K::UserName:
            return ReadUserName(images.touch, KeyRecord(f));
        default:
            return ReadTextField(images.text, f.offset);
    }
}

void WriteText(Images& images, const Field& f, std::string_view text) {
    switch (f.kind) {
        case K::DtmfPassword:
            return EncodeDtmfPassword(images.main, text);
        case K::Pin:
            return EncodePin(images.main, text);
        case K::SmsCentre:
            return EncodeSmsCentre(images.main, text);
        case K::SmsPassword:
            return EncodeSmsPassword(images.main, text);
        case K::PhoneNumber:
            return StoreValue(images, Ref<K::PhoneNumber>(f), std::string(text));
        case K::KeyCode:
            return EncodeKeyCode(images.touch, KeyRecord(f), text);
        case K::UserName:
            return WriteUserName(images.touch, KeyRecord(f), text);
        default:
            return StoreValue(images, Ref<K::TextField>(f), std::string(text));
    }
}

Reason StoreText(Images& images, const Field& f, std::string_view utf8) {
    std::string text;
    if (Reason why = TypedText(f, utf8, text)) return why;
    // A text the field already shows leaves its bytes alone, as the page does: encoding it
    // again would rewrite what lies after its end (the tail an older password left).
    if (text != ShownText(images, f)) WriteText(images, f, text);
    return std::nullopt;
}

Reason StoreValueText(Images& images, const Field& f, std::string_view text) {
    switch (f.kind) {
        case K::Flag: {
            const auto on = BoxState(text, false);
            if (!on) return std::string("a check box takes [x] or 1, [ ] or 0");
            SetField(images, f, static_cast<unsigned>(*on));
            return std::nullopt;
        }
        case K::GpsBox: {
            const auto state = BoxState(text, true);
            if (!state) return std::string("a three-state box takes [x], [~] or [ ]");
            static constexpr TriState kStates[] = {TriState::Unchecked, TriState::Checked,
                                                   TriState::Grey};
            StoreValue(images, Ref<K::GpsBox>(f), kStates[*state]);
            return std::nullopt;
        }
        case K::List:
        case K::Radio:
        case K::CallDuration: {
            const auto item = ItemIndex(f.items, text);
            if (!item) return NotAnItem(f);
            if (f.kind == K::List) {
                SetList(images, Ref<K::List>(f), *item);
            } else if (f.kind == K::Radio) {
                SetValue(images, Ref<K::Radio>(f), *item);
            } else {
                StoreValue(images, Ref<K::CallDuration>(f), *item);
            }
            return std::nullopt;
        }
        case K::Number:
            return StoreNumber(images, f, text);
        case K::TestTime:
            return StoreTestTime(images, f, text);
        case K::PulseLength:
            return StoreSwitching(images, f, text);
        case K::Reserved:
        case K::Spare:
        case K::Unused:
        case K::HighBits:
            return std::string("no page edits this field");
        default:
            return StoreText(images, f, text);
    }
}

const std::map<std::string, const Field*, std::less<>>& KeyIndex() {
    static const auto index = [] {
        std::map<std::string, const Field*, std::less<>> map;
        for (const ImageId id : kImageIds) {
            for (const Field& f : FieldsOf(id)) {
                if (f.pageType >= 0) map.emplace(FieldKey(f), &f);
            }
        }
        return map;
    }();
    return index;
}

}  // namespace

std::string ValueRefusal::Message() const {
    if (!secret) return key + " = " + Quoted(value) + ": " + reason;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++characters)
        i += std::max<std::size_t>(Utf8SequenceLength(value, i), 1);
    return key + " = (" + std::to_string(characters) +
           (characters == 1 ? " character" : " characters") + ", hidden): " + reason;
}

const Field* FindFieldByKey(std::string_view key) {
    const auto& index = KeyIndex();
    const auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

std::optional<ValueRefusal> ApplyFieldValue(Images& images, std::string_view key,
                                            std::string_view text) {
    const Field* field = FindFieldByKey(key);
    if (field == nullptr) {
        return ValueRefusal{std::string(key), std::string(text),
                            "no field has this key (kvx3180-cli fields lists them)"};
    }
    return ApplyFieldValue(images, *field, text);
}

std::optional<ValueRefusal> ApplyFieldValue(Images& images, const Field& field,
                                            std::string_view text) {
    // Worked on a copy, so a refusal found half-way leaves nothing behind.
    Images changed = images;
    if (Reason why = StoreValueText(changed, field, text)) {
        return ValueRefusal{FieldKey(field), std::string(text), std::move(*why),
                            IsSecretKind(field.kind)};
    }
    images = changed;
    return std::nullopt;
}

}  // namespace kvx
