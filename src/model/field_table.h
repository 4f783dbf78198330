// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory map: every field of every image, declared once. Pages, defaults, the dump and the
// diff of the command-line tool all read these tables. Bits that no page edits are listed too
// (Spare, Reserved, Unused), so each table covers its image exactly once.
#include <span>
#include <vector>

#include "model/field.h"

namespace kvx {

// In image order (records in order, fields of a record by byte then bit).
std::span<const Field> MainFields();
std::span<const Field> PhoneFields();
std::span<const Field> TouchFields();
std::span<const Field> TextFields();
std::span<const Field> FieldsOf(ImageId image);

// The fields a page edits, from every image it touches, in image order (main, phone, touch,
// text). Empty for the picture pages and unknown page types.
std::vector<Field> FieldsOfPage(int pageType);

}  // namespace kvx
