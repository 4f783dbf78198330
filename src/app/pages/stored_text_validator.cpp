// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/stored_text_validator.h"

#include "model/typed_text.h"

namespace kvx {

QValidator::State StoredTextValidator::validate(QString& input, int&) const {
    // The mask's blanks and literals are plain ASCII, so the whole text can be tried at once.
    return StoredAsShown(input.toStdString()) ? Acceptable : Invalid;
}

}  // namespace kvx
