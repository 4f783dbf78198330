// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Выбор COM порта": the user picks the serial port of the controller, or types its path. "OK"
// moves the window's port object to the chosen name and opens it; the dialog stays open while
// the port is not open or reported an error, so the user can try another one or cancel.
#include <QDialog>
#include <string>
#include <vector>

#include "link/port_choices.h"

class QComboBox;
class QPushButton;

namespace kvx {

class ComPort;

class PortDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 197;
    static constexpr int kClientHeight = 130;
    static constexpr int kListWidth = 145;

    // ports: the serial ports present, in the order to show. The port's current name is always
    // listed (in its place in that order) and selected. The dialog grows wider when a name
    // needs it.
    PortDialog(ComPort& port, std::vector<PortChoice> ports, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return comComboBox1_; }
    QPushButton* okButton() const { return button1_; }
    QPushButton* cancelButton() const { return button2_; }

  private:
    void Confirm();

    ComPort& port_;
    QComboBox* comComboBox1_ = nullptr;
    QPushButton* button1_ = nullptr;  // "OK"
    QPushButton* button2_ = nullptr;  // "Отмена"
};

}  // namespace kvx
