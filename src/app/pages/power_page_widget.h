// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Питание, индикация": external power, the backup battery and the indicators.
#include "app/pages/page_widget.h"

class QCheckBox;
class QComboBox;

namespace kvx {

struct PowerPage;
class NumericUpDown;

class PowerPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit PowerPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    PowerPage Values() const;
    void SetValues(const PowerPage& page);

  private:
    QComboBox* powerSignAverTime_ = nullptr;
    QCheckBox* extPowerFault_ = nullptr;
    QComboBox* recoveryTime_ = nullptr;
    QCheckBox* extPowerRec_ = nullptr;
    QCheckBox* sendGpsOnPowerEv_ = nullptr;
    QCheckBox* sendGpsOnBatteryEv_ = nullptr;
    NumericUpDown* accDischargeVal_ = nullptr;
    QCheckBox* batteryDischargeEventEn_ = nullptr;
    QCheckBox* in8QualLev_ = nullptr;
    QCheckBox* allLedsDis_ = nullptr;
    QCheckBox* actSvStBlinkEn_ = nullptr;
};

}  // namespace kvx
