// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field.h"

#include <cassert>
#include <utility>

namespace kvx {

// Switches over the four images and returns that image's array as a span; the empty span after the
// switch is reached only for a value outside the enum.
std::span<const std::uint8_t> ImageBytes(const Images& images, ImageId id) {
    switch (id) {
        case ImageId::Main:
            return images.main;
        case ImageId::Phone:
            return images.phone;
        case ImageId::Touch:
            return images.touch;
        case ImageId::Text:
            return images.text;
    }
    return {};
}

std::span<std::uint8_t> ImageBytes(Images& images, ImageId id) {
    // One switch for both overloads; the caller holds the images writable, so dropping the
    // const of the bytes the const overload found is sound.
    const std::span<const std::uint8_t> bytes = ImageBytes(std::as_const(images), id);
    return {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

// Joins the non-empty parts with dots: {"connection.3", "number", ""} gives "connection.3.number".
// A field whose parts are all empty, as with the bits the table adds with no page, gets an empty
// key.
std::string FieldKey(const Field& field) {
    std::string key;
    for (const std::string_view part : field.key) {
        if (part.empty()) continue;
        if (!key.empty()) key += '.';
        key += part;
    }
    return key;
}

// Without a group the label is the caption alone, with no ": " before it.
std::string FieldLabel(const Field& field) {
    std::string label(field.group);
    if (!label.empty()) label += ": ";
    label += field.caption;
    return label;
}

// Mask() is already shifted to the field's place, so the byte is masked and then shifted down. For
// bit 2, width 3: mask 0x1C, byte 0xB5 & 0x1C = 0x14, >> 2 = 5. For width 8 the mask is 0xFF
// unshifted, so such a field must start at bit 0.
unsigned GetBits(std::span<const std::uint8_t> image, const Field& field) {
    assert(field.IsBits() && field.offset < image.size());
    return (image[field.offset] & field.Mask()) >> field.bit;
}

// Bits outside the mask keep their value. The shifted value is masked, so high bits are dropped:
// bit 2, width 3, value 9 gives (9 << 2) & 0x1C = 0x04, and 1 is stored.
void SetBits(std::span<std::uint8_t> image, const Field& field, unsigned value) {
    assert(field.IsBits() && field.offset < image.size());
    const unsigned mask = field.Mask();
    const unsigned kept = image[field.offset] & ~mask;
    image[field.offset] = static_cast<std::uint8_t>(kept | ((value << field.bit) & mask));
}

// The second place's bits go above the first place's width. With a low width of 6, low 30 and high
// 7, the value is 7 << 6 | 30 = 478.
unsigned GetFieldBits(std::span<const std::uint8_t> image, const Field& field) {
    const unsigned low = GetBits(image, field);
    if (field.high.width == 0) return low;
    return low | GetBits(image, field.High()) << field.width;
}

// SetBits cuts the low place to its width, and the high place gets what is left after shifting
// down by that width, so the two places together hold the whole value.
void SetFieldBits(std::span<std::uint8_t> image, const Field& field, unsigned value) {
    SetBits(image, field, value);
    if (field.high.width != 0) SetBits(image, field.High(), value >> field.width);
}

unsigned GetField(const Images& images, const Field& field) {
    return GetFieldBits(ImageBytes(images, field.image), field);
}

void SetField(Images& images, const Field& field, unsigned value) {
    SetFieldBits(ImageBytes(images, field.image), field, value);
}

// Reads only the first place (GetBits, not GetFieldBits). Any stored value at or past the item
// count gives -1.
int GetListIndex(std::span<const std::uint8_t> image, const Field& field) {
    const unsigned value = GetBits(image, field);
    return value < field.items.size() ? static_cast<int>(value) : -1;
}

// With a 3-bit list of five items, index 7 or -1 both store AllOnes() = 7.
void SetListIndex(std::span<std::uint8_t> image, const Field& field, int index) {
    // A list without a selection writes all ones, as the window always has.
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < field.items.size();
    SetBits(image, field, valid ? static_cast<unsigned>(index) : field.AllOnes());
}

// Same switch order as ImageBytes; empty outside the enum.
std::string_view ImageName(ImageId image) {
    switch (image) {
        case ImageId::Main:
            return "main";
        case ImageId::Phone:
            return "phone";
        case ImageId::Touch:
            return "touch";
        case ImageId::Text:
            return "text";
    }
    return {};
}

}  // namespace kvx
