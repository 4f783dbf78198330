// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A masked edit box for a password: typed characters show as '#', and a small toggle beside it
// shows the text in the clear while it is checked.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kvx {

class SecretEdit : public QWidget {
    Q_OBJECT
  public:
    // editName: object name of the edit box; the toggle is named editName + "Show".
    SecretEdit(const QString& editName, const QString& mask, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* revealButton() const { return reveal_; }
    // Full mask width, a space in every empty position, whether revealed or not. While the box
    // shows what setText() left in it, exactly the text setText() gave: the mask governs only
    // what is typed.
    QString text() const;
    void setText(const QString& text);
    bool revealed() const;
    // Hides the text again; a page does this whenever it is shown anew.
    void conceal();

  private:
    QLineEdit* edit_ = nullptr;
    QToolButton* reveal_ = nullptr;
    QString given_;       // what setText() gave, which the mask may not show
    QString givenShown_;  // what the box showed of it
};

}  // namespace kvx
