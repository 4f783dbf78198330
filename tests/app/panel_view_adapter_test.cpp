// SPDX-License-Identifier: GPL-3.0-or-later
// The poller's view as the window hands it over: once the window goes away (the adapter is
// detached) a call that cannot answer abandons the request under way, so no request built from a
// made-up answer reaches the controller. The poller runs against a simulated controller over a
// pseudo-terminal; the test's thread plays the window's, delivering the poller's calls.
#include "app/panel_view_adapter.h"

#include <QTest>

#include "link/com_port.h"
#include "link/frame.h"
#include "panel/com_port_panel_port.h"
#include "panel/main_panel_control.h"
#include "panel/panel_flags.h"
#include "sim/simulator.h"

namespace kvx::test {

namespace {

// The window's side, on page 1 with the PIN 1234 in the image. It detaches the adapter from
// inside one of its calls, as the window does when it closes while the poller waits for it.
class ClosingView : public PanelView {
  public:
    enum class DetachIn { SelectedPage, StateLine };

    std::optional<int> SelectedPage() override {
        if (detachIn == DetachIn::SelectedPage) adapter->Detach();
        return 1;
    }
    void SetStatusText(int panel, const std::string&) override {
        if (detachIn == DetachIn::StateLine && panel == 3) adapter->Detach();
    }
    std::optional<std::array<std::uint8_t, 4>> PinBytes() override {
        return std::array<std::uint8_t, 4>{0x12, 0x34, 0xFF, 0xFF};
    }
    std::optional<KeyRows> ReadKeyGrid() override { return KeyRows{}; }
    void WriteKeyRow(int, const KeyRow&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    void SetPcTime(const std::string&) override {}
    void SetControllerTime(const std::string&) override {}
    void ShowLevel(int) override {}

    PanelViewAdapter* adapter = nullptr;
    DetachIn detachIn = DetachIn::SelectedPage;
};

int Count(const Simulator& sim, int command) {
    int count = 0;
    for (const SimRequest& r : sim.Requests()) count += r.command == command;
    return count;
}

}  // namespace

class PanelViewAdapterTest : public QObject {
    Q_OBJECT
  private slots:
    void pinRequestPendingAtCloseIsDropped_data();
    void pinRequestPendingAtCloseIsDropped();
};

void PanelViewAdapterTest::pinRequestPendingAtCloseIsDropped_data() {
    QTest::addColumn<int>("detachIn");
    QTest::newRow("while the page is read") << int(ClosingView::DetachIn::SelectedPage);
    QTest::newRow("while the state is shown") << int(ClosingView::DetachIn::StateLine);
}

void PanelViewAdapterTest::pinRequestPendingAtCloseIsDropped() {
    QFETCH(int, detachIn);
    Simulator sim;
    QVERIFY(sim.Start());
    ComPort port(sim.SlavePath());
    port.Open();
    QVERIFY(port.Connected());
    ComPortPanelPort panelPort(port);
    ClosingView view;
    view.detachIn = ClosingView::DetachIn(detachIn);
    PanelViewAdapter adapter(view);
    view.adapter = &adapter;
    PanelFlags flags;
    flags.SetPinRequest = true;
    MainPanelControl poller(panelPort, adapter, flags);
    poller.Start();

    QTRY_VERIFY(adapter.Detached());
    // Time for the cycle under way to finish and for more cycles to follow.
    QTest::qWait(1000);
    poller.Stop([&adapter] { adapter.DeliverPending(); });

    // The cycle reached the controller before the window went...
    QVERIFY(Count(sim, CmdIdentify) >= 1);
    // ...but no PIN (FF FF FF FF or any other) and no registration followed.
    QCOMPARE(Count(sim, CmdWrite), 0);
    QCOMPARE(Count(sim, CmdRegister), 0);
    QVERIFY(poller.Error().empty());
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::PanelViewAdapterTest)
#include "panel_view_adapter_test.moc"
