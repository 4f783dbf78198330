// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "О программе": the program's name and version with the controller firmware it supports.
#include <QDialog>

namespace kvx {

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace kvx
