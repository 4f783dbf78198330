// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/power_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/pages/bound_controls.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/power_page.h"

namespace kvx {

using namespace fields;

// Three groups are stacked in the page column. No control is kept as a member: Values and
// SetValues reach them all through bindings::kPower.
PowerPageWidget::PowerPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel3"));
    QVBoxLayout* page = NewPageLayout(this);
    // Captions wider than the page are broken into two lines.

    QGroupBox* power = NewGroup(GroupTitle(kPowerGroup), this);
    auto* powerGrid = new QGridLayout(power);
    QComboBox* averageTime = NewList(kPowerSignAverTime, power);
    // The label wraps, so a long caption breaks into lines in column 0 instead of widening the
    // page.
    powerGrid->addWidget(NewWrappedLabel(Caption(kPowerSignAverTime.field), power), 0, 0);
    powerGrid->addWidget(averageTime, 0, 1);
    // Check boxes span both columns, since they carry their own caption and have no separate
    // label.
    powerGrid->addWidget(NewCheckBox(kExtPowerFault, power), 1, 0, 1, 2);
    QComboBox* recoveryTime = NewList(kPowerRecoveryTime, power);
    powerGrid->addWidget(NewWrappedLabel(Caption(kPowerRecoveryTime.field), power), 2, 0);
    powerGrid->addWidget(recoveryTime, 2, 1);
    powerGrid->addWidget(NewCheckBox(kExtPowerRec, power), 3, 0, 1, 2);
    powerGrid->addWidget(NewCheckBox(kSendGpsOnPowerEv, power, "или"), 4, 0, 1, 2);
    // Column 0 takes all spare width, so the lists and the up-down keep their natural size on the
    // right.
    powerGrid->setColumnStretch(0, 1);
    page->addWidget(power);

    QGroupBox* battery = NewGroup(GroupTitle(kBatteryGroup), this);
    auto* batteryGrid = new QGridLayout(battery);
    NumericUpDown* dischargeLevel = NewUpDown(kAccDischargeVal, battery);
    batteryGrid->addWidget(NewWrappedLabel(Caption(kAccDischargeVal.field), battery), 0, 0);
    batteryGrid->addWidget(dischargeLevel, 0, 1);
    batteryGrid->addWidget(NewCheckBox(kBatteryDischargeEventEn, battery), 1, 0, 1, 2);
    batteryGrid->addWidget(NewCheckBox(kSendGpsOnBatteryEv, battery), 2, 0, 1, 2);
    batteryGrid->setColumnStretch(0, 1);
    page->addWidget(battery);

    QGroupBox* leds = NewGroup(GroupTitle(kIndicationGroup), this);
    auto* ledsColumn = new QVBoxLayout(leds);
    ledsColumn->addWidget(NewCheckBox(kIn8QualLev, leds, "принимаемого"));
    ledsColumn->addWidget(NewCheckBox(kAllLedsDis, leds, "кроме"));
    ledsColumn->addWidget(NewCheckBox(kActSvStBlinkEn, leds, "входов"));
    page->addWidget(leds);
    page->addStretch();
    // Called last, once all three groups exist, so each of them gets the narrow margins.
    TightenGroups(this);
}

PowerPage PowerPageWidget::Values() const {
    PowerPage page;
    // All values come from the binding table. Unlike the output page, no field is set by hand
    // afterwards.
    ReadBound(bindings::kPower, *this, page);
    return page;
}

void PowerPageWidget::SetValues(const PowerPage& page) {
    ShowBound(bindings::kPower, *this, page);
}

void PowerPageWidget::StorePage(Images& images, int pageType) {
    StorePowerPage(Values(), images, pageType);
}

void PowerPageWidget::LoadPage(Images& images, int pageType) {
    // No heading is set here, because nothing on this page depends on pageType except the record
    // read.
    SetValues(LoadPowerPage(images, pageType));
}

}  // namespace kvx
