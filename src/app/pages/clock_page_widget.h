// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Часы и тестовые сообщения": the four test-message points, and the two clocks the live panel
// keeps up to date.
#include <array>

#include "app/pages/page_widget.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvx {

struct ClockPage;

class ClockPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit ClockPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    ClockPage Values() const;
    void SetValues(const ClockPage& page);

    // MaskEditContrCurTime: the controller's clock, "DD.MM.YY HH:NN:00"; the user may type a
    // time to set.
    QLineEdit* controllerClockEdit() const { return controllerClock_; }
    // MaskEditPCCurTime: the computer's clock, read-only, "DD.MM.YY HH:NN:SS".
    QLineEdit* pcClockEdit() const { return pcClock_; }
    // Button2 "Установить": sets the controller's clock to the typed time.
    QPushButton* setClockButton() const { return setClock_; }
    // Button3 "Синхро.": sets the controller's clock to the computer's.
    QPushButton* syncClockButton() const { return syncClock_; }

  private:
    std::array<QLineEdit*, 4> time_{};
    std::array<QComboBox*, 4> period_{};
    QLineEdit* controllerClock_ = nullptr;
    QLineEdit* pcClock_ = nullptr;
    QPushButton* setClock_ = nullptr;
    QPushButton* syncClock_ = nullptr;
};

}  // namespace kvx
