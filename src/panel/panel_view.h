// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the poller needs from the window, as values only. The window implements every call on its
// own thread and returns when the change is done (a blocking queued call), so the poller never
// touches a control itself and never runs ahead of the screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kvx {

// One row of the key grid as the arming page holds it: the code cell (16 characters, 16 blanks
// when the row is free) and the user name cell.
struct KeyRow {
    std::string code;
    std::string name;
    bool operator==(const KeyRow&) const = default;
};
// Keys 1..8 (grid rows 1..8) as values; the grid widget itself is the window's KeyGrid.
using KeyRows = std::array<KeyRow, 8>;

class PanelView {
  public:
    virtual ~PanelView() = default;

    // The three calls that answer give nullopt when the view can no longer answer (the window is
    // going away): the poller then abandons what it was doing, since nothing built from a
    // made-up answer may reach the controller.

    // Page type of the selected tree node, -1 when none is selected.
    virtual std::optional<int> SelectedPage() = 0;
    // Status bar panel 1 (the port, "NC" once it is found closed), 2 (firmware version) or 3
    // (the poller's state line); UTF-8.
    virtual void SetStatusText(int panel, const std::string& text) = 0;

    // Main image bytes 105..108 (the packed PIN) as they stand when the PIN is sent.
    virtual std::optional<std::array<std::uint8_t, 4>> PinBytes() = 0;

    // The key grid of the arming page, and one row of it written back (row 1..8).
    virtual std::optional<KeyRows> ReadKeyGrid() = 0;
    virtual void WriteKeyRow(int row, const KeyRow& keyRow) = 0;
    // A modal message box with an exclamation icon and an OK button; returns once it is closed.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;

    // The clock page: the PC clock field (DD.MM.YY HH:NN:SS) and the controller clock field
    // (DD.MM.YY HH:NN:00).
    virtual void SetPcTime(const std::string& text) = 0;
    virtual void SetControllerTime(const std::string& text) = 0;

    // An input page: the level bar goes to `level` (0..255), then the window rewrites the three
    // value labels and the alarm colour from its own controls (LevelLabelTexts, NextAlarmColour).
    virtual void ShowLevel(int level) = 0;
    // Every usable level read of input 0..7, shown or not, for the input charts.
    virtual void RecordLevel(int /*input*/, int /*level*/) {}
};

}  // namespace kvx
