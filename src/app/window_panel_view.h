// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poller's view on the window's own controls: the status bar, the PIN bytes of the main image,
// the key grid, the two clock fields and the input level. Used on the window's thread only (the
// poller reaches it through PanelViewAdapter). A page kind without its widget is left alone.
#include <string>
#include <utility>

#include "app/panel_host.h"
#include "panel/level_history.h"
#include "panel/panel_level.h"
#include "panel/panel_view.h"

namespace kvx {

class ArmingPageWidget;
class ClockPageWidget;
class InputPageWidget;

class WindowPanelView : public PanelView {
  public:
    explicit WindowPanelView(PanelHost host) : host_(std::move(host)) {}

    std::optional<int> SelectedPage() override;
    void SetStatusText(int panel, const std::string& text) override;
    std::optional<std::array<std::uint8_t, 4>> PinBytes() override;
    std::optional<KeyRows> ReadKeyGrid() override;
    void WriteKeyRow(int row, const KeyRow& keyRow) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    void SetPcTime(const std::string& text) override;
    void SetControllerTime(const std::string& text) override;
    void ShowLevel(int level) override;
    void RecordLevel(int input, int level) override;

    // The three value labels of the input page from the two limits and the level bar, in the
    // unit the unit button does not name, for the selected page's full scale.
    void UpdateLevelLabels();
    // The colour of the current value from the level, the limits and the active level; painted.
    void UpdateAlarmColour();
    // One colour for the whole program: it outlives page changes.
    AlarmColour Colour() const { return alarmColour_; }
    // The input page's chart from the shown input's history, the limits, the active level and the
    // current value's text; the measure button enabled when there is enough to go on.
    void UpdateChart();
    // Limits around what the shown input read over the chart's span.
    LimitProposal ProposedLimits() const;
    // Paints the current value's label with the colour as it stands (the button face at first).
    void PaintAlarmColour();

    InputPageWidget* InputPage() const;
    ClockPageWidget* ClockPage() const;
    ArmingPageWidget* ArmingPage() const;

  private:
    // The input whose page is selected, if an input page is.
    std::optional<int> ShownInput() const;

    PanelHost host_;
    AlarmColour alarmColour_ = AlarmColour::ButtonFace;
    InputLevels levels_;
};

}  // namespace kvx
