// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/output_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/item_lists.h"
#include "model/limits.h"
#include "model/output_page.h"

namespace kvx {

OutputPageWidget::OutputPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel9"));
    QVBoxLayout* page = NewPageLayout(this);
    heading_ = NewHeading(QStringLiteral("Label6"), this);
    page->addWidget(heading_);

    releEn_ = NewCheckBox(QStringLiteral("CheckBoxReleEn"), QStringLiteral("Разрешено"), this);
    page->addWidget(releEn_);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    releName_ = NewNameBox(QStringLiteral("ComboBoxReleName"), kReleNameItems, this);
    nameRow->addWidget(NewLabel(QString(), QStringLiteral("Название реле"), this));
    nameRow->addWidget(releName_);
    nameRow->addStretch();
    page->addLayout(nameRow);

    QGroupBox* switching = NewGroup(QStringLiteral(" Тип коммутации "), this);
    auto* switchRow = new QHBoxLayout(switching);
    level_ =
        NewRadio(QStringLiteral("RadioButtonReleLevel"), FromUtf8(kSwitchTypeItems[0]), switching);
    pulse_ =
        NewRadio(QStringLiteral("RadioButtonRelePulse"), FromUtf8(kSwitchTypeItems[1]), switching);
    pulseTime_ = new NumericUpDown(QStringLiteral("EditRelePulseTime"),
                                   QStringLiteral("UpDownRelePulseTime"), switching);
    pulseTime_->setLimits(kRelePulseLimits);
    switchRow->addWidget(level_);
    switchRow->addWidget(pulse_);
    switchRow->addWidget(pulseTime_);
    switchRow->addWidget(NewLabel(QString(), QStringLiteral("Сек."), switching));
    switchRow->addStretch();
    page->addWidget(switching);

    smsControlEn_ = NewCheckBox(QStringLiteral("CheckBoxSMSControlEn"),
                                QStringLiteral("Разрешено управлять командами по SMS"), this);
    dtmfControlEn_ = NewCheckBox(QStringLiteral("CheckBoxDTMFControlEn"),
                                 QStringLiteral("Разрешено управлять по DTMF"), this);
    releInversion_ = NewCheckBox(QStringLiteral("CheckBoxReleInversion"),
                                 QStringLiteral("Инверсия выхода"), this);
    page->addWidget(smsControlEn_);
    page->addWidget(dtmfControlEn_);
    page->addWidget(releInversion_);
    page->addStretch();
    TightenGroups(this);

    connect(level_, &QRadioButton::toggled, this, &OutputPageWidget::ApplySwitchType);
    connect(pulse_, &QRadioButton::toggled, this, &OutputPageWidget::ApplySwitchType);
    ApplySwitchType();
}

void OutputPageWidget::ApplySwitchType() {
    pulseTime_->setEnabled(pulse_->isChecked());
}

OutputPage OutputPageWidget::Values() const {
    OutputPage page;
    page.releEn = releEn_->isChecked();
    page.releName = ToImageText(releName_->currentText());
    page.pulse = !level_->isChecked();
    page.pulseTime = pulseTime_->value();
    page.smsControlEn = smsControlEn_->isChecked();
    page.dtmfControlEn = dtmfControlEn_->isChecked();
    page.releInversion = releInversion_->isChecked();
    return page;
}

void OutputPageWidget::SetValues(const OutputPage& page) {
    releEn_->setChecked(page.releEn);
    releName_->setEditText(FromImageText(page.releName));
    (page.pulse ? pulse_ : level_)->setChecked(true);
    pulseTime_->setValue(page.pulseTime);
    ApplySwitchType();
    smsControlEn_->setChecked(page.smsControlEn);
    dtmfControlEn_->setChecked(page.dtmfControlEn);
    releInversion_->setChecked(page.releInversion);
}

void OutputPageWidget::StorePage(Images& images, int pageType) {
    StoreOutputPage(Values(), images, pageType);
}

void OutputPageWidget::LoadPage(Images& images, int pageType) {
    heading_->setText(FromUtf8(OutputHeading(pageType)));
    releEn_->setText(FromUtf8(OutputEnableCaption(pageType)));
    SetValues(LoadOutputPage(images, pageType));
}

}  // namespace kvx
