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

#include "app/model_text.h"
#include "app/pages/bound_controls.h"
#include "app/pages/key_grid.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"
#include "model/arming_page.h"
#include "model/item_lists.h"

namespace kvx {

using namespace fields;

namespace {

// Index into mode_ and the button-group id of that button, so it is also the mode number Values
// stores when the third button is checked.
constexpr int kPulsArm = 2;  // the button continued by Label22

// Builds one titled group with the seven action lists of a transition and adopts the GPS check
// box. AddActionLists fills rows 0..3, and the seventh list (i = 6) lands on row 3 in columns 0
// and 1. That leaves columns 2 and 3 of row 3 free, and the box takes them.
QGroupBox* NewActionGroup(const QString& title,
                          const std::array<FieldRef<FieldKind::List>, 7>& actions, QCheckBox* gps,
                          QWidget* parent) {
    // Two pairs a row, so the two groups fit one above the other.
    QGroupBox* group = NewGroup(title, parent);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    AddActionLists(grid, actions, group);
    // The box was created with the page as parent; it moves into the group so it lies inside the
    // group's frame.
    gps->setParent(group);
    grid->addWidget(gps, 3, 2, 1, 2);
    return group;
}

}  // namespace

// Builds the page top to bottom: mode buttons, arming delay, the two action groups, the hint list
// and the key grid. The bound controls are later found by the object names given here, so those
// names must stay as they are.
ArmingPageWidget::ArmingPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel4"));
    QVBoxLayout* page = NewPageLayout(this);

    QGroupBox* modes = NewGroup(GroupTitle(kArmMode.field.caption), this);
    auto* modeColumn = new QVBoxLayout(modes);
    modeColumn->setSpacing(1);
    const QString names[4] = {
        QStringLiteral("RadioButtonPulsAD"), QStringLiteral("RadioButtonLevelAD"),
        QStringLiteral("RadioButtonPulsARM"), QStringLiteral("RadioButtonTouchAD")};
    // Button ids are the mode numbers 0..3, the same index mode_ uses.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        QString caption = ModelText(kArmModeItems[i]);
        // The level button's caption is wider than the page: two lines.
        if (i == 1) caption.replace(QStringLiteral(", от"), QStringLiteral(",\nот"));
        mode_[i] = NewRadio(names[i], caption, modes);
        group->addButton(mode_[i], i);
        modeColumn->addWidget(mode_[i]);
        if (i == kPulsArm) {
            pulsArmContinuation_ =
                NewLabel(QStringLiteral("Label22"), ModelText(kArmModePulsArmContinuation), modes);
            // Indented to line up with the button's caption.
            pulsArmContinuation_->setIndent(mode_[i]->iconSize().width() + 8);
            // Routes the label's events to eventFilter, where a press on it acts on the third
            // button.
            pulsArmContinuation_->installEventFilter(this);
            modeColumn->addWidget(pulsArmContinuation_);
        }
    }
    page->addWidget(modes);

    NumericUpDown* delay = NewUpDown(kDelayArm, this);
    auto* delayRow = new QHBoxLayout;
    delayRow->setContentsMargins(4, 0, 4, 0);
    // The caption is split into two lines before the given word, so the label stays narrow beside
    // the up-down.
    delayRow->addWidget(NewLabel(QString(), Caption(kDelayArm.field, "активного"), this));
    delayRow->addStretch();
    delayRow->addWidget(delay);
    page->addLayout(delayRow);

    QCheckBox* gpsOnArm = NewCheckBox(kSendGpsOnArm, this);
    QCheckBox* gpsOnDisarm = NewCheckBox(kSendGpsOnDisarm, this);
    // The first title has no leading space in the window.
    page->addWidget(
        NewActionGroup(tr("При переходе в реж. ОХРАНА "), kArmToReleLists, gpsOnArm, this));
    page->addWidget(
        NewActionGroup(GroupTitle(kDisarmGroup), kDisarmToReleLists, gpsOnDisarm, this));

    QComboBox* hint = NewList(kAdHint, this);
    auto* hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(4, 0, 4, 0);
    hintRow->addWidget(NewLabel(QString(), Caption(kAdHint.field), this));
    hintRow->addWidget(hint);
    hintRow->addStretch();
    page->addLayout(hintRow);

    // Left-aligned at its own width, and the stretch below pushes every row to the top of the
    // page.
    keys_ = new KeyGrid(this);
    page->addWidget(keys_, 0, Qt::AlignLeft);
    page->addStretch();
    TightenGroups(this);
}

// Returning true consumes the press, so the label itself does nothing else with it. Focus and
// check go to the button as a real click would.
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

// Takes the first checked button as the mode. With none checked, mode keeps the value ArmingPage
// starts with. Key codes and user names are turned back into image text row by row.
ArmingPage ArmingPageWidget::Values() const {
    ArmingPage page;
    for (int i = 0; i < 4; ++i) {
        if (mode_[i]->isChecked()) {
            page.mode = i;
            break;
        }
    }
    ReadBound(bindings::kArming, *this, page);
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        page.keyCode[row] = ToImageText(keys_->keyCode(row));
        page.userName[row] = ToImageText(keys_->userName(row));
    }
    return page;
}

void ArmingPageWidget::SetValues(const ArmingPage& page) {
    // A mode outside 0..3 leaves the buttons as they were, so a later Values returns the
    // previously checked mode.
    if (page.mode >= 0 && page.mode < 4) mode_[page.mode]->setChecked(true);
    ShowBound(bindings::kArming, *this, page);
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        keys_->setKey(row, FromImageText(page.keyCode[row]), FromImageText(page.userName[row]));
    }
}

void ArmingPageWidget::CommitEdits() {
    keys_->CommitEdits();
}

void ArmingPageWidget::StorePage(Images& images, int pageType) {
    // Closes an open cell editor first, so text still being typed in the key grid is part of what
    // Values reads.
    CommitEdits();
    StoreArmingPage(Values(), images, pageType);
}

void ArmingPageWidget::LoadPage(Images& images, int pageType) {
    // The grid is prepared before SetValues fills its rows from the images.
    keys_->Prepare();
    SetValues(LoadArmingPage(images, pageType));
}

}  // namespace kvx
