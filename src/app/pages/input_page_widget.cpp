// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/input_page_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/control_names.h"
#include "model/input_page.h"
#include "model/item_lists.h"
#include "model/limits.h"

namespace kvx {

namespace {

QSlider* NewBarrier(const QString& name, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(kBarrierLimits.min, kBarrierLimits.max);
    bar->setSingleStep(kBarrierLimits.step);
    bar->setPageStep(16);
    return bar;
}

QLabel* NewValueLabel(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = NewLabel(name, text, parent);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00.0 %")) + 6);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Actions on becoming active or passive: two pairs a row, the mode change last, so the two
// groups fit one above the other.
QGroupBox* NewActionGroup(const QString& title, const std::array<std::string_view, 7>& names,
                          const QString& modeName, std::array<QComboBox*, 7>& lists,
                          QComboBox*& mode, QWidget* parent) {
    QGroupBox* group = NewGroup(title, parent);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(4);
    AddActionLists(grid, names, lists, group);
    mode = NewList(modeName, kArmDisModeItems, group);
    // The longest mode may be cut short in the closed box; the open list shows it whole.
    WidenPopup(mode);
    mode->setMinimumContentsLength(8);
    QLabel* modeCaption = NewLabel(QString(), QStringLiteral("Изменить\nрежим на"), group);
    grid->addWidget(modeCaption, 3, 2);
    grid->setRowMinimumHeight(3, modeCaption->sizeHint().height());
    grid->addWidget(mode, 3, 3);
    return group;
}

}  // namespace

InputPageWidget::InputPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel6"));
    QVBoxLayout* page = NewPageLayout(this);
    page->setContentsMargins(2, 2, 2, 2);
    page->setSpacing(1);

    // The heading shares its row with the first name, so the page fits its area.
    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setVerticalSpacing(1);
    heading_ = NewHeading(QStringLiteral("Label10"), this);
    sensEn_ = NewCheckBox(QStringLiteral("CheckBoxSensEn"), QStringLiteral("Разрешен"), this);
    top->addWidget(heading_, 0, 0);
    top->addWidget(sensEn_, 0, 1);
    sensName_ = NewNameBox(QStringLiteral("ComboBoxSensName"), kSensNameItems, this);
    sensActSt_ = NewNameBox(QStringLiteral("ComboBoxSensActSt"), kSensStateItems, this);
    sensPassSt_ = NewNameBox(QStringLiteral("ComboBoxSensPassSt"), kSensStateItems, this);
    top->addWidget(NewLabel(QString(), QStringLiteral("Название входа"), this), 0, 2,
                   Qt::AlignRight);
    top->addWidget(sensName_, 0, 3);
    top->addWidget(NewLabel(QString(), QStringLiteral("Название активного состояния входа"), this),
                   1, 0, 1, 3);
    top->addWidget(sensActSt_, 1, 3);
    top->addWidget(NewLabel(QString(), QStringLiteral("Название пассивного состояния входа"), this),
                   2, 0, 1, 3);
    top->addWidget(sensPassSt_, 2, 3);
    top->setColumnStretch(2, 1);
    page->addLayout(top);

    auto* kind = new QHBoxLayout;
    kind->setContentsMargins(0, 0, 0, 0);
    sensType_ = NewList(QStringLiteral("ComboBoxSensType"), kSensTypeItems, this);
    averageTime_ = NewList(QStringLiteral("ComboBoxAverageTime"), kAverageTimeItems, this);
    // Both captions take two lines: one line each is wider than the page.
    kind->addWidget(NewLabel(QString(), QStringLiteral("Тип\nвхода"), this));
    kind->addWidget(sensType_);
    kind->addWidget(NewLabel(QString(), QStringLiteral("Время усреднения\nвходного сгнала"), this),
                    1, Qt::AlignRight);
    kind->addWidget(averageTime_);
    page->addLayout(kind);

    QGroupBox* level = NewGroup(QStringLiteral(" Активный входной уровень "), this);
    sensActLevel_ = NewList(QStringLiteral("ComboBoxSensActLevel"), kSensActLevelItems, level);
    WidenPopup(sensActLevel_);
    (new QVBoxLayout(level))->addWidget(sensActLevel_);
    page->addWidget(level);

    QGroupBox* zone = NewGroup(QStringLiteral(" Границы тревожной зоны "), this);
    auto* zoneGrid = new QGridLayout(zone);
    zoneGrid->setVerticalSpacing(0);
    hiBarrier_ = NewBarrier(QStringLiteral("TrackBarHiBarrier"), zone);
    loBarrier_ = NewBarrier(QStringLiteral("TrackBarLoBarrier"), zone);
    levelBar_ = new QProgressBar(zone);
    levelBar_->setObjectName(QStringLiteral("ProgressBarCurrentVal"));
    levelBar_->setRange(0, 255);
    levelBar_->setValue(0);
    levelBar_->setTextVisible(false);
    levelBar_->setMaximumHeight(14);
    hiBarrierLabel_ = NewValueLabel(QStringLiteral("LabelHiBarrier"), QStringLiteral("0"), zone);
    currentValueLabel_ =
        NewValueLabel(QStringLiteral("LabelCurrentVal"), QStringLiteral("0 В"), zone);
    currentValueLabel_->setAutoFillBackground(true);
    loBarrierLabel_ = NewValueLabel(QStringLiteral("LabelLoBarrier"), QStringLiteral("0"), zone);
    unitButton_ = new QPushButton(QStringLiteral("В"), zone);
    unitButton_->setObjectName(QStringLiteral("ButtonVoltPerc"));
    unitButton_->setFixedSize(unitButton_->fontMetrics().horizontalAdvance(u'%') + 16,
                              unitButton_->fontMetrics().height() + 4);
    zoneGrid->addWidget(NewLabel(QString(), QStringLiteral("Верхняя граница"), zone), 0, 0);
    zoneGrid->addWidget(hiBarrier_, 0, 1);
    zoneGrid->addWidget(hiBarrierLabel_, 0, 2);
    zoneGrid->addWidget(NewLabel(QString(), QStringLiteral("Текущее значение"), zone), 1, 0);
    zoneGrid->addWidget(levelBar_, 1, 1);
    zoneGrid->addWidget(currentValueLabel_, 1, 2);
    zoneGrid->addWidget(unitButton_, 1, 3);
    zoneGrid->addWidget(NewLabel(QString(), QStringLiteral("Нижняя граница"), zone), 2, 0);
    zoneGrid->addWidget(loBarrier_, 2, 1);
    zoneGrid->addWidget(loBarrierLabel_, 2, 2);
    zoneGrid->setColumnStretch(1, 1);
    page->addWidget(zone);

    zone24h_ =
        NewCheckBox(QStringLiteral("CheckBox24HZone"),
                    QStringLiteral("Всегда контролировать этот вход (24 часа в сутки)"), this);
    page->addWidget(zone24h_);

    auto* times = new QGridLayout;
    times->setContentsMargins(0, 0, 0, 0);
    times->setVerticalSpacing(0);
    alarmDelay_ = new NumericUpDown(QStringLiteral("EditAlarmDelay"),
                                    QStringLiteral("UpDownDelayTime"), this);
    alarmDelay_->setLimits(kAlarmDelayLimits);
    recoveryTime_ = new NumericUpDown(QStringLiteral("EditRecoveryTime"),
                                      QStringLiteral("UpDownRecoveryTime"), this);
    recoveryTime_->setLimits(kRecoveryTimeLimits);
    times->addWidget(NewLabel(QString(),
                              QStringLiteral("Задержка выдачи сигнального сообщения\nи управления "
                                             "реле при активизации входа, С"),
                              this),
                     0, 0);
    times->addWidget(alarmDelay_, 0, 1);
    times->addWidget(NewLabel(QString(),
                              QStringLiteral("Время восстановления опроса\nдатчика после "
                                             "срабатывания, Мин"),
                              this),
                     1, 0);
    times->addWidget(recoveryTime_, 1, 1);
    times->setColumnStretch(0, 1);
    page->addLayout(times);

    releToAlarm_ =
        NewCheckBox(QStringLiteral("CheckBoxReleToAlarm"),
                    QStringLiteral("Все реле/выходы управляется тревожным событием"), this);
    z24hAlarmBlock_ = NewCheckBox(
        QStringLiteral("CheckBoxZ24HAlarmBlock"),
        // Two lines: the caption is wider than the page.
        QStringLiteral("Отменить отложенные тревоги у входов\nв 24-х часовой зоне"), this);
    page->addWidget(releToAlarm_);
    page->addWidget(z24hAlarmBlock_);

    page->addWidget(NewActionGroup(QStringLiteral(" При переходе в акт. сост. "), kActRele,
                                   QStringLiteral("ComboBoxActArmDisMode"), actRele_,
                                   actArmDisMode_, this));
    page->addWidget(NewActionGroup(QStringLiteral(" При переходе в пасс. сост. "), kPassRele,
                                   QStringLiteral("ComboBoxPassArmDisMode"), passRele_,
                                   passArmDisMode_, this));

    QGroupBox* alarm = NewGroup(QStringLiteral(" При возникновении тревожного события "), this);
    auto* alarmGrid = new QGridLayout(alarm);
    alarmGrid->setVerticalSpacing(2);
    gpsAction_ = NewList(QStringLiteral("ComboBoxGPSAction"), kGpsActionItems, alarm);
    WidenPopup(gpsAction_);
    listenNum_ = NewList(QStringLiteral("ComboBoxListenNum"), kListenNumItems, alarm);
    alarmGrid->addWidget(gpsAction_, 0, 0, 1, 2);
    alarmGrid->addWidget(
        NewLabel(QString(), QStringLiteral("Установить голосовое соединение по номеру"), alarm), 1,
        0);
    alarmGrid->addWidget(listenNum_, 1, 1, Qt::AlignLeft);
    alarmGrid->setColumnStretch(0, 1);
    page->addWidget(alarm);
    page->addStretch();
    TightenGroups(this);
    // The fullest page: slimmer lists keep it inside the page area.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->setFixedHeight(box->fontMetrics().height() + 6);
    }

    connect(hiBarrier_, &QSlider::valueChanged, this, &InputPageWidget::OnHiBarrierChanged);
    connect(loBarrier_, &QSlider::valueChanged, this, &InputPageWidget::OnLoBarrierChanged);
}

void InputPageWidget::OnHiBarrierChanged(int value) {
    if (value < loBarrier_->value()) loBarrier_->setValue(value);
}

void InputPageWidget::OnLoBarrierChanged(int value) {
    if (value > hiBarrier_->value()) hiBarrier_->setValue(value);
}

InputPage InputPageWidget::Values() const {
    InputPage page;
    page.sensEn = sensEn_->isChecked();
    page.sensName = ToImageText(sensName_->currentText());
    page.sensActSt = ToImageText(sensActSt_->currentText());
    page.sensPassSt = ToImageText(sensPassSt_->currentText());
    page.sensType = sensType_->currentIndex();
    page.sensActLevel = sensActLevel_->currentIndex();
    page.hiBarrier = hiBarrier_->value();
    page.loBarrier = loBarrier_->value();
    page.zone24h = zone24h_->isChecked();
    page.listenNum = listenNum_->currentIndex();
    page.releToAlarm = releToAlarm_->isChecked();
    page.z24hAlarmBlock = z24hAlarmBlock_->isChecked();
    page.averageTime = averageTime_->currentIndex();
    page.alarmDelay = alarmDelay_->value();
    page.recoveryTime = recoveryTime_->value();
    for (int i = 0; i < 7; ++i) {
        page.actRele[i] = actRele_[i]->currentIndex();
        page.passRele[i] = passRele_[i]->currentIndex();
    }
    page.actArmDisMode = actArmDisMode_->currentIndex();
    page.passArmDisMode = passArmDisMode_->currentIndex();
    page.gpsAction = gpsAction_->currentIndex();
    return page;
}

void InputPageWidget::SetValues(const InputPage& page) {
    sensEn_->setChecked(page.sensEn);
    sensName_->setEditText(FromImageText(page.sensName));
    sensActSt_->setEditText(FromImageText(page.sensActSt));
    sensPassSt_->setEditText(FromImageText(page.sensPassSt));
    SelectItem(sensType_, page.sensType);
    SelectItem(sensActLevel_, page.sensActLevel);
    // Upper first: a record whose lower limit lies above the upper shows both at the lower.
    hiBarrier_->setValue(page.hiBarrier);
    loBarrier_->setValue(page.loBarrier);
    zone24h_->setChecked(page.zone24h);
    SelectItem(averageTime_, page.averageTime);
    alarmDelay_->setValue(page.alarmDelay);
    recoveryTime_->setValue(page.recoveryTime);
    SelectItem(listenNum_, page.listenNum);
    releToAlarm_->setChecked(page.releToAlarm);
    z24hAlarmBlock_->setChecked(page.z24hAlarmBlock);
    for (int i = 0; i < 7; ++i) {
        SelectItem(actRele_[i], page.actRele[i]);
        SelectItem(passRele_[i], page.passRele[i]);
    }
    SelectItem(actArmDisMode_, page.actArmDisMode);
    SelectItem(passArmDisMode_, page.passArmDisMode);
    SelectItem(gpsAction_, page.gpsAction);
}

void InputPageWidget::StorePage(Images& images, int pageType) {
    StoreInputPage(Values(), images, pageType);
}

void InputPageWidget::LoadPage(Images& images, int pageType) {
    heading_->setText(FromUtf8(InputHeading(pageType)));
    SetValues(LoadInputPage(images, pageType));
}

}  // namespace kvx
