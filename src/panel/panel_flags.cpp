// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/panel_flags.h"

namespace kvx {

void PanelFlags::RejectTimeText(std::string text) {
    std::lock_guard lock(mutex_);
    timeText_ = std::move(text);
    // The flag is cleared under the same lock as the text, so a poller taking the request sees the
    // old request or none, never the rejected text.
    setTimeRequest_ = false;
}

void PanelFlags::PlaceTimeRequest(std::string text) {
    std::lock_guard lock(mutex_);
    timeText_ = std::move(text);
    setTimeRequest_ = true;
}

std::optional<std::string> PanelFlags::TakeTimeRequest() {
    std::lock_guard lock(mutex_);
    // Flag and text are taken under one lock, so a PlaceTimeRequest cannot land between them.
    if (!setTimeRequest_.exchange(false)) return std::nullopt;
    return timeText_;
}

std::string PanelFlags::TimeText() const {
    std::lock_guard lock(mutex_);
    return timeText_;
}

}  // namespace kvx
