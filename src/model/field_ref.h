// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field as the code names it: a constant whose type carries the field's kind, so that reading
// a flag as a list, or a text as a number, does not compile. A page that repeats (connections,
// inputs, relays and outputs, the keys) declares its first record and where the others lie.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/field.h"

namespace kvx {

// Where the records of a field lie: the image, the page of the first record, the bytes and page
// types from one record to the next, and the first part of each record's key.
struct RecordPlace {
    ImageId image = ImageId::Main;
    std::int8_t firstPage = -1;
    std::uint16_t stride = 0;  // bytes from one record to the next
    std::int8_t pageStep = 0;  // 1: one page a record; 0: every record on the first page
    std::span<const std::string_view> keys{};  // "connection.1" ...; its size is the record count

    constexpr int Records() const { return static_cast<int>(keys.size()); }
};

template <FieldKind K>
struct FieldRef {
    Field field{};  // the first record's
    RecordPlace place{};
    // Where records differ in more than their place.
    std::span<const std::string_view> recordCaptions{};
    std::span<const std::string_view> recordGroups{};
    bool defaultIsRecord = false;  // the default value is the record's index

    // Record `r` (from 0), itself a single record.
    constexpr FieldRef Record(int r) const {
        FieldRef out = *this;
        const auto i = static_cast<std::size_t>(r);
        out.field.offset = static_cast<std::uint16_t>(field.offset + place.stride * r);
        out.field.pageType = static_cast<std::int8_t>(field.pageType + place.pageStep * r);
        if (field.high.width != 0) {
            out.field.high.offset =
                static_cast<std::uint16_t>(field.high.offset + place.stride * r);
        }
        out.field.key[0] = place.keys[i];
        if (!recordCaptions.empty()) out.field.caption = recordCaptions[i];
        if (!recordGroups.empty()) out.field.group = recordGroups[i];
        if (defaultIsRecord) out.field.defaultValue = static_cast<std::int16_t>(r);
        out.place.keys = place.keys.subspan(i, 1);
        out.place.stride = 0;
        out.place.pageStep = 0;
        out.recordCaptions = {};
        out.recordGroups = {};
        out.defaultIsRecord = false;
        return out;
    }
    // The record a page of this field's kind edits.
    constexpr FieldRef OnPage(int pageType) const {
        return Record(place.pageStep == 0 ? 0 : (pageType - place.firstPage) / place.pageStep);
    }
};

// Kinds whose value is a number as stored (the page applies its own limits and conversion).
constexpr bool IsValueKind(FieldKind k) {
    switch (k) {
        case FieldKind::Number:
        case FieldKind::Radio:
        case FieldKind::CallDuration:
        case FieldKind::PulseLength:
        case FieldKind::GpsBox:
        case FieldKind::TestTime:
            return true;
        default:
            return false;
    }
}

// Kinds that are whole bytes handed to a codec.
constexpr bool IsBytesKind(FieldKind k) {
    switch (k) {
        case FieldKind::DtmfPassword:
        case FieldKind::SmsPassword:
        case FieldKind::Pin:
        case FieldKind::SmsCentre:
        case FieldKind::PhoneNumber:
        case FieldKind::KeyCode:
        case FieldKind::UserName:
        case FieldKind::TextField:
            return true;
        default:
            return false;
    }
}

inline bool GetFlag(const Images& images, const FieldRef<FieldKind::Flag>& f) {
    return GetField(images, f.field) != 0;
}
inline void SetFlag(Images& images, const FieldRef<FieldKind::Flag>& f, bool on) {
    SetField(images, f.field, on ? 1 : 0);
}

inline int GetList(const Images& images, const FieldRef<FieldKind::List>& f) {
    return GetListIndex(ImageBytes(images, f.field.image), f.field);
}
inline void SetList(Images& images, const FieldRef<FieldKind::List>& f, int index) {
    SetListIndex(ImageBytes(images, f.field.image), f.field, index);
}

template <FieldKind K>
requires(IsValueKind(K)) int GetValue(const Images& images, const FieldRef<K>& f) {
    return static_cast<int>(GetField(images, f.field));
}
template <FieldKind K>
requires(IsValueKind(K)) void SetValue(Images& images, const FieldRef<K>& f, int value) {
    SetField(images, f.field, static_cast<unsigned>(value));
}

// The bytes of a byte field in the image it belongs to, writable when the image is.
template <FieldKind K, typename Image>
requires(IsBytesKind(K)) auto FieldBytes(Image& image, const FieldRef<K>& f) {
    return std::span(image).subspan(f.field.offset, static_cast<std::size_t>(f.field.ByteCount()));
}

}  // namespace kvx
