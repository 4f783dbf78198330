// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/connection_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/pages/page_ui.h"
#include "model/connection_page.h"
#include "model/item_lists.h"

namespace kvx {

namespace {

TriState StateOf(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::PartiallyChecked:
            return TriState::Grey;
        case Qt::Checked:
            return TriState::Checked;
        default:
            return TriState::Unchecked;
    }
}

Qt::CheckState CheckStateOf(TriState state) {
    switch (state) {
        case TriState::Grey:
            return Qt::PartiallyChecked;
        case TriState::Checked:
            return Qt::Checked;
        default:
            return Qt::Unchecked;
    }
}

}  // namespace

ConnectionPageWidget::ConnectionPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel5"));
    QVBoxLayout* page = NewPageLayout(this);
    heading_ = NewHeading(QStringLiteral("Label74"), this);
    page->addWidget(heading_);

    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    phone_ = NewMaskedEdit(QStringLiteral("MaskEditPhone"), QStringLiteral("#00000000000000000; "),
                           this);
    top->addWidget(NewLabel(QStringLiteral("Label75"), QStringLiteral("Номер"), this), 0, 0);
    top->addWidget(phone_, 0, 1, 1, 3, Qt::AlignLeft);

    voiceData_ = NewList(QStringLiteral("ComboBoxVoiceData"), kVoiceDataItems, this);
    groupNum_ = NewList(QStringLiteral("ComboBoxGroupNum"), kGroupNumItems, this);
    top->addWidget(NewLabel(QStringLiteral("Label76"), QStringLiteral("Тип соединения"), this), 1,
                   0);
    top->addWidget(voiceData_, 1, 1);
    QLabel* groupLabel = NewWrappedLabel(QStringLiteral("принадлежит группе"), this);
    groupLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(groupLabel, 1, 2);
    top->addWidget(groupNum_, 1, 3);

    onLineTime_ = NewList(QStringLiteral("ComboBoxOnLineTime"), kOnLineTimeItems, this);
    onLineTime_->setMaxVisibleItems(16);
    top->addWidget(NewWrappedLabel(QStringLiteral("Продолжительность соединения"), this), 2, 0);
    top->addWidget(onLineTime_, 2, 1, 1, 3, Qt::AlignLeft);
    top->setColumnStretch(2, 1);
    page->addLayout(top);

    notRcInCall_ =
        NewCheckBox(QStringLiteral("CheckBoxNotRcInCall"),
                    // Two lines: the caption is wider than the page.
                    QStringLiteral("Отбивать входяще вызовы\n(DTMF управление невозможно)"), this);
    notAck_ = NewCheckBox(QStringLiteral("CheckBoxNotACK"),
                          QStringLiteral("Для доставки достаточно дозвониться"), this);
    page->addWidget(notRcInCall_);
    page->addWidget(notAck_);

    // Transport priority cannot be edited: the hidden list carries the stored value through.
    transpPrior_ = NewList(QStringLiteral("ComboBoxTranspPrior"), kTranspPriorItems, this);
    transpPrior_->setEnabled(false);
    transpPrior_->hide();
    NewLabel(QStringLiteral("Label77"), QStringLiteral("Приоритет"), this)->hide();
    NewLabel(QStringLiteral("Label78"), QStringLiteral("транспорта"), this)->hide();

    page->addWidget(NewReportsGroup(QStringLiteral(" Дозвон "), QStringLiteral("D"),
                                    QStringLiteral("ComboBoxDialCount"),
                                    QStringLiteral("ComboBoxDialTranspWaitTime"), dial_));
    page->addWidget(NewReportsGroup(QStringLiteral(" SMS "), QStringLiteral("S"),
                                    QStringLiteral("ComboBoxSMSCount"),
                                    QStringLiteral("ComboBoxSMSTranspWaitTime"), sms_));
    dial_.gps->setTristate(true);
    dial_.gps->setToolTip(
        QStringLiteral("Во время автотрекинга передавать:\nСерый - текущую координату\nЧерный - "
                       "предысторию включая текущую координату"));
    page->addStretch();
    TightenGroups(this);
}

QWidget* ConnectionPageWidget::NewReportsGroup(const QString& title, const QString& letter,
                                               const QString& countName, const QString& waitName,
                                               Reports& reports) {
    QGroupBox* group = NewGroup(title, this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    reports.count = NewList(countName, kAttemptCountItems, group);
    grid->addWidget(NewLabel(QString(), QStringLiteral("Количество"), group), 0, 0);
    grid->addWidget(reports.count, 0, 1, Qt::AlignLeft);
    reports.waitTime = NewList(waitName, kTranspWaitTimeItems, group);
    grid->addWidget(
        NewWrappedLabel(QStringLiteral("Снять данные с передачи, если не переданны за"), group), 1,
        0);
    grid->addWidget(reports.waitTime, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);

    QGroupBox* sources =
        NewGroup(QStringLiteral(" Передавать сообщения от следующих источников "), group);
    auto* boxes = new QGridLayout(sources);
    boxes->setContentsMargins(4, 2, 4, 2);
    boxes->setVerticalSpacing(2);
    const QString prefix = QStringLiteral("CheckBoxMask") + letter;
    for (int i = 0; i < 8; ++i) {
        reports.input[i] = NewCheckBox(prefix + QStringLiteral("Input%1").arg(i + 1),
                                       QStringLiteral("Вх.%1").arg(i + 1), sources);
        boxes->addWidget(reports.input[i], i / 4, i % 4);
    }
    reports.power = NewCheckBox(prefix + QStringLiteral("Power"),
                                QStringLiteral("Неисправность питания"), sources);
    reports.test =
        NewCheckBox(prefix + QStringLiteral("Test"), QStringLiteral("Тестовое сообщение"), sources);
    reports.arm = NewCheckBox(prefix + QStringLiteral("Arm"), QStringLiteral("ОХРАНА"), sources);
    reports.disarm =
        NewCheckBox(prefix + QStringLiteral("Disarm"), QStringLiteral("НАБЛЮДЕНИЕ"), sources);
    reports.gps = NewCheckBox(QStringLiteral("CheckBox") + letter + QStringLiteral("GPS"),
                              QStringLiteral("GPS"), sources);
    boxes->addWidget(reports.power, 2, 0, 1, 2);
    boxes->addWidget(reports.test, 2, 2, 1, 2);
    boxes->addWidget(reports.arm, 3, 0);
    boxes->addWidget(reports.disarm, 3, 1, 1, 2);
    boxes->addWidget(reports.gps, 3, 3);
    grid->addWidget(sources, 2, 0, 1, 2);
    return group;
}

ConnectionPage ConnectionPageWidget::Values() const {
    ConnectionPage page;
    page.phone = ToImageText(MaskedText(phone_));
    page.dialCount = dial_.count->currentIndex();
    page.smsCount = sms_.count->currentIndex();
    page.transpPrior = transpPrior_->currentIndex();
    page.notAck = notAck_->isChecked();
    for (int i = 0; i < 8; ++i) {
        page.maskDInput[i] = dial_.input[i]->isChecked();
        page.maskSInput[i] = sms_.input[i]->isChecked();
    }
    page.maskDPower = dial_.power->isChecked();
    page.maskDArm = dial_.arm->isChecked();
    page.maskDDisarm = dial_.disarm->isChecked();
    page.maskDTest = dial_.test->isChecked();
    page.maskSPower = sms_.power->isChecked();
    page.maskSArm = sms_.arm->isChecked();
    page.maskSDisarm = sms_.disarm->isChecked();
    page.maskSTest = sms_.test->isChecked();
    page.dGps = StateOf(dial_.gps);
    page.sGps = sms_.gps->isChecked();
    page.voiceData = voiceData_->currentIndex();
    page.groupNum = groupNum_->currentIndex();
    page.onLineTime = onLineTime_->currentIndex();
    page.notRcInCall = notRcInCall_->isChecked();
    page.dialTranspWaitTime = dial_.waitTime->currentIndex();
    page.smsTranspWaitTime = sms_.waitTime->currentIndex();
    return page;
}

void ConnectionPageWidget::SetValues(const ConnectionPage& page) {
    phone_->setText(FromImageText(page.phone));
    SelectItem(dial_.count, page.dialCount);
    SelectItem(sms_.count, page.smsCount);
    SelectItem(transpPrior_, page.transpPrior);
    notAck_->setChecked(page.notAck);
    for (int i = 0; i < 8; ++i) {
        dial_.input[i]->setChecked(page.maskDInput[i]);
        sms_.input[i]->setChecked(page.maskSInput[i]);
    }
    dial_.power->setChecked(page.maskDPower);
    dial_.arm->setChecked(page.maskDArm);
    dial_.disarm->setChecked(page.maskDDisarm);
    dial_.test->setChecked(page.maskDTest);
    sms_.power->setChecked(page.maskSPower);
    sms_.arm->setChecked(page.maskSArm);
    sms_.disarm->setChecked(page.maskSDisarm);
    sms_.test->setChecked(page.maskSTest);
    dial_.gps->setCheckState(CheckStateOf(page.dGps));
    sms_.gps->setChecked(page.sGps);
    SelectItem(voiceData_, page.voiceData);
    SelectItem(groupNum_, page.groupNum);
    SelectItem(onLineTime_, page.onLineTime);
    notRcInCall_->setChecked(page.notRcInCall);
    SelectItem(dial_.waitTime, page.dialTranspWaitTime);
    SelectItem(sms_.waitTime, page.smsTranspWaitTime);
}

void ConnectionPageWidget::StorePage(Images& images, int pageType) {
    StoreConnectionPage(Values(), images, pageType);
}

void ConnectionPageWidget::LoadPage(Images& images, int pageType) {
    heading_->setText(FromUtf8(ConnectionHeading(pageType)));
    SetValues(LoadConnectionPage(images, pageType));
}

}  // namespace kvx
