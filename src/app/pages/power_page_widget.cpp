// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/power_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/item_lists.h"
#include "model/limits.h"
#include "model/power_page.h"

namespace kvx {

PowerPageWidget::PowerPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel3"));
    QVBoxLayout* page = NewPageLayout(this);
    // Captions wider than the page are broken into two lines.

    QGroupBox* power = NewGroup(QStringLiteral(" Внешнее питание "), this);
    auto* powerGrid = new QGridLayout(power);
    powerSignAverTime_ =
        NewList(QStringLiteral("ComboBoxPowerSignAverTime"), kPowerSignAverTimeItems, power);
    powerGrid->addWidget(NewWrappedLabel(QStringLiteral("Время усреднения сигнала"), power), 0, 0);
    powerGrid->addWidget(powerSignAverTime_, 0, 1);
    extPowerFault_ = NewCheckBox(QStringLiteral("CheckBoxExtPowerFault"),
                                 QStringLiteral("Формировать сообщение при падении"), power);
    powerGrid->addWidget(extPowerFault_, 1, 0, 1, 2);
    recoveryTime_ = NewList(QStringLiteral("ComboBoxRecoveryTime"), kRecoveryTimeItems, power);
    powerGrid->addWidget(NewWrappedLabel(QStringLiteral("Формировать сообщения не чаще"), power), 2,
                         0);
    powerGrid->addWidget(recoveryTime_, 2, 1);
    extPowerRec_ = NewCheckBox(QStringLiteral("CheckBoxExtPowerRec"),
                               QStringLiteral("Формировать сообщение при восстановлении"), power);
    powerGrid->addWidget(extPowerRec_, 3, 0, 1, 2);
    sendGpsOnPowerEv_ =
        NewCheckBox(QStringLiteral("CheckBoxSendGPS_onPowerEv"),
                    QStringLiteral("Послать один GPS отчет при падении\nили восстановл."), power);
    powerGrid->addWidget(sendGpsOnPowerEv_, 4, 0, 1, 2);
    powerGrid->setColumnStretch(0, 1);
    page->addWidget(power);

    QGroupBox* battery = NewGroup(QStringLiteral(" Аккумулятор "), this);
    auto* batteryGrid = new QGridLayout(battery);
    accDischargeVal_ = new NumericUpDown(QStringLiteral("EditAccDischargeVal"),
                                         QStringLiteral("UpDownAccDischargeVal"), battery);
    accDischargeVal_->setLimits(kAccDischargeLimits);
    batteryGrid->addWidget(
        NewWrappedLabel(QStringLiteral("Считать разрядом значение меньше или равное, %"), battery),
        0, 0);
    batteryGrid->addWidget(accDischargeVal_, 0, 1);
    batteryDischargeEventEn_ =
        NewCheckBox(QStringLiteral("CheckBoxBatteryDischargeEventEn"),
                    QStringLiteral("Формировать сообщение при разряде"), battery);
    batteryGrid->addWidget(batteryDischargeEventEn_, 1, 0, 1, 2);
    sendGpsOnBatteryEv_ =
        NewCheckBox(QStringLiteral("CheckBoxSendGPS_onBatteryEv"),
                    QStringLiteral("Послать один GPS отчет при разряде"), battery);
    batteryGrid->addWidget(sendGpsOnBatteryEv_, 2, 0, 1, 2);
    batteryGrid->setColumnStretch(0, 1);
    page->addWidget(battery);

    QGroupBox* leds = NewGroup(QStringLiteral(" Индикация "), this);
    auto* ledsColumn = new QVBoxLayout(leds);
    in8QualLev_ =
        NewCheckBox(QStringLiteral("CheckBoxIn8QualLev"),
                    QStringLiteral("Индикатор IN8 показывает уровень\nпринимаемого сигнала"), leds);
    allLedsDis_ =
        NewCheckBox(QStringLiteral("CheckBoxAllLedsDis"),
                    QStringLiteral("Выключить все индикаторы,\nкроме POWER/NET и ARM"), leds);
    actSvStBlinkEn_ =
        NewCheckBox(QStringLiteral("CheckBoxActSvStBlinkEn"),
                    QStringLiteral("Показывать прошедшую активность\nвходов вспышками"), leds);
    ledsColumn->addWidget(in8QualLev_);
    ledsColumn->addWidget(allLedsDis_);
    ledsColumn->addWidget(actSvStBlinkEn_);
    page->addWidget(leds);
    page->addStretch();
    TightenGroups(this);
}

PowerPage PowerPageWidget::Values() const {
    PowerPage page;
    page.powerSignAverTime = powerSignAverTime_->currentIndex();
    page.extPowerFault = extPowerFault_->isChecked();
    page.recoveryTime = recoveryTime_->currentIndex();
    page.extPowerRec = extPowerRec_->isChecked();
    page.sendGpsOnPowerEv = sendGpsOnPowerEv_->isChecked();
    page.sendGpsOnBatteryEv = sendGpsOnBatteryEv_->isChecked();
    page.accDischargeVal = accDischargeVal_->value();
    page.batteryDischargeEventEn = batteryDischargeEventEn_->isChecked();
    page.in8QualLev = in8QualLev_->isChecked();
    page.allLedsDis = allLedsDis_->isChecked();
    page.actSvStBlinkEn = actSvStBlinkEn_->isChecked();
    return page;
}

void PowerPageWidget::SetValues(const PowerPage& page) {
    SelectItem(powerSignAverTime_, page.powerSignAverTime);
    extPowerFault_->setChecked(page.extPowerFault);
    SelectItem(recoveryTime_, page.recoveryTime);
    extPowerRec_->setChecked(page.extPowerRec);
    sendGpsOnPowerEv_->setChecked(page.sendGpsOnPowerEv);
    sendGpsOnBatteryEv_->setChecked(page.sendGpsOnBatteryEv);
    accDischargeVal_->setValue(page.accDischargeVal);
    batteryDischargeEventEn_->setChecked(page.batteryDischargeEventEn);
    in8QualLev_->setChecked(page.in8QualLev);
    allLedsDis_->setChecked(page.allLedsDis);
    actSvStBlinkEn_->setChecked(page.actSvStBlinkEn);
}

void PowerPageWidget::StorePage(Images& images, int pageType) {
    StorePowerPage(Values(), images, pageType);
}

void PowerPageWidget::LoadPage(Images& images, int pageType) {
    SetValues(LoadPowerPage(images, pageType));
}

}  // namespace kvx
