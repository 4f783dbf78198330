// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_view_adapter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include "app/thread_handoff.h"

namespace kvx {

PanelViewAdapter::PanelViewAdapter(PanelView& target) : target_(target) {}

// This only sets the flag. Call checks it both before posting and inside the posted lambda, so a
// call already queued finds it set and keeps the fallback.
void PanelViewAdapter::Detach() {
    detached_ = true;
}

void PanelViewAdapter::DeliverPending() {
    // Only MetaCall events posted to receiver_ are run, so the pump delivers the adapter's own
    // calls and no other queued events of the window's thread.
    QCoreApplication::sendPostedEvents(&receiver_, QEvent::MetaCall);
}

template <typename Result, typename Function>
Result PanelViewAdapter::Call(Function function, Result fallback) {
    if (detached_) return fallback;
    // A blocking queued call from the receiver's own thread would wait for itself.
    if (QThread::currentThread() == receiver_.thread()) return function();
    Result result = fallback;
    // The caller waits, so the references captured stay valid until the call has run.
    HandOver(&result);
    QMetaObject::invokeMethod(
        &receiver_,
        [this, &result, &function] {
            TakeOver(&result);
            // detached_ is read again because Detach may have run while the call waited in the
            // queue. In that case result keeps the fallback.
            if (!detached_) result = function();
            HandOver(&result);
        },
        Qt::BlockingQueuedConnection);
    TakeOver(&result);
    return result;
}

template <typename Function>
void PanelViewAdapter::Call(Function function) {
    // The void form reuses the typed one with a bool, true when the call ran and false as the
    // fallback. The result is dropped.
    Call(
        [&function] {
            function();
            return true;
        },
        false);
}

std::optional<int> PanelViewAdapter::SelectedPage() {
    // Answers fall back to an empty optional, so a detached adapter never invents a page, PIN or
    // key grid.
    return Call([this] { return target_.SelectedPage(); }, std::optional<int>{});
}

void PanelViewAdapter::SetStatusText(int panel, const std::string& text) {
    Call([this, panel, &text] { target_.SetStatusText(panel, text); });
}

std::optional<std::array<std::uint8_t, 4>> PanelViewAdapter::PinBytes() {
    return Call([this] { return target_.PinBytes(); },
                std::optional<std::array<std::uint8_t, 4>>{});
}

std::optional<KeyRows> PanelViewAdapter::ReadKeyGrid() {
    return Call([this] { return target_.ReadKeyGrid(); }, std::optional<KeyRows>{});
}

void PanelViewAdapter::WriteKeyRow(int row, const KeyRow& keyRow) {
    Call([this, row, &keyRow] { target_.WriteKeyRow(row, keyRow); });
}

void PanelViewAdapter::ShowMessage(const std::string& caption, const std::string& text) {
    Call([this, &caption, &text] { target_.ShowMessage(caption, text); });
}

void PanelViewAdapter::SetPcTime(const std::string& text) {
    Call([this, &text] { target_.SetPcTime(text); });
}

void PanelViewAdapter::SetControllerTime(const std::string& text) {
    Call([this, &text] { target_.SetControllerTime(text); });
}

void PanelViewAdapter::ShowLevel(int level) {
    Call([this, level] { target_.ShowLevel(level); });
}

void PanelViewAdapter::RecordLevel(int input, int level) {
    Call([this, input, level] { target_.RecordLevel(input, level); });
}

}  // namespace kvx
