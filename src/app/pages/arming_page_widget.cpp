// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/arming_page_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/pages/key_grid.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/arming_page.h"
#include "model/control_names.h"
#include "model/item_lists.h"
#include "model/limits.h"

namespace kvx {

namespace {

constexpr int kPulsArm = 2;  // the button continued by Label22

QGroupBox* NewActionGroup(const QString& title, const std::array<std::string_view, 7>& names,
                          std::array<QComboBox*, 7>& lists, QCheckBox* gps, QWidget* parent) {
    // Two pairs a row, so the two groups fit one above the other.
    QGroupBox* group = NewGroup(title, parent);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    AddActionLists(grid, names, lists, group);
    gps->setParent(group);
    grid->addWidget(gps, 3, 2, 1, 2);
    return group;
}

}  // namespace

ArmingPageWidget::ArmingPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel4"));
    QVBoxLayout* page = NewPageLayout(this);

    QGroupBox* modes = NewGroup(QStringLiteral(" Режим входа "), this);
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->setSpacing(1);
    const QString names[4] = {
        QStringLiteral("RadioButtonPulsAD"), QStringLiteral("RadioButtonLevelAD"),
        QStringLiteral("RadioButtonPulsARM"), QStringLiteral("RadioButtonTouchAD")};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        QString caption = FromUtf8(kArmModeItems[i]);
        // The level button's caption is wider than the page: two lines.
        if (i == 1) caption.replace(QStringLiteral(", от"), QStringLiteral(",\nот"));
        mode_[i] = NewRadio(names[i], caption, modes);
        group->addButton(mode_[i], i);
        modeColumn->addWidget(mode_[i]);
        if (i == kPulsArm) {
            pulsArmContinuation_ =
                NewLabel(QStringLiteral("Label22"), FromUtf8(kArmModePulsArmContinuation), modes);
            // Indented to line up with the button's caption.
            pulsArmContinuation_->setIndent(mode_[i]->iconSize().width() + 8);
            pulsArmContinuation_->installEventFilter(this);
            modeColumn->addWidget(pulsArmContinuation_);
        }
    }
    page->addWidget(modes);

    delayArm_ =
        new NumericUpDown(QStringLiteral("EditDelayARM"), QStringLiteral("UpDownDelayARM"), this);
    delayArm_->setLimits(kDelayArmLimits);
    auto* delayRow = new QHBoxLayout;
    delayRow->setContentsMargins(4, 0, 4, 0);
    delayRow->addWidget(NewLabel(
        QString(), QStringLiteral("Задержка взвода после поступления\nактивного уровня, С"), this));
    delayRow->addStretch();
    delayRow->addWidget(delayArm_);
    page->addLayout(delayRow);

    sendGpsOnArm_ = NewCheckBox(QStringLiteral("CheckBoxSendGPS_onARM"),
                                QStringLiteral("Послать один GPS отчет"), this);
    sendGpsOnDisarm_ = NewCheckBox(QStringLiteral("CheckBoxSendGPS_onDISARM"),
                                   QStringLiteral("Послать один GPS отчет"), this);
    page->addWidget(NewActionGroup(QStringLiteral("При переходе в реж. ОХРАНА "), kArmToRele,
                                   armToRele_, sendGpsOnArm_, this));
    page->addWidget(NewActionGroup(QStringLiteral(" Переход в НАБЛЮДЕНИЕ "), kDisarmToRele,
                                   disarmToRele_, sendGpsOnDisarm_, this));

    adHint_ = NewList(QStringLiteral("ComboBoxADHint"), kAdHintItems, this);
    auto* hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(4, 0, 4, 0);
    hintRow->addWidget(NewLabel(QString(), QStringLiteral("В сообщении передавать"), this));
    hintRow->addWidget(adHint_);
    hintRow->addStretch();
    page->addLayout(hintRow);

    keys_ = new KeyGrid(this);
    page->addWidget(keys_, 0, Qt::AlignLeft);
    page->addStretch();
    TightenGroups(this);
}

bool ArmingPageWidget::eventFilter(QObject* watched, QEvent* event) {
    // The label is the second line of the third button's caption, so a click on it is a click
    // on the button.
    if (watched == pulsArmContinuation_ && event->type() == QEvent::MouseButtonPress) {
        mode_[kPulsArm]->setFocus(Qt::MouseFocusReason);
        if (!mode_[kPulsArm]->isChecked()) mode_[kPulsArm]->setChecked(true);
        return true;
    }
    return PageWidget::eventFilter(watched, event);
}

ArmingPage ArmingPageWidget::Values() const {
    ArmingPage page;
    for (int i = 0; i < 4; ++i) {
        if (mode_[i]->isChecked()) {
            page.mode = i;
            break;
        }
    }
    page.delayArm = delayArm_->value();
    for (int i = 0; i < 7; ++i) {
        page.armToRele[i] = armToRele_[i]->currentIndex();
        page.disarmToRele[i] = disarmToRele_[i]->currentIndex();
    }
    page.adHint = adHint_->currentIndex();
    page.sendGpsOnArm = sendGpsOnArm_->isChecked();
    page.sendGpsOnDisarm = sendGpsOnDisarm_->isChecked();
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        page.keyCode[row] = ToImageText(keys_->keyCode(row));
        page.userName[row] = ToImageText(keys_->userName(row));
    }
    return page;
}

void ArmingPageWidget::SetValues(const ArmingPage& page) {
    if (page.mode >= 0 && page.mode < 4) mode_[page.mode]->setChecked(true);
    delayArm_->setValue(page.delayArm);
    for (int i = 0; i < 7; ++i) {
        SelectItem(armToRele_[i], page.armToRele[i]);
        SelectItem(disarmToRele_[i], page.disarmToRele[i]);
    }
    SelectItem(adHint_, page.adHint);
    sendGpsOnArm_->setChecked(page.sendGpsOnArm);
    sendGpsOnDisarm_->setChecked(page.sendGpsOnDisarm);
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        keys_->setKey(row, FromImageText(page.keyCode[row]), FromImageText(page.userName[row]));
    }
}

void ArmingPageWidget::CommitEdits() {
    keys_->CommitEdits();
}

void ArmingPageWidget::StorePage(Images& images, int pageType) {
    CommitEdits();
    StoreArmingPage(Values(), images, pageType);
}

void ArmingPageWidget::LoadPage(Images& images, int pageType) {
    keys_->Prepare();
    SetValues(LoadArmingPage(images, pageType));
}

}  // namespace kvx
