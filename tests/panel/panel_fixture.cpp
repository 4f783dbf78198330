// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_fixture.h"

#include <thread>

namespace kvx {

// Each grid row starts as sixteen spaces with an empty name, the same blank row the tests build,
// so a grid made of such rows compares equal to an untouched one.
FakeView::FakeView() {
    for (auto& row : grid_) row = {std::string(16, ' '), ""};
}

void FakeView::SetStatusText(int panel, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Each call appends, so a text written again unchanged is kept again, which lets tests count
    // cycles; at() throws std::out_of_range for a panel number outside the array.
    status_.at(static_cast<std::size_t>(panel)).push_back(text);
}

std::optional<int> FakeView::SelectedPage() {
    // A refused answer returns before any lock is taken; page_ is read atomically, so this call
    // needs no mutex.
    if (refused_ == Answer::SelectedPage) return std::nullopt;
    return page_.load();
}

std::optional<std::array<std::uint8_t, 4>> FakeView::PinBytes() {
    if (refused_ == Answer::PinBytes) return std::nullopt;
    std::lock_guard lock(mutex_);
    return pin_;
}

std::optional<KeyRows> FakeView::ReadKeyGrid() {
    if (refused_ == Answer::ReadKeyGrid) return std::nullopt;
    std::lock_guard lock(mutex_);
    return grid_;
}

void FakeView::WriteKeyRow(int row, const KeyRow& keyRow) {
    std::lock_guard lock(mutex_);
    // Rows arrive numbered from 1: row 3 lands in grid_[2], and row 0 throws through at().
    grid_.at(static_cast<std::size_t>(row - 1)) = keyRow;
}

void FakeView::ShowMessage(const std::string& caption, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Caption and text are joined with "|" so a test can check both in one string comparison.
    messages_.push_back(caption + "|" + text);
}

void FakeView::SetPcTime(const std::string& text) {
    std::lock_guard lock(mutex_);
    pcTimes_.push_back(text);
}

void FakeView::SetControllerTime(const std::string& text) {
    std::lock_guard lock(mutex_);
    controllerTimes_.push_back(text);
}

void FakeView::ShowLevel(int level) {
    std::lock_guard lock(mutex_);
    levels_.push_back(level);
}

void FakeView::RecordLevel(int input, int level) {
    std::lock_guard lock(mutex_);
    recorded_.emplace_back(input, level);
}

std::vector<std::pair<int, int>> FakeView::Recorded() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

void FakeView::SetPin(const std::array<std::uint8_t, 4>& pin) {
    std::lock_guard lock(mutex_);
    pin_ = pin;
}

void FakeView::SetGrid(const KeyRows& grid) {
    std::lock_guard lock(mutex_);
    grid_ = grid;
}

std::vector<std::string> FakeView::Status(int panel) const {
    std::lock_guard lock(mutex_);
    return status_.at(static_cast<std::size_t>(panel));
}

std::string FakeView::LastStatus(int panel) const {
    std::lock_guard lock(mutex_);
    const auto& texts = status_.at(static_cast<std::size_t>(panel));
    return texts.empty() ? std::string("<none>") : texts.back();
}

KeyRows FakeView::Grid() const {
    std::lock_guard lock(mutex_);
    return grid_;
}

std::vector<std::string> FakeView::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> FakeView::PcTimes() const {
    std::lock_guard lock(mutex_);
    return pcTimes_;
}

std::vector<std::string> FakeView::ControllerTimes() const {
    std::lock_guard lock(mutex_);
    return controllerTimes_;
}

std::vector<int> FakeView::Levels() const {
    std::lock_guard lock(mutex_);
    return levels_;
}

Problem RecordingPort::ClearBuffer(bool input, bool output) {
    {
        std::lock_guard lock(mutex_);
        // Each operation is logged under the lock and the lock is released before the call is
        // forwarded, so a blocking read on the inner port does not keep Operations() waiting.
        operations_.push_back("C");
    }
    return inner_.ClearBuffer(input, output);
}

PortTransfer RecordingPort::Write(std::string_view text) {
    {
        std::lock_guard lock(mutex_);
        operations_.push_back("W" + std::string(text));
    }
    return inner_.Write(text);
}

PortTransfer RecordingPort::Read(char* buffer, std::size_t count) {
    {
        std::lock_guard lock(mutex_);
        // The logged count is the number of bytes asked for, not the number read: "R23" means a
        // 23-byte read was requested.
        operations_.push_back("R" + std::to_string(count));
    }
    return inner_.Read(buffer, count);
}

std::vector<std::string> RecordingPort::Operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is checked at least once, even with a zero limit, then every 10 ms until it
    // holds or the deadline has passed.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

Simulator::Options PacedOptions() {
    Simulator::Options options;
    options.pace = true;
    return options;
}

void PanelSimTest::SetUp() {
    // An assertion that fails in SetUp skips the test body.
    ASSERT_TRUE(sim_.Start()) << sim_.Error();
    port_.SetPort(sim_.SlavePath());
    port_.Open();
    ASSERT_TRUE(port_.Connected());
}

void PanelSimTest::TearDown() {
    // The poller is destroyed first, so it stops using the port before the port is closed and the
    // simulator stopped.
    poller_.reset();
    port_.Close();
    sim_.Stop();
}

void PanelSimTest::StartPoller(int page) {
    // The page is set before the poller is built and started, so its first cycle already sees it.
    view_.SetPage(page);
    // The poller talks through recorder_, so every port call it makes shows up in Operations().
    poller_ = std::make_unique<MainPanelControl>(recorder_, view_, flags_);
    poller_->Start();
}

std::vector<SimRequest> PanelSimTest::RequestsOf(int command) const {
    // Keeps the simulator's order of requests and drops those with another command.
    std::vector<SimRequest> found;
    for (const SimRequest& r : sim_.Requests())
        if (r.command == command) found.push_back(r);
    return found;
}

}  // namespace kvx
