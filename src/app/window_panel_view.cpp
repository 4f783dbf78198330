// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_panel_view.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "app/model_text.h"
#include "app/page_area.h"
#include "app/pages/arming_page_widget.h"
#include "app/pages/clock_page_widget.h"
#include "app/pages/input_page_widget.h"
#include "app/pages/key_grid.h"
#include "app/pages/level_chart.h"
#include "link/com_port.h"
#include "model/fields.h"
#include "model/page_type.h"

namespace kvx {

namespace {

// Takes the bytes as UTF-8 with no other change, for texts that go into widgets as they stand.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

// Every page of a kind shares one widget: any page type of the kind finds it.
InputPageWidget* WindowPanelView::InputPage() const {
    // qobject_cast gives null when no widget is registered for the page or it is of another class,
    // so every caller checks the result before use.
    return qobject_cast<InputPageWidget*>(host_.pages.PageWidgetOf(kFirstInputPage));
}

ClockPageWidget* WindowPanelView::ClockPage() const {
    return qobject_cast<ClockPageWidget*>(host_.pages.PageWidgetOf(kClockPage));
}

ArmingPageWidget* WindowPanelView::ArmingPage() const {
    return qobject_cast<ArmingPageWidget*>(host_.pages.PageWidgetOf(kArmingPage));
}

std::optional<int> WindowPanelView::SelectedPage() {
    return host_.pages.SelectedPage();
}

void WindowPanelView::SetStatusText(int panel, const std::string& text) {
    host_.setStatusPanel(panel, ModelText(text));
}

std::optional<std::array<std::uint8_t, 4>> WindowPanelView::PinBytes() {
    // Copies the PIN field into a zeroed four-byte array, so a field shorter than four bytes
    // leaves the rest zero; the result always holds a value.
    const auto pin = FieldBytes(host_.images.main, fields::kPin);
    std::array<std::uint8_t, 4> bytes{};
    std::copy(pin.begin(), pin.end(), bytes.begin());
    return bytes;
}

std::optional<KeyRows> WindowPanelView::ReadKeyGrid() {
    KeyRows grid;
    ArmingPageWidget* page = ArmingPage();
    if (page == nullptr) return grid;  // every row empty-coded: counts as occupied
    // A name being typed into a row makes it taken: the key must not be placed over it, nor the
    // editor later write the user's text over the key placed there.
    page->CommitEdits();
    // Reads the code and user name of each of the KeyGrid::kRows rows, in row order, after
    // CommitEdits so a half-typed name is already in the grid.
    for (int row = 0; row < KeyGrid::kRows; ++row) {
        grid[static_cast<std::size_t>(row)] = {page->keyGrid()->keyCode(row).toStdString(),
                                               page->keyGrid()->userName(row).toStdString()};
    }
    return grid;
}

void WindowPanelView::WriteKeyRow(int row, const KeyRow& keyRow) {
    // row counts from 1 while the grid counts from 0: row 3 lands in grid row 2. A row outside
    // 1..8, or no arming page, writes nothing.
    if (ArmingPageWidget* page = ArmingPage(); page != nullptr && row >= 1 && row <= 8) {
        page->keyGrid()->setKey(row - 1, Text(keyRow.code), Text(keyRow.name));
    }
}

void WindowPanelView::ShowMessage(const std::string& caption, const std::string& text) {
    // Modal: exec returns only once the user presses OK, with the host's dialog parent above the
    // box.
    QMessageBox box(QMessageBox::Warning, ModelText(caption), ModelText(text), QMessageBox::Ok,
                    host_.dialogParent);
    box.exec();
}

void WindowPanelView::SetPcTime(const std::string& text) {
    // Without a clock page the text is dropped.
    if (ClockPageWidget* page = ClockPage()) page->pcClockEdit()->setText(Text(text));
}

void WindowPanelView::SetControllerTime(const std::string& text) {
    if (ClockPageWidget* page = ClockPage()) page->controllerClockEdit()->setText(Text(text));
}

void WindowPanelView::ShowLevel(int level) {
    InputPageWidget* page = InputPage();
    if (page == nullptr) return;
    // The bar is set first because the labels and the alarm colour that follow both read its
    // value.
    page->levelBar()->setValue(level);
    UpdateLevelLabels();
    UpdateAlarmColour();
}

void WindowPanelView::RecordLevel(int input, int level) {
    // The shown input's chart moves with the ShowLevel that follows.
    levels_.Add(host_.port.Port(), input, LevelHistory::Clock::now(), level);
}

std::optional<int> WindowPanelView::ShownInput() const {
    const int page = host_.pages.SelectedPage();
    // Only an input page names an input; PageRecord gives that input's number from the page.
    if (PageKindOf(page) != PageKind::Input) return std::nullopt;
    return PageRecord(page);
}

LimitProposal WindowPanelView::ProposedLimits() const {
    const std::optional<int> input = ShownInput();
    // With no input page selected, a default-built proposal is returned.
    if (!input) return {};
    return ProposeLimits(levels_.Of(*input).Window(LevelHistory::Clock::now()));
}

void WindowPanelView::UpdateChart() {
    InputPageWidget* page = InputPage();
    const std::optional<int> input = ShownInput();
    if (page == nullptr || !input) return;
    // The history follows the current port before it is read, so the chart shows samples of the
    // port in use.
    levels_.Follow(host_.port.Port());
    const auto now = LevelHistory::Clock::now();
    std::vector<LevelSample> samples = levels_.Of(*input).Window(now);
    // Readiness is judged on these samples before they are moved into the chart.
    const bool ready = ProposeLimits(samples).ready;
    LevelChart* chart = page->levelChart();
    chart->SetSamples(std::move(samples), now);
    // The chart's limits come from the two barrier sliders and the active level list's index, as
    // they stand now.
    chart->SetLimits(page->loBarrier()->value(), page->hiBarrier()->value(),
                     page->activeLevelList()->currentIndex());
    // The value text is taken from the label, so it is only as fresh as the last
    // UpdateLevelLabels.
    chart->SetValueText(page->currentValueLabel()->text());
    // The measure button works only with enough samples; the tooltip gives kFewestSamplesForLimits
    // as the count needed.
    page->measureButton()->setEnabled(ready);
    page->measureButton()->setToolTip(
        ready
            ? QCoreApplication::translate("kvx::WindowPanelView",
                                          "Границы вокруг уровня, измеренного за последние 5 минут")
            : QCoreApplication::translate("kvx::WindowPanelView",
                                          "Мало измерений: нужно не меньше %1 за последние 5 минут")
                  .arg(kFewestSamplesForLimits));
}

void WindowPanelView::UpdateLevelLabels() {
    InputPageWidget* page = InputPage();
    if (page == nullptr) return;
    // The decimal point follows the system locale, so a locale that uses a comma shows one in the
    // labels.
    const LevelLabels labels =
        LevelLabelTexts(page->hiBarrier()->value(), page->levelBar()->value(),
                        page->loBarrier()->value(), UnitOfButton(page->UnitCaption()),
                        host_.pages.SelectedPage(), QLocale::system().decimalPoint().toStdString());
    page->hiBarrierLabel()->setText(Text(labels.hi));
    page->currentValueLabel()->setText(Text(labels.current));
    page->loBarrierLabel()->setText(Text(labels.lo));
    // The chart is redrawn after the labels because it copies the current value label's text.
    UpdateChart();
}

void WindowPanelView::UpdateAlarmColour() {
    InputPageWidget* page = InputPage();
    if (page == nullptr) return;
    // The previous colour goes in, so the new one may depend on it as well as on the level, the
    // limits and the active level.
    alarmColour_ = NextAlarmColour(alarmColour_, page->activeLevelList()->currentIndex(),
                                   page->levelBar()->value(), page->loBarrier()->value(),
                                   page->hiBarrier()->value());
    PaintAlarmColour();
}

void WindowPanelView::PaintAlarmColour() {
    InputPageWidget* page = InputPage();
    if (page == nullptr) return;
    QLabel* label = page->currentValueLabel();
    QPalette palette = label->palette();
    // Red only for AlarmColour::Red; any other state takes the application palette's button
    // colour.
    palette.setColor(QPalette::Window, alarmColour_ == AlarmColour::Red
                                           ? QColor(255, 0, 0)
                                           : QApplication::palette().color(QPalette::Button));
    label->setPalette(palette);
}

}  // namespace kvx
