// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poller against a simulated controller on a real pseudo-terminal through the real port
// layer, with a view that records what the window would have shown.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/com_port.h"
#include "panel/com_port_panel_port.h"
#include "panel/main_panel_control.h"
#include "panel/panel_flags.h"
#include "panel/panel_view.h"
#include "sim/simulator.h"

namespace kvx {

class FakeView : public PanelView {
  public:
    // The calls that answer, for a view that stops answering one of them.
    enum class Answer { None, SelectedPage, PinBytes, ReadKeyGrid };

    FakeView();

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

    void SetPage(int page) { page_ = page; }
    // From now on `answer` gives nullopt, as a view of a window going away does.
    void Refuse(Answer answer) { refused_ = answer; }
    void SetPin(const std::array<std::uint8_t, 4>& pin);
    void SetGrid(const KeyRows& grid);

    // Every text written to a panel, in order.
    std::vector<std::string> Status(int panel) const;
    std::string LastStatus(int panel) const;
    KeyRows Grid() const;
    std::vector<std::string> Messages() const;  // caption + "|" + text
    std::vector<std::string> PcTimes() const;
    std::vector<std::string> ControllerTimes() const;
    std::vector<int> Levels() const;
    // Every recorded level as (input, level), in order.
    std::vector<std::pair<int, int>> Recorded() const;

  private:
    std::atomic<int> page_{0};
    std::atomic<Answer> refused_{Answer::None};
    mutable std::mutex mutex_;
    std::array<std::vector<std::string>, 4> status_;
    std::array<std::uint8_t, 4> pin_{0xFF, 0xFF, 0xFF, 0xFF};
    KeyRows grid_;
    std::vector<std::string> messages_;
    std::vector<std::string> pcTimes_;
    std::vector<std::string> controllerTimes_;
    std::vector<int> levels_;
    std::vector<std::pair<int, int>> recorded_;
};

// Records every port operation the poller makes, in order: "R<n>" for a read of n characters,
// "C" for a purge, "W<text>" for a write.
class RecordingPort : public PanelPort {
  public:
    explicit RecordingPort(PanelPort& inner) : inner_(inner) {}
    bool Connected() const override { return inner_.Connected(); }
    std::string Port() const override { return inner_.Port(); }
    std::string AbsenceReason() const override { return inner_.AbsenceReason(); }
    Problem ClearBuffer(bool input, bool output) override;
    PortTransfer Write(std::string_view text) override;
    PortTransfer Read(char* buffer, std::size_t count) override;
    std::vector<std::string> Operations() const;

  private:
    PanelPort& inner_;
    mutable std::mutex mutex_;
    std::vector<std::string> operations_;
};

// Polls `done` every 10 ms until it holds or `limit` has passed.
bool Eventually(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(5));

// Replies leave at the line speed, as from a real controller.
Simulator::Options PacedOptions();

class PanelSimTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void StartPoller(int page);
    std::vector<SimRequest> RequestsOf(int command) const;
    std::string NotFoundText() const { return "Контроллер не найден на " + port_.Port(); }

    Simulator sim_{PacedOptions()};
    ComPort port_;
    ComPortPanelPort comPort_{port_};
    RecordingPort recorder_{comPort_};
    FakeView view_;
    PanelFlags flags_;
    std::unique_ptr<MainPanelControl> poller_;
};

}  // namespace kvx
