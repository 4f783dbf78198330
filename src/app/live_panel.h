// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's live panel: the flags it shares with the poller, the poller itself on the window's
// port, and the controls that place requests or show what the poller reads (the PIN button, the
// clock page's two buttons and its controller clock field, the input page's limits and unit
// button). The window owns one for its whole life and starts it once its message loop runs.
#include <QObject>

#include "app/panel_view_adapter.h"
#include "app/window_panel_view.h"
#include "link/latency_notice.h"
#include "panel/com_port_panel_port.h"
#include "panel/main_panel_control.h"
#include "panel/panel_flags.h"

namespace kvx {

class ControllerActions;
class FrameTrace;
class PageArea;
class PortFollower;

class LivePanel : public QObject {
    Q_OBJECT
  public:
    // Wires the controls of the window's pages and hands the poller to the controller actions,
    // which pause it for every transfer job and keep it off the port while the port dialog is up.
    explicit LivePanel(const PanelHost& host, ControllerActions* actions);
    // Stops the poller before the window's port goes away.
    ~LivePanel() override;

    // Starts the poller (once per run) and follows the adapter from then on: the port is closed
    // when its device vanishes and opened again when it comes back. Does nothing after Disable().
    void Start();
    // The port may have another name or state (the port dialog closed): the follower looks again.
    void FollowPort();
    // The poller's frames go to the trace, after a word on a slow adapter the first time a port
    // is used with the trace on.
    void SetTrace(FrameTrace& trace);
    // Ends the poller at its next safe point and waits for it. The screen is no longer changed.
    void Stop();
    // For windows built to test other parts: the poller never starts.
    void Disable() { disabled_ = true; }

    PanelFlags& flags() { return flags_; }
    MainPanelControl& poller() { return poller_; }
    WindowPanelView& view() { return view_; }
    // What the window's thread runs while it waits for the poller (to hold or to end).
    MainPanelControl::Pump Pump();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WireControls();
    // "Установить" of the clock page: on a mouse press, the typed text is checked and, when it
    // passes, sent. False when the check failed (its message has been shown).
    bool PlaceTypedTime();

    PageArea& pages_;
    ComPort& comPort_;
    std::function<void()> showPortState_;
    ControllerActions* actions_;
    bool disabled_ = false;
    PanelFlags flags_;
    ComPortPanelPort port_;
    WindowPanelView view_;
    PanelViewAdapter adapter_{view_};
    MainPanelControl poller_{port_, adapter_, flags_};
    LatencyNotice latency_;
    PortFollower* follower_ = nullptr;  // from Start() on
};

}  // namespace kvx
