// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/page_fields.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/field_table.h"

namespace kvx {

// Walks the fields of every image in kImageIds order and returns the first one whose page type and
// control match. The kind is compared only when one is given, so an earlier image wins any
// duplicate.
const Field& PageField(int pageType, std::string_view control, std::optional<FieldKind> kind) {
    for (const ImageId id : kImageIds) {
        for (const Field& f : FieldsOf(id)) {
            if (f.pageType == pageType && f.control == control && (!kind || f.kind == *kind)) {
                return f;
            }
        }
    }
    // A reference cannot be returned for nothing, so the missing control and page are printed
    // before the abort to name the field that was asked for.
    std::fprintf(stderr, "kvx: no field %s on page %d\n", std::string(control).c_str(), pageType);
    std::abort();
}

}  // namespace kvx
