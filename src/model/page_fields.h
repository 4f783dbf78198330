// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pages use to reach their fields: looked up in the field table by the control that
// edits them, so the pages carry no offsets or masks of their own.
#include <optional>
#include <string_view>

#include "model/field.h"

namespace kvx {

// The field of `pageType` edited by `control` (and of `kind`, where one control edits two
// fields). A missing field is a programming error: it aborts.
const Field& PageField(int pageType, std::string_view control,
                       std::optional<FieldKind> kind = std::nullopt);

inline bool GetFlag(const Images& images, const Field& f) {
    return GetField(images, f) != 0;
}
inline void SetFlag(Images& images, const Field& f, bool on) {
    SetField(images, f, on ? 1 : 0);
}

inline int GetList(const Images& images, const Field& f) {
    return GetListIndex(ImageBytes(images, f.image), f);
}
inline void SetList(Images& images, const Field& f, int index) {
    SetListIndex(ImageBytes(images, f.image), f, index);
}

}  // namespace kvx
