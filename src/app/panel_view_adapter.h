// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poller's view seen from its own thread: every call is carried out on the window's thread by
// the view it wraps, and the poller waits until it is done (a blocking queued call). Only values
// cross between the threads: the arguments by copy, the results by copy.
#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "panel/panel_view.h"

namespace kvx {

class PanelViewAdapter : public PanelView {
  public:
    // `target` is used on the thread that constructs the adapter (the window's).
    explicit PanelViewAdapter(PanelView& target);

    // From now on every call returns at once and touches nothing: the window is going away. A
    // call already waiting for the window's thread is delivered and does nothing either. The
    // calls that answer give nullopt, never a made-up value (PIN bytes FF FF FF FF would be sent
    // as the SIM PIN).
    void Detach();
    bool Detached() const { return detached_.load(); }

    // Runs the calls that wait for the window's thread, and nothing else. The window's thread
    // passes this as the pump while it waits for the poller to hold or to end.
    void DeliverPending();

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

  private:
    template <typename Result, typename Function>
    Result Call(Function function, Result fallback);
    template <typename Function>
    void Call(Function function);

    PanelView& target_;
    // The calls are posted to this object, so the pump can deliver exactly them.
    QObject receiver_;
    std::atomic<bool> detached_{false};
};

}  // namespace kvx
