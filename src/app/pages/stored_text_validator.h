// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets into a box only the characters that the images store as they are shown. An input mask's
// digit positions also take "²", "½", Arabic-Indic or full-width digits, and its letter positions
// any letter of any script; Windows-1251 holds none of those as themselves, so the box would show
// one text and the codecs store another (a digit as 0, a letter as "?").
#include <QValidator>

namespace kvx {

class StoredTextValidator : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

}  // namespace kvx
