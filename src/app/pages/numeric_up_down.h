// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit box with up-down arrows whose value follows the typed text: every change of the text
// sets the value to the number the text starts with, limited to the range; a text outside the
// range is replaced by the nearest end of it. Arrows move the value by the step.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kvx {

struct UpDownLimits;

class NumericUpDown : public QWidget {
    Q_OBJECT
  public:
    // editName and upDownName are the object names of the edit box and of the arrow pair.
    NumericUpDown(const QString& editName, const QString& upDownName, QWidget* parent = nullptr);

    int value() const { return value_; }
    // Limits the value to the range and shows it in the edit box.
    void setValue(int value);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Applies the new range to the current value and shows the result.
    void setRange(int minimum, int maximum);
    void setStep(int step) { step_ = step; }
    // Range, step and typed length in one go.
    void setLimits(const UpDownLimits& limits);
    // How many characters the user may type.
    void setMaxLength(int length);
    void stepBy(int steps);

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    // The number a text starts with: blanks skipped, an optional sign, then digits up to the
    // first other character; no digits give 0. Huge numbers saturate instead of overflowing.
    static int LeadingNumber(const QString& text);

  signals:
    void valueChanged(int value);

  private:
    void OnTextChanged(const QString& text);
    void Show();
    void Assign(int value);

    QLineEdit* edit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 99;
    int step_ = 1;
};

}  // namespace kvx
