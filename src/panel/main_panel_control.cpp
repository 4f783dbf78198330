// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/main_panel_control.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "link/com_port.h"
#include "model/fields.h"
#include "model/page_type.h"
#include "model/russian_text.h"
#include "panel/panel_clock.h"
#include "panel/panel_flags.h"
#include "panel/panel_keys.h"
#include "panel/panel_level.h"
#include "panel/panel_port.h"
#include "panel/panel_state.h"
#include "panel/panel_view.h"

namespace kvx {

namespace {

constexpr std::size_t kPinReplyLength = 13;
constexpr std::size_t kRegisterReplyLength = 5;
// The main image lies from controller address 0: the PIN is written where its field lies.
constexpr auto kPinAddress = static_cast<std::uint8_t>(fields::kPin.field.offset);
constexpr auto kPinLength = static_cast<std::uint8_t>(fields::kPin.field.ByteCount());
static_assert(fields::kPin.field.image == ImageId::Main && fields::kPin.field.offset < 0x100);
constexpr auto kPumpSlice = std::chrono::milliseconds(5);

using SteadyClock = std::chrono::steady_clock;

// One wait of the window's thread for a change of the poller's state. With a pump it first
// delivers the poller's pending calls into the window (they block until done) and then waits only
// briefly, so that neither thread waits for the other; without one it waits for the change or the
// deadline.
void WaitForPoller(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                   const MainPanelControl::Pump& pump,
                   std::optional<SteadyClock::time_point> deadline) {
    if (pump) {
        lock.unlock();
        pump();
        lock.lock();
        auto until = SteadyClock::now() + kPumpSlice;
        if (deadline) until = std::min(until, *deadline);
        changed.wait_until(lock, until);
    } else if (deadline) {
        changed.wait_until(lock, *deadline);
    } else {
        changed.wait(lock);
    }
}

}  // namespace

std::optional<Bytes> UsableReply(const std::string& reply, std::size_t length, std::uint8_t echo) {
    if (!WholeReply(reply, length)) return std::nullopt;
    Bytes bytes = DecodeFrame(reply);
    if (bytes.empty() || !ChecksumOk(bytes) || bytes[0] != echo) return std::nullopt;
    return bytes;
}

MainPanelControl::MainPanelControl(PanelPort& port, PanelView& view, PanelFlags& flags)
    : port_(port), view_(view), flags_(flags) {}

MainPanelControl::~MainPanelControl() {
    Stop();
}

void MainPanelControl::Start() {
    std::lock_guard lock(mutex_);
    if (started_ || stop_) return;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

bool MainPanelControl::Pause(std::chrono::milliseconds limit, const Pump& pump) {
    std::unique_lock lock(mutex_);
    pauseRequested_ = true;
    changed_.notify_all();
    const auto deadline = SteadyClock::now() + limit;
    while (started_ && !finished_ && !paused_) {
        if (SteadyClock::now() >= deadline) return false;
        WaitForPoller(lock, changed_, pump, deadline);
    }
    return true;
}

void MainPanelControl::Resume() {
    std::lock_guard lock(mutex_);
    pauseRequested_ = false;
    changed_.notify_all();
}

bool MainPanelControl::BeginPortSetup(std::chrono::milliseconds limit, const Pump& pump) {
    const bool held = Pause(limit, pump);
    flags_.ComPortSetup = true;
    Resume();
    return held;
}

void MainPanelControl::EndPortSetup() {
    flags_.ComPortSetup = false;
}

void MainPanelControl::Stop(const Pump& pump) {
    std::unique_lock lock(mutex_);
    stop_ = true;
    changed_.notify_all();
    if (!thread_.joinable()) return;
    while (!finished_) WaitForPoller(lock, changed_, pump, std::nullopt);
    lock.unlock();
    thread_.join();
}

std::string MainPanelControl::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void MainPanelControl::Run() {
    std::string error;
    try {
        while (SafePoint()) {
            try {
                Cycle();
            } catch (const Abandon&) {
                // Back to the safe point, which holds or ends as asked.
            } catch (const PortFailure&) {
                // The device went away (an unplugged adapter) and the port layer closed the
                // port: the next cycle reports it as closed, and polling starts again once the
                // port dialog has opened it.
                if (port_.Connected()) throw;
            }
        }
    } catch (const PortFailure& failure) {
        // Another failure of the port layer: the poller ends for good and the state line keeps
        // its last text.
        error = ProblemText(failure.problem);
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::lock_guard lock(mutex_);
    error_ = error;
    paused_ = false;
    finished_ = true;
    changed_.notify_all();
}

bool MainPanelControl::SafePoint() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) return false;
        if (!pauseRequested_) {
            paused_ = false;
            return true;
        }
        if (!paused_) {
            paused_ = true;
            changed_.notify_all();
        }
        changed_.wait(lock);
    }
}

void MainPanelControl::Gate() {
    if (stop_ || pauseRequested_ || flags_.ComPortSetup) throw Abandon{};
}

void MainPanelControl::IdleWait() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kIdlePause, [this] { return stop_ || pauseRequested_; });
}

template <typename T>
T MainPanelControl::Answer(std::optional<T> answer) {
    if (!answer) {
        IdleWait();
        throw Abandon{};
    }
    return *std::move(answer);
}

void MainPanelControl::Cycle() {
    const int page = Answer(view_.SelectedPage());
    polledPage_ = page;
    if (flags_.ComPortSetup) {
        view_.SetStatusText(3, TrRussian("Настройка COM порта..."));
        IdleWait();
        return;
    }
    if (!port_.Connected()) {
        const std::string problem = port_.AbsenceReason();
        view_.SetStatusText(1, "NC");
        view_.SetStatusText(3, " " + TrRussian("%1 не найден.", {port_.Port()}) +
                                   (problem.empty() ? "" : " (" + problem + ")"));
        IdleWait();
        return;
    }
    const PageKind kind = PageKindOf(page);
    const bool answered = PageWork(page, kind);
    // The other inputs' charts fill in the background, one input a cycle.
    if (answered && flags_.CollectLevels) {
        CollectLevel(kind == PageKind::Input ? PageRecord(page) : -1);
    }
}

bool MainPanelControl::PageWork(int page, PageKind kind) {
    switch (kind) {
        case PageKind::General:
            if (QueryState() == NoController) return false;
            Gate();  // before the flag is taken, so a pause here leaves the request pending
            if (flags_.SetPinRequest.exchange(false)) SendPinAndRegister();
            return true;
        case PageKind::Clock:
            return ClockWork();
        case PageKind::Arming:
            if (QueryState() == NoController) return false;
            TouchKey();
            return true;
        case PageKind::Input:
            if (QueryState() == NoController) return false;
            InputLevel(PageRecord(page));
            return true;
        default:
            return QueryState() != NoController;
    }
}

std::size_t MainPanelControl::Checked(PortTransfer transfer) {
    Checked(transfer.problem);
    return transfer.count;
}

void MainPanelControl::Checked(const Problem& problem) {
    if (!problem.ok()) throw PortFailure{problem};
}

void MainPanelControl::Send(const std::string& frame) {
    if (Trace) Trace(true, frame);
    Checked(port_.Write(frame));
}

std::string MainPanelControl::ReadReply(std::size_t length) {
    std::string reply(length, '\0');
    reply.resize(Checked(port_.Read(reply.data(), length)));
    if (Trace) Trace(false, reply);
    return reply;
}

int MainPanelControl::QueryState() {
    const std::string frame = BuildFrame({CmdIdentify});
    std::string reply;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Gate();
        // Swallows what is left of a late reply and paces the cycle: with nothing pending this
        // waits out the one-character read time-out.
        char late = 0;
        Checked(port_.Read(&late, 1));
        Checked(port_.ClearBuffer(true, true));
        Send(frame);
        reply = ReadReply(kStateReplyLength);
        if (WholeReply(reply, kStateReplyLength)) break;
    }
    const StateReport report = InterpretStateReply(reply, port_.Port());
    view_.SetStatusText(3, report.line);
    if (report.version) view_.SetStatusText(2, *report.version);
    return report.result;
}

std::string MainPanelControl::PollRequest(const Bytes& request, std::size_t replyLength) {
    const std::string frame = BuildFrame(request);
    Checked(port_.ClearBuffer(true, true));
    Send(frame);
    return ReadReply(replyLength);
}

void MainPanelControl::SendPinAndRegister() {
    // A request the view cannot complete is dropped: the window is going away.
    const auto pin = Answer(view_.PinBytes());
    const Bytes write{CmdWrite, kPinAddress, 0x00, kPinLength, pin[0], pin[1], pin[2], pin[3]};
    const std::optional<Bytes> ack =
        UsableReply(PollRequest(write, kPinReplyLength), kPinReplyLength, CmdWrite);
    // The status byte is not looked at; an unconfirmed write ends the request here.
    if (!ack || (*ack)[1] != kPinAddress || (*ack)[2] != 0x00 || (*ack)[3] != kPinLength) return;
    // The PIN and the registration belong together: no pause between them.
    PollRequest({CmdRegister}, kRegisterReplyLength);
}

bool MainPanelControl::ClockWork() {
    view_.SetPcTime(PcTimeNow());
    if (QueryState() == NoController) return false;
    Gate();
    if (const std::optional<std::string> text = flags_.TakeTimeRequest()) {
        const auto reply =
            UsableReply(PollRequest(ClockSetRequest(ParseTimeText(*text)), kClockReplyLength),
                        kClockReplyLength, CmdSetClock);
        if (reply) view_.SetControllerTime(ControllerTimeText(*reply));
        return true;
    }
    if (flags_.ContrTimeEditing) return true;
    // The controller answers a clock read with the set command's code.
    const auto reply =
        UsableReply(PollRequest({CmdReadClock}, kClockReplyLength), kClockReplyLength, CmdSetClock);
    if (reply && !flags_.ContrTimeEditing) view_.SetControllerTime(ControllerTimeText(*reply));
    return true;
}

void MainPanelControl::TouchKey() {
    Gate();
    const auto reply = UsableReply(PollRequest({CmdTouchKey}, kTouchKeyReplyLength),
                                   kTouchKeyReplyLength, CmdTouchKey);
    if (!reply || (*reply)[1] == 0) return;
    const std::string code = KeyCodeText(*reply);
    const KeyPlacement placement = PlaceKey(Answer(view_.ReadKeyGrid()), code);
    if (placement.kind == KeyPlacement::Duplicate) {
        view_.ShowMessage(TrRussian(kKeyRegistrationCaption), DuplicateKeyMessage(code));
    } else if (placement.kind == KeyPlacement::Placed) {
        view_.WriteKeyRow(placement.row, {code, "KEY" + std::to_string(placement.row)});
    }
}

std::optional<int> MainPanelControl::ReadLevel(int input, bool* whole) {
    Gate();
    const std::string reply =
        PollRequest({CmdAnalog, static_cast<std::uint8_t>(input)}, kLevelReplyLength);
    if (whole != nullptr) *whole = WholeReply(reply, kLevelReplyLength);
    const auto bytes = UsableReply(reply, kLevelReplyLength, CmdAnalog);
    if (!bytes || (*bytes)[1] != input) return std::nullopt;
    view_.RecordLevel(input, (*bytes)[2]);
    return (*bytes)[2];
}

void MainPanelControl::InputLevel(int input) {
    bool whole = false;
    const std::optional<int> level = ReadLevel(input, &whole);
    // No complete reply: the level drops to 0 on screen; a complete but wrong one changes nothing.
    if (!whole) {
        view_.ShowLevel(0);
    } else if (level) {
        view_.ShowLevel(*level);
    }
}

void MainPanelControl::CollectLevel(int shown) {
    nextCollected_ = (nextCollected_ + 1) % kInputCount;
    if (nextCollected_ == shown) nextCollected_ = (nextCollected_ + 1) % kInputCount;
    ReadLevel(nextCollected_, nullptr);
}

}  // namespace kvx
