// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Проверка системы": what decides whether the window's port can work on this machine, each
// problem with its fix, as `kvx3180-cli doctor` prints it. Checked again on request, since the
// fixes are made outside the window.
#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace kvx {

class SystemCheckDialog : public QDialog {
    Q_OBJECT
  public:
    SystemCheckDialog(std::string port, QWidget* parent = nullptr);
    QString ReportText() const;

  private:
    void Check();

    std::string port_;
    QPlainTextEdit* report_ = nullptr;
};

}  // namespace kvx
