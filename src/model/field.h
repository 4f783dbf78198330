// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One field of an image: where its bits are, what kind of control edits it, and how the page
// names it. Every image declares its fields once (field_table.h); pages, defaults and the
// command-line dump read and write through these helpers, never through hand-made masks.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/images.h"
#include "model/limits.h"

namespace kvx {

enum class ImageId : std::uint8_t { Main, Phone, Touch, Text };
// "main", "phone", "touch", "text".
std::string_view ImageName(ImageId image);
// Every image, in the order the field tables and the page lookups walk them.
inline constexpr std::array<ImageId, 4> kImageIds{ImageId::Main, ImageId::Phone, ImageId::Touch,
                                                  ImageId::Text};

// The item texts of a drop-down list (UTF-8), index = stored value.
using ItemList = std::span<const std::string_view>;

enum class FieldKind : std::uint8_t {
    Flag,          // check box: 1 = checked
    List,          // drop-down list: the item index; `items` holds the texts
    Radio,         // radio-button group: the index of the checked button; `items` holds captions
    Number,        // up-down or track bar value; shown as stored * scale followed by `unit`
    CallDuration,  // connection call duration: a list whose codes are not its indexes (`codes`)
    PulseLength,   // relay/output switching: 0 = by level, 1..255 = pulse of that many seconds
    GpsBox,        // three-state GPS box: bit 0 the current coordinate, `high` the stored track
    TestTime,      // test point time: the minute (0..59 valid), `high` the hour (0..23 valid)
    HighBits,      // the second place of the field before it in the table (its `high`)
    DtmfPassword,  // 2 bytes, 4 BCD digits
    SmsPassword,   // 8 characters, 0x00 after a shorter text
    Pin,           // 4 bytes, 8 BCD digits
    SmsCentre,     // 9 bytes, 18 BCD digits, 0xA = leading "+"
    PhoneNumber,   // 9 bytes, same codec as the SMS centre
    KeyCode,       // 8 bytes, 16 hexadecimal digits
    UserName,      // 8-byte text field
    TextField,     // 8-byte text field
    Reserved,      // no page edits it; the defaults clear it
    Spare,         // no field owns these bits; they keep what the image holds
    Unused,        // bytes no page uses; kept as loaded
};

// The PIN and the passwords: their values are never shown, not even in a message refusing one.
constexpr bool IsSecretKind(FieldKind kind) {
    return kind == FieldKind::Pin || kind == FieldKind::DtmfPassword ||
           kind == FieldKind::SmsPassword;
}

// The second place of a field whose bits lie in two: its bits sit above the first place's in
// the field's value. Width 0: the field lies in one place.
struct HighPart {
    std::uint16_t offset = 0;
    std::uint8_t bit = 0;
    std::uint8_t width = 0;
};

// A list whose stored code is not its item's index: the conversion both ways (-1: no item).
struct ItemCodes {
    int (*code)(int item);
    int (*item)(int code);
};

struct Field {
    ImageId image = ImageId::Main;
    std::uint16_t offset = 0;  // first byte in the image
    std::uint8_t bit = 0;      // lowest bit (0 = least significant)
    std::uint16_t width = 1;   // bits; more than 8 only for runs of whole bytes (bit 0)
    FieldKind kind = FieldKind::Spare;
    std::string_view control;   // control name in the window layout, e.g. "CheckBoxACK"
    std::string_view caption;   // UTF-8 caption or label the page shows beside the control
    std::string_view group;     // UTF-8 group caption, trimmed, where the caption alone says little
    std::int8_t pageType = -1;  // page that edits it; -1 for none
    ItemList items{};           // List and Radio only
    std::string_view unit;      // Number only, UTF-8
    std::uint8_t scale = 1;     // Number only: shown value = stored value * scale
    std::int16_t defaultValue = -1;  // bit fields written by the defaults; -1 = none or a text
    // The stable key's parts, joined by dots where not empty: the record ("connection.3",
    // "general"), the name, and the member of a row of like fields.
    std::array<std::string_view, 3> key{};
    // Number and pulse length: the values the page's up-down takes (in shown units); none where
    // the range depends on another field.
    const UpDownLimits* limits = nullptr;
    HighPart high{};                   // GpsBox and TestTime
    const ItemCodes* codes = nullptr;  // CallDuration

    constexpr int ByteCount() const { return width > 8 ? width / 8 : 1; }
    constexpr unsigned Mask() const { return width >= 8 ? 0xFFu : ((1u << width) - 1u) << bit; }
    constexpr unsigned AllOnes() const { return width >= 8 ? 0xFFu : (1u << width) - 1u; }
    constexpr bool IsBits() const { return width <= 8; }
    // The second place as an entry of its own, as the field table lists it.
    constexpr Field High() const {
        Field f = *this;
        f.offset = high.offset;
        f.bit = high.bit;
        f.width = high.width;
        f.kind = FieldKind::HighBits;
        f.defaultValue = static_cast<std::int16_t>(defaultValue < 0 ? -1 : defaultValue >> width);
        f.key = {};
        f.pageType = -1;
        f.high = {};
        return f;
    }
};

// "connection.3.number": lower-case words joined by dots, records counted from 1. Empty for bits
// no page edits.
std::string FieldKey(const Field& field);

// The caption as the page shows it, after its group where it has one ("Дозвон: Количество").
std::string FieldLabel(const Field& field);

// The bytes of the image a field belongs to.
std::span<std::uint8_t> ImageBytes(Images& images, ImageId id);
std::span<const std::uint8_t> ImageBytes(const Images& images, ImageId id);

// Bit fields (width <= 8) within one byte: the value, shifted down.
unsigned GetBits(std::span<const std::uint8_t> image, const Field& field);
// Writes only the field's own bits; the value is cut to the field's width.
void SetBits(std::span<std::uint8_t> image, const Field& field, unsigned value);

// A bit field in one place or two: the second place's bits above the first's.
unsigned GetFieldBits(std::span<const std::uint8_t> image, const Field& field);
void SetFieldBits(std::span<std::uint8_t> image, const Field& field, unsigned value);

unsigned GetField(const Images& images, const Field& field);
void SetField(Images& images, const Field& field, unsigned value);

// A drop-down list field: the item index, or -1 when the stored value has no item.
int GetListIndex(std::span<const std::uint8_t> image, const Field& field);
// Stores the index; -1 (no selection) or an index past the list stores all ones.
void SetListIndex(std::span<std::uint8_t> image, const Field& field, int index);

}  // namespace kvx
