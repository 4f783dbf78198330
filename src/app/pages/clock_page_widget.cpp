// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/clock_page_widget.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/pages/bound_controls.h"
#include "app/pages/page_ui.h"
#include "model/clock_page.h"
#include "model/fields.h"

namespace kvx {

namespace {

// Test times show an empty position as '-', so a point that is off reads "--:--", the same as
// a stored time that was out of range.
constexpr char16_t kTimeBlank = u'-';

}  // namespace

// Builds two groups: four test-point rows, then the two clocks with their buttons. Every control
// it keeps is stored in a member, so Values and SetValues read and write the controls directly,
// without the binding walk.
ClockPageWidget::ClockPageWidget(QWidget* parent) : PageWidget(parent) {
    setObjectName(QStringLiteral("Panel2"));
    QVBoxLayout* page = NewPageLayout(this);

    QGroupBox* points = NewGroup(GroupTitle(fields::kTestGroup), this);
    auto* grid = new QGridLayout(points);
    for (int n = 0; n < 4; ++n) {
        const fields::TestPoint& point = fields::kTestPoints[static_cast<std::size_t>(n)];
        // The mask accepts optional digits and fills empty positions with '-', the same character
        // as kTimeBlank. Values relies on that match when it swaps the blanks back to spaces.
        time_[n] =
            NewMaskedEdit(FromUtf8(point.time.field.control), QStringLiteral("00:00;-"), points);
        period_[n] = NewList(point.period, points);
        WidenPopup(period_[n]);
        // Row n holds the period field's caption, then the time edit, then the period list; the
        // time has no label of its own.
        grid->addWidget(NewLabel(QString(), Caption(point.period.field), points), n, 0);
        grid->addWidget(time_[n], n, 1);
        grid->addWidget(period_[n], n, 2);
    }
    // Only the period lists column takes spare width, so the captions and time edits keep their
    // natural size.
    grid->setColumnStretch(2, 1);
    page->addWidget(points);

    QGroupBox* clocks = NewGroup(tr(" Текущее время и дата "), this);
    auto* clockGrid = new QGridLayout(clocks);
    // The escaped \0\0 are literal zeros, so the seconds always read 00 and only the date, hour
    // and minute can be typed; empty positions are spaces.
    controllerClock_ = NewMaskedEdit(QStringLiteral("MaskEditContrCurTime"),
                                     QStringLiteral("00.00.00 00:00:\\0\\0; "), clocks);
    QFont bold = controllerClock_->font();
    bold.setBold(true);
    controllerClock_->setFont(bold);
    // The width is the advance of a full sample time in the bold font plus 14 pixels, so every
    // position fits without scrolling.
    controllerClock_->setFixedWidth(
        controllerClock_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00 00:00:00")) +
        14);
    QPalette blue = controllerClock_->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    controllerClock_->setPalette(blue);
    // Starts with every typable position blank and the fixed seconds shown.
    controllerClock_->setText(QStringLiteral("  .  .     :  :00"));
    setClock_ = new QPushButton(tr("Установить"), clocks);
    setClock_->setObjectName(QStringLiteral("Button2"));

    pcClock_ = NewMaskedEdit(QStringLiteral("MaskEditPCCurTime"),
                             QStringLiteral("00.00.00 00:00:00; "), clocks);
    pcClock_->setReadOnly(true);
    pcClock_->setFocusPolicy(Qt::NoFocus);
    QPalette grey = pcClock_->palette();
    // Painting the base in the window colour makes this read-only clock look unlike the editable
    // one above it.
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    pcClock_->setPalette(grey);
    pcClock_->setText(QStringLiteral("  .  .     :  :  "));
    syncClock_ = new QPushButton(tr("Синхро."), clocks);
    syncClock_->setObjectName(QStringLiteral("Button3"));

    clockGrid->addWidget(NewWrappedLabel(tr("По часам контроллера"), clocks), 0, 0);
    clockGrid->addWidget(controllerClock_, 0, 1);
    clockGrid->addWidget(setClock_, 0, 2);
    clockGrid->addWidget(NewWrappedLabel(tr("По часам компьютера"), clocks), 1, 0);
    clockGrid->addWidget(pcClock_, 1, 1);
    clockGrid->addWidget(syncClock_, 1, 2);
    // The caption column takes the spare width; its labels wrap when space is short.
    clockGrid->setColumnStretch(0, 1);
    page->addWidget(clocks);
    page->addStretch();
    TightenGroups(this);
}

// For each point, reads the period's index and the masked time text. Every '-' becomes a space
// before ToImageText, so a point left off, "--:--", is stored as "  :  ".
ClockPage ClockPageWidget::Values() const {
    ClockPage page;
    for (int n = 0; n < 4; ++n) {
        page.period[n] = period_[n]->currentIndex();
        page.time[n] = ToImageText(MaskedText(time_[n]).replace(kTimeBlank, u' '));
    }
    return page;
}

void ClockPageWidget::SetValues(const ClockPage& page) {
    for (int n = 0; n < 4; ++n) {
        SelectItem(period_[n], page.period[n]);
        // The stored text goes straight into the edit. Spaces in it come back under the mask's '-'
        // blank, which reverses the swap made in Values.
        time_[n]->setText(FromImageText(page.time[n]));
    }
}

void ClockPageWidget::StorePage(Images& images, int pageType) {
    StoreClockPage(Values(), images, pageType);
}

void ClockPageWidget::LoadPage(Images& images, int pageType) {
    SetValues(LoadClockPage(images, pageType));
}

}  // namespace kvx
