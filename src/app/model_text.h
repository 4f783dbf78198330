// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam where a text of the model or the panel (a field's caption, an item, a page's name, a
// job's message) becomes a text the window shows: in the language chosen at start. Values the
// user typed, IMEIs and port names pass through unchanged, as the catalogue has no entry for them.
#include <QString>
#include <string>
#include <string_view>

#include "model/text_catalogue.h"

namespace kvx {

inline QString ModelText(std::string_view text) {
    return QString::fromStdString(Tr(text));
}

}  // namespace kvx
