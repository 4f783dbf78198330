// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Справка" (F1): the user's part of the README, built into the program, in a window of its own.
#include <QDialog>
#include <QString>

namespace kvx {

// The user's part of a README: from its first section to the line that starts the developers'
// part; empty when either is missing.
QString UserGuide(const QString& readme);
// The line in the README where the developers' part starts.
inline constexpr char kDevelopersMarker[] = "<!-- developers -->";

class HelpDialog : public QDialog {
    Q_OBJECT
  public:
    explicit HelpDialog(QWidget* parent = nullptr);
    // The text shown, as Markdown.
    const QString& text() const { return text_; }

  private:
    QString text_;
};

}  // namespace kvx
