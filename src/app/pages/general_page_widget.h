// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Общие параметры соединений": security settings and the rules shared by all connections.
#include "app/pages/page_widget.h"

class QLineEdit;
class QPushButton;

namespace kvx {

struct GeneralPage;
class SecretEdit;

class GeneralPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit GeneralPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    GeneralPage Values() const;
    void SetValues(const GeneralPage& page);

    // "Установить" beside the PIN: sends the PIN and starts registration (wired by the window).
    QPushButton* pinButton() const { return pinButton_; }
    QLineEdit* pinEdit() const { return pin_; }

  private:
    // The check boxes and lists are bound controls (bindings::kGeneral), found by name.
    SecretEdit* dtmfPassword_ = nullptr;
    SecretEdit* smsPassword_ = nullptr;
    QLineEdit* pin_ = nullptr;
    QLineEdit* smsCentre_ = nullptr;
    QPushButton* pinButton_ = nullptr;
};

}  // namespace kvx
