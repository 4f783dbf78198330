// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/live_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <optional>

#include "app/controller_actions.h"
#include "app/page_area.h"
#include "app/pages/clock_page_widget.h"
#include "app/pages/general_page_widget.h"
#include "app/pages/input_page_widget.h"
#include "app/pages/page_ui.h"
#include "app/port_follower.h"
#include "link/com_port.h"
#include "link/frame_trace.h"
#include "model/page_type.h"
#include "panel/panel_clock.h"

namespace kvx {

LivePanel::LivePanel(const PanelHost& host, ControllerActions* actions)
    : QObject(nullptr),
      pages_(host.pages),
      comPort_(host.port),
      showPortState_(host.showPortState),
      actions_(actions),
      port_(host.port),
      view_(host) {
    WireControls();
    view_.PaintAlarmColour();
    // While the actions wait for the poller to hold, only the poller's own calls are delivered.
    if (actions_ != nullptr) actions_->SetPoller(&poller_, Pump());
}

LivePanel::~LivePanel() {
    Stop();
    if (actions_ != nullptr) actions_->SetPoller(nullptr);
}

void LivePanel::Start() {
    if (disabled_ || follower_ != nullptr) return;
    poller_.Start();
    follower_ = new PortFollower(
        comPort_,
        [this] { return flags_.ComPortSetup.load() || (actions_ != nullptr && actions_->Busy()); },
        [this](const std::function<void()>& change) {
            poller_.BeginPortSetup(MainPanelControl::kPauseLimit, Pump());
            change();
            poller_.EndPortSetup();
        },
        [this] {
            if (showPortState_) showPortState_();
        },
        this);
}

void LivePanel::FollowPort() {
    if (follower_ != nullptr) follower_->Relearn();
}

void LivePanel::SetTrace(FrameTrace& trace) {
    poller_.Trace = [this, &trace, record = trace.Recorder()](bool toController,
                                                              std::string_view text) {
        if (trace.On()) {
            if (const std::string notice = latency_.Take(comPort_.Port()); !notice.empty())
                trace.Note(notice);
        }
        record(toController, text);
    };
}

void LivePanel::Stop() {
    adapter_.Detach();
    poller_.Stop(Pump());
}

MainPanelControl::Pump LivePanel::Pump() {
    return [this] { adapter_.DeliverPending(); };
}

void LivePanel::WireControls() {
    // Every page change rewrites the level labels, picture pages included.
    connect(&pages_, &PageArea::pageSelected, this, [this] { view_.UpdateLevelLabels(); });

    if (auto* general = qobject_cast<GeneralPageWidget*>(pages_.PageWidgetOf(kGeneralPage))) {
        connect(general->pinButton(), &QPushButton::clicked, this, [this] {
            // The PIN typed on the page must stand in the image before the poller sends it.
            pages_.StorePage(kGeneralPage);
            flags_.SetPinRequest = true;
        });
    }

    if (ClockPageWidget* clock = view_.ClockPage()) {
        // "Установить" acts on the press of any mouse button, never from the keyboard.
        clock->setClockButton()->installEventFilter(this);
        clock->controllerClockEdit()->installEventFilter(this);
        connect(clock->syncClockButton(), &QPushButton::clicked, this, [this, clock] {
            flags_.PlaceTimeRequest(MaskedText(clock->pcClockEdit()).toStdString());
        });
    }

    if (InputPageWidget* input = view_.InputPage()) {
        // Connected after the page's own handlers, which keep the limits in order first.
        for (QSlider* bar : {input->hiBarrier(), input->loBarrier()}) {
            connect(bar, &QSlider::valueChanged, this, [this] {
                view_.UpdateLevelLabels();
                view_.UpdateAlarmColour();
            });
        }
        connect(input->unitButton(), &QPushButton::clicked, this, [this, input] {
            input->SetUnitCaption(ToggledUnitCaption(input->UnitCaption()));
            view_.UpdateLevelLabels();
        });
        connect(input->activeLevelList(), &QComboBox::currentIndexChanged, this,
                [this] { view_.UpdateChart(); });
        connect(input->measureButton(), &QPushButton::clicked, this, [this, input] {
            if (const LimitProposal limits = view_.ProposedLimits(); limits.ready) {
                input->SetLimits(limits.lo, limits.hi);
            }
        });
        // The charts of the inputs that are not shown fill in the background.
        flags_.CollectLevels = true;
    }
}

bool LivePanel::PlaceTypedTime() {
    ClockPageWidget* clock = view_.ClockPage();
    // The blanks of empty positions are part of the text the poller reads the fields from.
    const std::string text = MaskedText(clock->controllerClockEdit()).toStdString();
    if (const std::optional<std::string> message = CheckTimeText(text)) {
        flags_.RejectTimeText(text);
        view_.ShowMessage(kSetTimeCaption, *message);
        return false;
    }
    flags_.PlaceTimeRequest(text);
    return true;
}

bool LivePanel::eventFilter(QObject* watched, QEvent* event) {
    if (ClockPageWidget* clock = view_.ClockPage()) {
        if (watched == clock->setClockButton() && event->type() == QEvent::MouseButtonPress) {
            // A failed check has shown its box: the button is not left half pressed behind it.
            return !PlaceTypedTime();
        }
        if (watched == clock->controllerClockEdit()) {
            if (event->type() == QEvent::FocusIn) flags_.ContrTimeEditing = true;
            // The field stays the window's focus while another window is in front (a message
            // box, another program): the user is still typing into it.
            if (event->type() == QEvent::FocusOut) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                    flags_.ContrTimeEditing = false;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kvx
