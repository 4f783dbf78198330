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

#include "app/model_text.h"
#include "app/pages/bound_controls.h"
#include "app/pages/level_chart.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/input_page.h"
#include "model/item_lists.h"

namespace kvx {

using namespace fields;

namespace {

// The slider is named by the field's control, and its range and single step come from the field's
// limits. The field must therefore carry limits. A page step moves it by 16.
QSlider* NewBarrier(const FieldRef<FieldKind::Number>& f, QWidget* parent) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(FromUtf8(f.field.control));
    bar->setRange(f.field.limits->min, f.field.limits->max);
    bar->setSingleStep(f.field.limits->step);
    bar->setPageStep(16);
    return bar;
}

// The minimum width fits "00.0 %" plus 6 pixels, and the text is right-aligned, so changing values
// and units do not shift the sliders.
QLabel* NewValueLabel(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = NewLabel(name, text, parent);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00.0 %")) + 6);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Actions on becoming active or passive: two pairs a row, the mode change last, so the two
// groups fit one above the other.
QGroupBox* NewActionGroup(const std::array<FieldRef<FieldKind::List>, 7>& actions,
                          const FieldRef<FieldKind::List>& modeField, QWidget* parent) {
    // AddActionLists fills rows 0–3 but leaves row 3's second pair empty. The mode caption and
    // list take that pair, columns 2 and 3.
    QGroupBox* group = NewGroup(GroupTitle(modeField.field.group), parent);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(4);
    AddActionLists(grid, actions, group);
    QComboBox* mode = NewList(modeField, group);
    // The longest mode may be cut short in the closed box; the open list shows it whole.
    WidenPopup(mode);
    mode->setMinimumContentsLength(8);
    // The caption breaks before "режим".
    QLabel* modeCaption = NewLabel(QString(), Caption(modeField.field, "режим"), group);
    grid->addWidget(modeCaption, 3, 2);
    // Row 3 is kept at least as tall as the mode caption, which can take two lines, so the tight
    // vertical spacing does not clip it.
    grid->setRowMinimumHeight(3, modeCaption->sizeHint().height());
    grid->addWidget(mode, 3, 3);
    return group;
}

}  // namespace

// Builds the fullest page top to bottom: heading and names, input type, active level, the limits
// zone with the live level and chart, times, flags, two action groups and the alarm group. After
// TightenGroups, every list is set to a fixed slim height. The two limit sliders are linked last,
// so each keeps the lower limit at or below the upper one.
InputPageWidget::InputPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel6"));
    QVBoxLayout* page = NewPageLayout(this);
    // Narrower margins and spacing are set here, on top of the page layout.
    page->setContentsMargins(2, 2, 2, 2);
    page->setSpacing(1);

    // The heading shares its row with the first name, so the page fits its area.
    auto* top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setVerticalSpacing(1);
    heading_ = NewHeading(QStringLiteral("Label10"), this);
    top->addWidget(heading_, 0, 0);
    // The enable flag takes row 0, column 1, between the heading and the name caption.
    top->addWidget(NewCheckBox(kSensEn, this), 0, 1);
    // Each editable name box offers its own item list; the two state boxes share one list.
    QComboBox* name = NewNameBox(kSensName, kSensNameItems, this);
    QComboBox* activeName = NewNameBox(kSensActSt, kSensStateItems, this);
    QComboBox* passiveName = NewNameBox(kSensPassSt, kSensStateItems, this);
    top->addWidget(NewLabel(QString(), Caption(kSensName.field), this), 0, 2, Qt::AlignRight);
    top->addWidget(name, 0, 3);
    // The state captions span columns 0–2, so each reaches its box in column 3.
    top->addWidget(NewLabel(QString(), Caption(kSensActSt.field), this), 1, 0, 1, 3);
    top->addWidget(activeName, 1, 3);
    top->addWidget(NewLabel(QString(), Caption(kSensPassSt.field), this), 2, 0, 1, 3);
    top->addWidget(passiveName, 2, 3);
    top->setColumnStretch(2, 1);
    page->addLayout(top);

    auto* kind = new QHBoxLayout;
    kind->setContentsMargins(0, 0, 0, 0);
    QComboBox* type = NewList(kSensType, this);
    QComboBox* averageTime = NewList(kAverageTime, this);
    // Both captions take two lines: one line each is wider than the page.
    kind->addWidget(NewLabel(QString(), Caption(kSensType.field, "входа"), this));
    kind->addWidget(type);
    // Stretch 1 lets this caption take the row's spare width, and right alignment keeps it next to
    // its list.
    kind->addWidget(NewLabel(QString(), Caption(kAverageTime.field, "входного"), this), 1,
                    Qt::AlignRight);
    kind->addWidget(averageTime);
    page->addLayout(kind);

    QGroupBox* level = NewGroup(GroupTitle(kSensActLevel.field.caption), this);
    sensActLevel_ = NewList(kSensActLevel, level);
    WidenPopup(sensActLevel_);
    (new QVBoxLayout(level))->addWidget(sensActLevel_);
    page->addWidget(level);

    QGroupBox* zone = NewGroup(GroupTitle(kLoBarrier.field.group), this);
    auto* zoneGrid = new QGridLayout(zone);
    zoneGrid->setVerticalSpacing(0);
    hiBarrier_ = NewBarrier(kHiBarrier, zone);
    loBarrier_ = NewBarrier(kLoBarrier, zone);
    levelBar_ = new QProgressBar(zone);
    levelBar_->setObjectName(QStringLiteral("ProgressBarCurrentVal"));
    // The level bar runs from 0 to 255 and shows no text; its value is written to the label beside
    // it.
    levelBar_->setRange(0, 255);
    levelBar_->setValue(0);
    levelBar_->setTextVisible(false);
    levelBar_->setMaximumHeight(14);
    hiBarrierLabel_ = NewValueLabel(QStringLiteral("LabelHiBarrier"), QStringLiteral("0"), zone);
    currentValueLabel_ =
        NewValueLabel(QStringLiteral("LabelCurrentVal"), QStringLiteral("0 В"), zone);
    // The current-value label fills its background, so it stands out from the two limit labels.
    currentValueLabel_->setAutoFillBackground(true);
    loBarrierLabel_ = NewValueLabel(QStringLiteral("LabelLoBarrier"), QStringLiteral("0"), zone);
    unitButton_ = new QPushButton(zone);
    unitButton_->setObjectName(QStringLiteral("ButtonVoltPerc"));
    // Sets the initial unit caption, which stores it in a property and shows its text.
    SetUnitCaption("В");
    // The button is sized for a '%' plus padding, so swapping captions never resizes it.
    unitButton_->setFixedSize(unitButton_->fontMetrics().horizontalAdvance(u'%') + 16,
                              unitButton_->fontMetrics().height() + 4);
    zoneGrid->addWidget(NewLabel(QString(), tr("Верхняя граница"), zone), 0, 0);
    zoneGrid->addWidget(hiBarrier_, 0, 1);
    zoneGrid->addWidget(hiBarrierLabel_, 0, 2);
    zoneGrid->addWidget(NewLabel(QString(), tr("Текущее значение"), zone), 1, 0);
    zoneGrid->addWidget(levelBar_, 1, 1);
    zoneGrid->addWidget(currentValueLabel_, 1, 2);
    zoneGrid->addWidget(unitButton_, 1, 3);
    zoneGrid->addWidget(NewLabel(QString(), tr("Нижняя граница"), zone), 2, 0);
    zoneGrid->addWidget(loBarrier_, 2, 1);
    zoneGrid->addWidget(loBarrierLabel_, 2, 2);
    // The chart of the last minutes under the limits it is drawn against, the button beside it.
    auto* chartRow = new QHBoxLayout;
    levelChart_ = new LevelChart(zone);
    levelChart_->setFixedHeight(kLevelChartHeight);
    measureButton_ = new QPushButton(tr("Установить по измерению"), zone);
    measureButton_->setObjectName(QStringLiteral("ButtonLimitsFromLevel"));
    // The measurement button starts disabled.
    measureButton_->setEnabled(false);
    chartRow->addWidget(levelChart_, 1);
    chartRow->addWidget(measureButton_, 0, Qt::AlignBottom);
    zoneGrid->addLayout(chartRow, 3, 0, 1, 4);
    zoneGrid->setColumnStretch(1, 1);
    page->addWidget(zone);

    page->addWidget(NewCheckBox(kZone24h, this));

    auto* times = new QGridLayout;
    times->setContentsMargins(0, 0, 0, 0);
    times->setVerticalSpacing(0);
    // The arrow pair is named "UpDownDelayTime" instead of the name derived from the field.
    NumericUpDown* alarmDelay = NewUpDown(kAlarmDelay, this, QStringLiteral("UpDownDelayTime"));
    NumericUpDown* recoveryTime = NewUpDown(kInputRecoveryTime, this);
    // Both captions break onto two lines, before "и управления" and before "датчика".
    times->addWidget(NewLabel(QString(), Caption(kAlarmDelay.field, "и управления"), this), 0, 0);
    times->addWidget(alarmDelay, 0, 1);
    times->addWidget(NewLabel(QString(), Caption(kInputRecoveryTime.field, "датчика"), this), 1, 0);
    times->addWidget(recoveryTime, 1, 1);
    times->setColumnStretch(0, 1);
    page->addLayout(times);

    page->addWidget(NewCheckBox(kReleToAlarm, this));
    // Two lines: the caption is wider than the page.
    page->addWidget(NewCheckBox(kZ24hAlarmBlock, this, "в 24-х"));

    // The active and passive groups use the same builder, each with its own seven lists and mode
    // field.
    page->addWidget(NewActionGroup(kActReleLists, kActArmDisMode, this));
    page->addWidget(NewActionGroup(kPassReleLists, kPassArmDisMode, this));

    // The list's caption is its group's title.
    QGroupBox* alarm = NewGroup(GroupTitle(kGpsAction.field.caption), this);
    auto* alarmGrid = new QGridLayout(alarm);
    alarmGrid->setVerticalSpacing(2);
    QComboBox* gpsAction = NewList(kGpsAction, alarm);
    WidenPopup(gpsAction);
    QComboBox* listen = NewList(kListenNum, alarm);
    // The GPS action list spans both columns above the listen row.
    alarmGrid->addWidget(gpsAction, 0, 0, 1, 2);
    alarmGrid->addWidget(NewLabel(QString(), Caption(kListenNum.field), alarm), 1, 0);
    alarmGrid->addWidget(listen, 1, 1, Qt::AlignLeft);
    alarmGrid->setColumnStretch(0, 1);
    page->addWidget(alarm);
    page->addStretch();
    TightenGroups(this);
    // The fullest page: slimmer lists keep it inside the page area.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        // This covers every list created so far, including those inside groups; each is one font
        // height plus 6 pixels tall.
        box->setFixedHeight(box->fontMetrics().height() + 6);
    }

    // The sliders are connected only here, so building them above never triggers the linked
    // adjustment.
    connect(hiBarrier_, &QSlider::valueChanged, this, &InputPageWidget::OnHiBarrierChanged);
    connect(loBarrier_, &QSlider::valueChanged, this, &InputPageWidget::OnLoBarrierChanged);
}

// Moving the upper limit below the lower one drags the lower one down with it. For example, with
// lower at 100, moving upper to 80 sets lower to 80. That change then calls
// OnLoBarrierChanged(80), which stops because 80 is not above 80.
void InputPageWidget::OnHiBarrierChanged(int value) {
    if (value < loBarrier_->value()) loBarrier_->setValue(value);
}

// Moving the lower limit above the upper one drags the upper one up with it.
void InputPageWidget::OnLoBarrierChanged(int value) {
    if (value > hiBarrier_->value()) hiBarrier_->setValue(value);
}

// Writes first the slider whose new value cannot cross the other, so, given lo ≤ hi, neither write
// drags the other. Example: with lower 10 and upper 20, new limits (30, 40) take the first branch.
// Upper becomes 40, which is still at least 10, and then lower becomes 30.
void InputPageWidget::SetLimits(int lo, int hi) {
    if (lo > hiBarrier_->value()) {
        hiBarrier_->setValue(hi);
        loBarrier_->setValue(lo);
    } else {
        loBarrier_->setValue(lo);
        hiBarrier_->setValue(hi);
    }
}

// Every bound control on this page is read by the binding walk, the limits included; nothing is
// read directly.
InputPage InputPageWidget::Values() const {
    InputPage page;
    ReadBound(bindings::kInput, *this, page);
    return page;
}

void InputPageWidget::SetValues(const InputPage& page) {
    // The two limit controls are named in `own`, so ShowBound skips them and they are set below in
    // a fixed order.
    ShowBound(bindings::kInput, *this, page, {kLoBarrier.field.control, kHiBarrier.field.control});
    // Upper first: a record whose lower limit lies above the upper shows both at the lower.
    hiBarrier_->setValue(page.hiBarrier);
    loBarrier_->setValue(page.loBarrier);
}

void InputPageWidget::StorePage(Images& images, int pageType) {
    StoreInputPage(Values(), images, pageType);
}

void InputPageWidget::LoadPage(Images& images, int pageType) {
    // The heading is set from the page type before the values, as on the connection page.
    heading_->setText(ModelText(InputHeading(pageType)));
    SetValues(LoadInputPage(images, pageType));
}

// The caption is kept as the panel words it, apart from the text shown, so the unit does not
// depend on the window's language.
std::string InputPageWidget::UnitCaption() const {
    // The caption comes back from the button's property, converted to a UTF-8 std::string. It is
    // not read from the translated text shown on the button.
    return unitButton_->property("unitCaption").toString().toStdString();
}

void InputPageWidget::SetUnitCaption(const std::string& caption) {
    // Stores the untranslated caption, then shows its model text on the button.
    unitButton_->setProperty("unitCaption", QString::fromStdString(caption));
    unitButton_->setText(ModelText(caption));
}

}  // namespace kvx
