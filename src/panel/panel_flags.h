// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flags the window shares with the poller, and the date-time text handed over with a clock
// request. The window owns one of these for its whole life; the poller holds a reference.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace kvx {

class PanelFlags {
  public:
    // Set while the COM port dialog is open: the poller keeps off the port.
    std::atomic<bool> ComPortSetup{false};
    // Set by the PIN button after page 1 has been stored; the poller clears it when it takes it.
    std::atomic<bool> SetPinRequest{false};
    // Set while the controller clock field has the input focus.
    std::atomic<bool> ContrTimeEditing{false};
    // Set by a window that charts the inputs: each cycle with a controller also reads the level
    // of one input that is not shown, in turn.
    std::atomic<bool> CollectLevels{false};

    // "Установить" keeps the typed text even when its check fails. A request placed before is
    // dropped with it, or it would carry the rejected text to the controller once it answers.
    void RejectTimeText(std::string text);
    // Text and request together, so the poller never reads a text that is being replaced.
    void PlaceTimeRequest(std::string text);
    // Clears the request and returns its text; nullopt when none is pending.
    std::optional<std::string> TakeTimeRequest();

    bool SetTimeRequest() const { return setTimeRequest_.load(); }
    std::string TimeText() const;

  private:
    mutable std::mutex mutex_;
    std::string timeText_;
    std::atomic<bool> setTimeRequest_{false};
};

}  // namespace kvx
