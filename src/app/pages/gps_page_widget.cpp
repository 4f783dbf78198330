// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/gps_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/model_text.h"
#include "app/pages/bound_controls.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/gps_page.h"
#include "model/item_lists.h"
#include "model/limits.h"

namespace kvx {

using namespace fields;

// Builds the tracking controls in a bare grid on the page, with no group box: the switch, period
// and unit, then a transport group of two radio buttons. The recorder group follows. Slots are
// connected only after every control exists, and the switch rule runs once so the recorder's
// controls start in the right enabled state.
GpsPageWidget::GpsPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel11"));
    QVBoxLayout* page = NewPageLayout(this);

    QWidget* tracking = this;
    auto* trackingGrid = new QGridLayout;
    trackingGrid->setContentsMargins(4, 4, 4, 4);
    trackingGrid->addWidget(NewCheckBox(kGpsTrackingOn, tracking), 0, 0, 1, 3);
    // Parented to the page itself; the layout puts it in the tracking grid.
    periodVal_ = NewUpDown(kGpsPeriodVal, this);
    periodUnit_ = NewList(kGpsPeriodUnit, tracking);
    trackingGrid->addWidget(NewLabel(QString(), Caption(kGpsPeriodVal.field), tracking), 1, 0);
    trackingGrid->addWidget(periodVal_, 1, 1);
    trackingGrid->addWidget(periodUnit_, 1, 2);
    trackingGrid->setColumnStretch(3, 1);

    QGroupBox* transport = NewGroup(GroupTitle(kGpsTransport.field.caption), tracking);
    auto* transportRow = new QHBoxLayout(transport);
    // The modem button has a fixed name. Values derives the transport from this button alone.
    trModem_ =
        NewRadio(QStringLiteral("RadioButtonTrModem"), ModelText(kGpsTransportItems[0]), transport);
    // The field's control is the button of its stored 1.
    trSms_ = NewRadio(FromUtf8(kGpsTransport.field.control), ModelText(kGpsTransportItems[1]),
                      transport);
    transportRow->addWidget(trModem_);
    transportRow->addWidget(trSms_);
    transportRow->addStretch();
    trackingGrid->addWidget(transport, 2, 0, 1, 4);
    page->addLayout(trackingGrid);

    QGroupBox* blackBox = NewGroup(GroupTitle(kBlackBoxGroup), this);
    auto* bbGrid = new QGridLayout(blackBox);
    // This box is made from a name and caption rather than from a field.
    bbOn_ = NewCheckBox(QStringLiteral("CheckBoxBBOnOff"), tr("Регистратор включен"), blackBox);
    bbGrid->addWidget(bbOn_, 0, 0, 1, 3);
    bbSavePeriod_ = NewUpDown(kBbSavePeriod, blackBox);
    // Its lower limit follows the unit (ApplyBlackBoxUnit).
    bbSavePeriod_->setLimits(kBbPeriodSecondsLimits);
    bbSavePeriodUnit_ = NewList(kBbSavePeriodUnit, blackBox);
    // The index is set before the unit slot is connected, so the limits set just above stay in
    // force until the unit next changes.
    bbSavePeriodUnit_->setCurrentIndex(0);
    bbGrid->addWidget(NewLabel(QString(), Caption(kBbSavePeriod.field), blackBox), 1, 0);
    bbGrid->addWidget(bbSavePeriod_, 1, 1);
    bbGrid->addWidget(bbSavePeriodUnit_, 1, 2);
    bbGrid->setColumnStretch(3, 1);
    page->addWidget(blackBox);
    page->addStretch();
    TightenGroups(this);

    connect(bbOn_, &QCheckBox::toggled, this, &GpsPageWidget::ApplyBlackBoxSwitch);
    connect(bbSavePeriodUnit_, &QComboBox::currentIndexChanged, this,
            &GpsPageWidget::ApplyBlackBoxUnit);
    // bbOn_ starts unchecked, so this call disables the period and unit until the recorder is
    // switched on.
    ApplyBlackBoxSwitch();
}

void GpsPageWidget::ApplyBlackBoxSwitch() {
    const bool on = bbOn_->isChecked();
    bbSavePeriod_->setEnabled(on);
    bbSavePeriodUnit_->setEnabled(on);
}

void GpsPageWidget::ApplyBlackBoxUnit() {
    // The limits are chosen by the unit list's current index, which becomes the range of the
    // period box.
    const UpDownLimits& limits = BbPeriodLimits(bbSavePeriodUnit_->currentIndex());
    // Rewrites the box with the current value, so a period below 10 becomes 10 at once.
    bbSavePeriod_->setRange(limits.min, limits.max);
}

// The binding walk runs first. Every tracking and recorder value is then assigned from the member
// controls, so those assignments are what the page holds.
GpsPage GpsPageWidget::Values() const {
    GpsPage page;
    // The tracking period, the transport and the black box are rules of the page.
    ReadBound(bindings::kGps, *this, page);
    page.periodVal = periodVal_->value();
    page.periodUnit = periodUnit_->currentIndex();
    // True whenever the modem button is not checked.
    page.transportSms = !trModem_->isChecked();
    page.bbOn = bbOn_->isChecked();
    page.bbSavePeriod = bbSavePeriod_->value();
    page.bbSavePeriodUnit = bbSavePeriodUnit_->currentIndex();
    return page;
}

void GpsPageWidget::SetValues(const GpsPage& page) {
    // Order matters here: unit, then its limits, then the period, so the stored period is set
    // against the new unit's range and not the previous unit's.
    ShowBound(bindings::kGps, *this, page);
    periodVal_->setValue(page.periodVal);
    SelectItem(periodUnit_, page.periodUnit);
    (page.transportSms ? trSms_ : trModem_)->setChecked(true);
    SelectItem(bbSavePeriodUnit_, page.bbSavePeriodUnit);
    // The unit rule also runs when the list already shows the unit.
    ApplyBlackBoxUnit();
    bbSavePeriod_->setValue(page.bbSavePeriod);
    // Setting the check does not toggle when the state is unchanged, so the switch rule is called
    // explicitly after it.
    bbOn_->setChecked(page.bbOn);
    ApplyBlackBoxSwitch();
}

void GpsPageWidget::StorePage(Images& images, int pageType) {
    StoreGpsPage(Values(), images, pageType);
}

void GpsPageWidget::LoadPage(Images& images, int pageType) {
    SetValues(LoadGpsPage(images, pageType));
}

}  // namespace kvx
