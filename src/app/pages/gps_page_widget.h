// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "GPS - трекинг": automatic tracking and the coordinate recorder.
#include "app/pages/page_widget.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kvx {

struct GpsPage;
class NumericUpDown;

class GpsPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit GpsPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    GpsPage Values() const;
    void SetValues(const GpsPage& page);

  private:
    // The recorder's period and unit can be edited only while the recorder is on.
    void ApplyBlackBoxSwitch();
    // Seconds need a period of at least 10, minutes of at least 1.
    void ApplyBlackBoxUnit();

    // The tracking switch is a bound control (bindings::kGps), found by its name.
    NumericUpDown* periodVal_ = nullptr;
    QComboBox* periodUnit_ = nullptr;
    QRadioButton* trModem_ = nullptr;
    QRadioButton* trSms_ = nullptr;
    QCheckBox* bbOn_ = nullptr;
    NumericUpDown* bbSavePeriod_ = nullptr;
    QComboBox* bbSavePeriodUnit_ = nullptr;
};

}  // namespace kvx
