// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/connection_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/model_text.h"
#include "app/pages/bound_controls.h"
#include "app/pages/page_ui.h"
#include "model/connection_page.h"

namespace kvx {

using namespace fields;

// The heading comes first, then a grid of the phone number, voice/data, group number and on-line
// time. After that come two flags, a hidden priority list and the Dial and SMS report groups.
// Every control except the heading is created under its field's control name, which is how
// ReadBound and ShowBound find them later.
ConnectionPageWidget::ConnectionPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel5"));
    QVBoxLayout* page = NewPageLayout(this);
    // Its text depends on the page type, so LoadPage sets it for each connection.
    heading_ = NewHeading(QStringLiteral("Label74"), this);
    page->addWidget(heading_);

    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    // In the Qt mask, '#' allows a digit or a sign and each '0' an optional digit, so a leading
    // '+' is accepted. The mask allows up to seventeen digits after it, and blanks are spaces.
    QLineEdit* phone = NewMaskedEdit(FromUtf8(kPhoneNumber.field.control),
                                     QStringLiteral("#00000000000000000; "), this);
    top->addWidget(NewLabel(QStringLiteral("Label75"), Caption(kPhoneNumber.field), this), 0, 0);
    // The number spans columns 1–3 and is left-aligned, so it keeps its own width instead of
    // stretching.
    top->addWidget(phone, 0, 1, 1, 3, Qt::AlignLeft);

    QComboBox* voiceData = NewList(kVoiceData, this);
    QComboBox* groupNum = NewList(kGroupNum, this);
    top->addWidget(NewLabel(QStringLiteral("Label76"), Caption(kVoiceData.field), this), 1, 0);
    top->addWidget(voiceData, 1, 1);
    QLabel* groupLabel = NewWrappedLabel(Caption(kGroupNum.field), this);
    // Right-aligned, so the group caption sits against its list in column 3.
    groupLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(groupLabel, 1, 2);
    top->addWidget(groupNum, 1, 3);

    QComboBox* onLineTime = NewList(kOnLineTime, this);
    onLineTime->setMaxVisibleItems(16);
    top->addWidget(NewWrappedLabel(Caption(kOnLineTime.field), this), 2, 0);
    top->addWidget(onLineTime, 2, 1, 1, 3, Qt::AlignLeft);
    // Column 2 takes the spare width, which pushes the group-number pair to the right edge.
    top->setColumnStretch(2, 1);
    page->addLayout(top);

    // Two lines: the caption is wider than the page.
    page->addWidget(NewCheckBox(kNotRcInCall, this, "(DTMF"));
    page->addWidget(NewCheckBox(kNotAck, this));

    // Transport priority cannot be edited: the hidden list carries the stored value through.
    QComboBox* transpPrior = NewList(kTranspPrior, this);
    transpPrior->setEnabled(false);
    transpPrior->hide();
    // The two caption labels are created under their names and hidden together with the list.
    NewLabel(QStringLiteral("Label77"), tr("Приоритет"), this)->hide();
    NewLabel(QStringLiteral("Label78"), tr("транспорта"), this)->hide();

    // The initializer fills ReportFields in member order: group, count, wait time, eight input
    // flags, then power, test, arm and disarm. The lambda supplies the group's GPS box.
    page->addWidget(NewReportsGroup(
        {kDialGroup, kDialCount, kDialTranspWaitTime, kMaskDInputs, kMaskDPower, kMaskDTest,
         kMaskDArm, kMaskDDisarm},
        [](QWidget* sources) {
            // Made with `sources` as parent, so it lives inside the group's sources box like the
            // other flags.
            QCheckBox* gps = NewThreeStateBox(kDialGps, sources);
            gps->setToolTip(
                tr("Во время автотрекинга передавать:\nСерый - текущую координату\nЧерный - "
                   "предысторию включая текущую координату"));
            return gps;
        }));
    // The SMS group gets a plain two-state box instead of the three-state one.
    page->addWidget(
        NewReportsGroup({kSmsGroup, kSmsCount, kSmsTranspWaitTime, kMaskSInputs, kMaskSPower,
                         kMaskSTest, kMaskSArm, kMaskSDisarm},
                        [](QWidget* sources) { return NewCheckBox(kSmsGps, sources); }));
    page->addStretch();
    TightenGroups(this);
}

// Lays out count and wait time in two captioned rows, then a nested box of source flags. The eight
// input flags fill two rows of four. For example, i = 5 goes to row 5/4 = 1, column 5%4 = 1.
QWidget* ConnectionPageWidget::NewReportsGroup(const ReportFields& f,
                                               const std::function<QCheckBox*(QWidget*)>& newGps) {
    QGroupBox* group = NewGroup(GroupTitle(f.group), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    QComboBox* count = NewList(f.count, group);
    grid->addWidget(NewLabel(QString(), Caption(f.count.field), group), 0, 0);
    grid->addWidget(count, 0, 1, Qt::AlignLeft);
    QComboBox* waitTime = NewList(f.waitTime, group);
    grid->addWidget(NewWrappedLabel(Caption(f.waitTime.field), group), 1, 0);
    grid->addWidget(waitTime, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);

    QGroupBox* sources = NewGroup(tr(" Передавать сообщения от следующих источников "), group);
    auto* boxes = new QGridLayout(sources);
    boxes->setContentsMargins(4, 2, 4, 2);
    boxes->setVerticalSpacing(2);
    for (int i = 0; i < 8; ++i) {
        boxes->addWidget(NewCheckBox(f.inputs[static_cast<std::size_t>(i)], sources), i / 4, i % 4);
    }
    // Power and test each span two columns of row 2. Arm sits at row 3 column 0, and disarm spans
    // columns 1–2 of that row.
    boxes->addWidget(NewCheckBox(f.power, sources), 2, 0, 1, 2);
    boxes->addWidget(NewCheckBox(f.test, sources), 2, 2, 1, 2);
    boxes->addWidget(NewCheckBox(f.arm, sources), 3, 0);
    boxes->addWidget(NewCheckBox(f.disarm, sources), 3, 1, 1, 2);
    // newGps is called last, with the sources box as parent, and its box takes the one cell left,
    // row 3 column 3.
    boxes->addWidget(newGps(sources), 3, 3);
    // The sources box spans both columns under the count and wait-time rows.
    grid->addWidget(sources, 2, 0, 1, 2);
    return group;
}

// ReadBound walks bindings::kConnection in order and looks up each bound control by its field's
// control name under this widget. Nothing is excluded, because no `own` list is passed.
ConnectionPage ConnectionPageWidget::Values() const {
    ConnectionPage page;
    ReadBound(bindings::kConnection, *this, page);
    return page;
}

void ConnectionPageWidget::SetValues(const ConnectionPage& page) {
    // The inverse walk writes each bound value into the control found by its name. Kinds without a
    // ShowControl overload must pass CheckPageRule at compile time.
    ShowBound(bindings::kConnection, *this, page);
}

void ConnectionPageWidget::StorePage(Images& images, int pageType) {
    StoreConnectionPage(Values(), images, pageType);
}

void ConnectionPageWidget::LoadPage(Images& images, int pageType) {
    // The heading is set before the values, from the page type's connection number.
    heading_->setText(ModelText(ConnectionHeading(pageType)));
    SetValues(LoadConnectionPage(images, pageType));
}

}  // namespace kvx
