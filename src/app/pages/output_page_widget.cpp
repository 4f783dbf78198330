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

#include "app/model_text.h"
#include "app/pages/bound_controls.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/item_lists.h"
#include "model/limits.h"
#include "model/output_page.h"

namespace kvx {

using namespace fields;

// The layout is built once. LoadPage changes only the heading and the enable caption from the page
// type, so the same controls serve every relay and output record.
OutputPageWidget::OutputPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel9"));
    QVBoxLayout* page = NewPageLayout(this);
    heading_ = NewHeading(QStringLiteral("Label6"), this);
    page->addWidget(heading_);

    // Its caption follows the record (LoadPage).
    releEn_ = NewCheckBox(kReleEn, this);
    page->addWidget(releEn_);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    // The name box is reached through the binding table and not kept as a member. The label before
    // it has no object name.
    QComboBox* name = NewNameBox(kReleName, kReleNameItems, this);
    nameRow->addWidget(NewLabel(QString(), Caption(kReleName.field), this));
    nameRow->addWidget(name);
    nameRow->addStretch();
    page->addLayout(nameRow);

    QGroupBox* switching = NewGroup(GroupTitle(kRelePulse.field.caption), this);
    auto* switchRow = new QHBoxLayout(switching);
    // Both radios share the group box as parent, so Qt makes them exclusive: checking one unchecks
    // the other.
    level_ =
        NewRadio(QStringLiteral("RadioButtonReleLevel"), ModelText(kSwitchTypeItems[0]), switching);
    pulse_ =
        NewRadio(FromUtf8(kRelePulse.field.control), ModelText(kSwitchTypeItems[1]), switching);
    // The pulse length sits in the same group, and its range is fixed by kRelePulseLimits before
    // any value is set.
    pulseTime_ = new NumericUpDown(QStringLiteral("EditRelePulseTime"),
                                   QStringLiteral("UpDownRelePulseTime"), switching);
    pulseTime_->setLimits(kRelePulseLimits);
    switchRow->addWidget(level_);
    switchRow->addWidget(pulse_);
    switchRow->addWidget(pulseTime_);
    switchRow->addWidget(NewLabel(QString(), tr("Сек."), switching));
    switchRow->addStretch();
    page->addWidget(switching);

    page->addWidget(NewCheckBox(kSmsControlEn, this));
    page->addWidget(NewCheckBox(kDtmfControlEn, this));
    page->addWidget(NewCheckBox(kReleInversion, this));
    page->addStretch();
    TightenGroups(this);

    // Either radio's toggled signal re-runs the rule. The direct call below covers the start, when
    // neither radio is checked and the length stays disabled.
    connect(level_, &QRadioButton::toggled, this, &OutputPageWidget::ApplySwitchType);
    connect(pulse_, &QRadioButton::toggled, this, &OutputPageWidget::ApplySwitchType);
    ApplySwitchType();
}

void OutputPageWidget::ApplySwitchType() {
    // A checked pulse radio enables the length. Level, or no choice at all, disables it.
    pulseTime_->setEnabled(pulse_->isChecked());
}

OutputPage OutputPageWidget::Values() const {
    OutputPage page;
    // Bound fields are read first, and the two switching fields are written after them, so the
    // radios and the length box have the last word. pulse is the negation of the level radio, so
    // with neither radio checked it reads as pulse.
    ReadBound(bindings::kOutput, *this, page);
    // The switching type with its pulse length is a rule of the page.
    page.pulse = !level_->isChecked();
    page.pulseTime = pulseTime_->value();
    return page;
}

void OutputPageWidget::SetValues(const OutputPage& page) {
    ShowBound(bindings::kOutput, *this, page);
    (page.pulse ? pulse_ : level_)->setChecked(true);
    pulseTime_->setValue(page.pulseTime);
    ApplySwitchType();
}

void OutputPageWidget::StorePage(Images& images, int pageType) {
    // Values is read anew at every store, so what is written is what the controls show at that
    // moment.
    StoreOutputPage(Values(), images, pageType);
}

void OutputPageWidget::LoadPage(Images& images, int pageType) {
    // Heading and enable caption are set from the page type before the values. They are the only
    // texts that differ between records.
    heading_->setText(ModelText(OutputHeading(pageType)));
    releEn_->setText(ModelText(OutputEnableCaption(pageType)));
    SetValues(LoadOutputPage(images, pageType));
}

}  // namespace kvx
