// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Вход [ОХРАНА]": how the arming input switches the mode, what relays and outputs do on arming
// and disarming, and the touch-memory keys.
#include <array>

#include "app/pages/page_widget.h"

class QLabel;
class QRadioButton;

namespace kvx {

struct ArmingPage;
class KeyGrid;

class ArmingPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit ArmingPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;
    void CommitEdits() override;

    ArmingPage Values() const;
    // The mode and the key grid are rules of the page; the rest are bound (bindings::kArming).
    void SetValues(const ArmingPage& page);

    // The key grid the live panel enters presented keys into.
    KeyGrid* keyGrid() const { return keys_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QRadioButton*, 4> mode_{};
    QLabel* pulsArmContinuation_ = nullptr;
    KeyGrid* keys_ = nullptr;
};

}  // namespace kvx
