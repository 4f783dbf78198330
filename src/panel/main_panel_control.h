// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live panel's poller: one thread for the window's life that, cycle after cycle, asks the
// controller for its state and then does the work of the page selected when the cycle began
// (clock, input level, touch keys, the PIN request). It has no timer of its own: the port's
// read time-outs pace it, and a short idle wait paces the states in which it sends nothing.
//
// The window creates it (with its port, its view and its flags), calls Start() about 100 ms after
// its message loop has started, Pause()/Resume() around every transfer job, BeginPortSetup() /
// EndPortSetup() around the COM port dialog, and Stop() before it frees the port.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "files/problem.h"
#include "link/frame.h"
#include "link/frame_trace.h"
#include "link/port_problem.h"
#include "model/page_type.h"

namespace kvx {

class PanelPort;
class PanelView;
class PanelFlags;

class MainPanelControl {
  public:
    // Called while Pause() or Stop() waits on the window's thread: it must deliver the poller's
    // pending calls into the window (they block until done), or the two threads would wait for
    // each other until the limit runs out.
    using Pump = std::function<void()>;

    static constexpr std::chrono::milliseconds kIdlePause{100};
    static constexpr std::chrono::milliseconds kPauseLimit{3000};

    MainPanelControl(PanelPort& port, PanelView& view, PanelFlags& flags);
    ~MainPanelControl();  // Stop()
    MainPanelControl(const MainPanelControl&) = delete;
    MainPanelControl& operator=(const MainPanelControl&) = delete;

    // Starts the thread; a second call does nothing (the poller exists once per run).
    void Start();

    // Asks the poller to hold at its next safe point (between two requests, holding nothing) and
    // waits, at most `limit`, for it to say it holds. True when it holds, or when it does not run
    // (not started yet: it will start held; ended: it no longer touches the port). False when the
    // limit ran out: the request stays placed, call Resume() before giving up.
    bool Pause(std::chrono::milliseconds limit = kPauseLimit, const Pump& pump = {});
    void Resume();
    bool Paused() const { return paused_.load(); }

    // The COM port dialog: holds the poller at a safe point, sets ComPortSetup and lets it go on,
    // so that from here on it cannot be in the middle of a request while the dialog closes or
    // reopens the port. Returns what Pause() returned. EndPortSetup() clears the flag.
    bool BeginPortSetup(std::chrono::milliseconds limit = kPauseLimit, const Pump& pump = {});
    void EndPortSetup();

    // Ends the thread at its next safe point (within the request under way) and waits for it.
    void Stop(const Pump& pump = {});

    bool Running() const { return started_.load() && !finished_.load(); }
    // True once the thread has ended, by Stop() or by an error of the port layer.
    bool Ended() const { return finished_.load(); }
    // The text of the error that ended the poller for good; empty otherwise.
    std::string Error() const;
    int PolledPage() const { return polledPage_.load(); }

    // Every frame sent and every reply received; set before Start().
    FrameTraceFn Trace;

  private:
    struct Abandon {};  // thrown at a gate when the cycle must give way (pause, stop, port setup)
    // Thrown when a call on the port failed: back to the safe point, or the poller's end.
    struct PortFailure {
        Problem problem;
    };
    // Goes on with what a port call did, or throws its problem as a PortFailure.
    static std::size_t Checked(PortTransfer transfer);
    static void Checked(const Problem& problem);

    void Run();
    bool SafePoint();
    void Gate();
    void IdleWait();
    // The view's answer; when it has none (the window is going away) the cycle is abandoned,
    // after an idle wait so that a view that stays silent is not asked again at once.
    template <typename T>
    T Answer(std::optional<T> answer);
    void Cycle();

    int QueryState();
    std::string PollRequest(const Bytes& request, std::size_t replyLength);
    void Send(const std::string& frame);
    std::string ReadReply(std::size_t length);
    void SendPinAndRegister();
    // The selected page's work; false when no controller answered.
    bool PageWork(int page, PageKind kind);
    bool ClockWork();
    void TouchKey();
    void InputLevel(int input);
    // One level request; the level when the reply is usable (and recorded in the view). `whole`
    // tells whether a complete reply arrived at all.
    std::optional<int> ReadLevel(int input, bool* whole);
    // The next input other than the shown one, for the charts only.
    void CollectLevel(int shown);

    PanelPort& port_;
    PanelView& view_;
    PanelFlags& flags_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pauseRequested_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> polledPage_{-1};
    static constexpr int kInputCount = 8;
    int nextCollected_ = kInputCount - 1;  // the poller's thread only
    std::string error_;
    std::thread thread_;
};

// The reply is usable: exactly `length` characters, a carriage return last, the checksum right and
// the first byte the expected echo. Returns the decoded bytes.
std::optional<Bytes> UsableReply(const std::string& reply, std::size_t length, std::uint8_t echo);

}  // namespace kvx
