// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The masked edit box of the pages and the key grid. It takes only characters the images store
// as shown (StoredTextValidator). A click into the blank part of the box, or End, puts the cursor
// after the last typed character: Qt would put it past the mask's last position, where every
// typed character is silently dropped.
#include <QLineEdit>

namespace kvx {

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit MaskedLineEdit(const QString& mask, QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The position after the last character typed (0 when nothing is typed).
    int TypedEnd();
    void KeepCursorAtTyped();
};

}  // namespace kvx
