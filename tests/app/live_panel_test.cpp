// SPDX-License-Identifier: GPL-3.0-or-later
// The live panel in the window: the poller's work shown on the real pages and the requests the
// pages place, against a simulated controller on a pseudo-terminal through the real port layer.
#include "app/live_panel.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "app/pages/arming_page_widget.h"
#include "app/pages/clock_page_widget.h"
#include "app/pages/general_page_widget.h"
#include "app/pages/input_page_widget.h"
#include "app/pages/key_grid.h"
#include "app/pages/level_chart.h"
#include "app/transfer_dialog.h"
#include "files/program_settings.h"
#include "link/frame.h"
#include "panel/level_history.h"
#include "sim/simulator.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

constexpr int kWaitMs = 8000;

// A window with the program's own pages in a folder of its own, whose settings name the
// simulator's device, so it opens it at start-up as the program does on a desk.
struct LiveWindow {
    // portName: the port the settings name instead of the simulator's.
    explicit LiveWindow(bool startPoller = true, const std::string& portName = {}) {
        started = sim.Start();
        WriteProgramSettings(kProgramSettingsFile, portName.empty() ? sim.SlavePath() : portName);
        window = std::make_unique<MainWindow>();
        if (!startPoller) window->livePanel()->Disable();
    }
    bool Ready() const { return started && window->port().Connected(); }
    QString Panel(int index) const { return window->StatusPanel(index); }
    int Count(int command) const {
        const auto requests = sim.Requests();
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(),
                          [command](const SimRequest& r) { return r.command == command; }));
    }
    template <typename Page>
    Page* PageOf(int pageType) const {
        return qobject_cast<Page*>(window->PageWidgetOf(pageType));
    }

    static Simulator::Options Options() {
        Simulator::Options options;
        options.registerTime = std::chrono::seconds(3);  // long enough to be seen on a busy machine
        return options;
    }

    WorkFolder folder;
    Simulator sim{Options()};
    bool started = false;
    std::unique_ptr<MainWindow> window;
};

struct BoxSeen {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses OK on the next `count` message boxes, from the event loop each box runs, and notes them.
class MessageBoxAnswerer {
  public:
    MessageBoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            seen.push_back({true, box->windowTitle(), box->text(), box->icon()});
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start(10);
    }
    std::vector<BoxSeen> seen;

  private:
    QTimer timer_;
};

std::string PcClockNow(const LiveWindow& w) {
    return w.PageOf<ClockPageWidget>(10)->pcClockEdit()->displayText().toStdString();
}

QString Decimal(QString text) {
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

}  // namespace

class LivePanelTest : public QObject {
    Q_OBJECT
  private slots:
    void statusBarShowsVersionAndState_data();
    void statusBarShowsVersionAndState();
    void closedPortIsReportedAndNothingSent();
    void pinButtonSendsThePinTypedOnThePage();
    void presentedKeyEntersGridAndSecondReportShowsMessage();
    void clockPageShowsControllerClockAndSyncSetsIt();
    void controllerClockIsNotReadWhileTheFieldHasFocus();
    void setButtonChecksTheTypedTime_data();
    void setButtonChecksTheTypedTime();
    void setButtonActsOnMousePressOnly();
    void rejectedTimeIsNeverSent_data();
    void rejectedTimeIsNeverSent();
    void inputLevelLabelsFollowTheController();
    void limitsAndUnitButtonRewriteTheLabels();
    void chartCollectsEveryInputAndSetsLimitsFromWhatItSaw();
    void transferJobSendsNoPollBetweenItsRequests();
    void closingWithNoControllerEndsWithinACycle();
    void traceLogWritesEveryFrameWithTheSecretsMasked();
};

void LivePanelTest::statusBarShowsVersionAndState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("line");
    QTest::newRow("registered") << 4 << " G.04.06"
                                << "Зарегистрирован в сети. Ожидание...";
    QTest::newRow("no SIM card") << 6 << " G.02.06"
                                 << "Отсутствует SIM карта";
    QTest::newRow("unsupported version") << 4 << " G.03.06"
                                         << "Версия  G.03.06 не поддерживается";
}

void LivePanelTest::statusBarShowsVersionAndState() {
    QFETCH(int, state);
    QFETCH(QString, version);
    QFETCH(QString, line);
    LiveWindow w;
    QVERIFY(w.Ready());
    w.sim.SetState(static_cast<std::uint8_t>(state));
    w.sim.SetVersion(version.toStdString());
    // Nothing until the message loop has run for a while: the poller starts from a timer.
    QVERIFY(w.Panel(3).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(w.Panel(3), line, kWaitMs);
    QCOMPARE(w.Panel(2), version);
}

void LivePanelTest::closedPortIsReportedAndNothingSent() {
    // The settings name a device that does not exist, so the port stays closed.
    LiveWindow w(true, "ttyNONE");
    QVERIFY(!w.window->port().Connected());
    // The status bar says why: the port could not be opened.
    QTRY_COMPARE_WITH_TIMEOUT(w.Panel(3), QStringLiteral(" ttyNONE не найден. (no such device)"),
                              kWaitMs);
    QCOMPARE(w.Panel(1), QStringLiteral("NC"));
    QTest::qWait(300);
    QVERIFY(w.sim.Requests().empty());
}

void LivePanelTest::pinButtonSendsThePinTypedOnThePage() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.window->SelectPage(1);
    auto* page = w.PageOf<GeneralPageWidget>(1);
    QVERIFY(page != nullptr);
    page->pinEdit()->setText(QStringLiteral("4321"));
    QTest::mouseClick(page->pinButton(), Qt::LeftButton);
    // The click stored the page, so the image holds the PIN the poller sends.
    const auto& main = w.window->images().main;
    const std::array<std::uint8_t, 4> pin = {main[105], main[106], main[107], main[108]};
    QVERIFY(pin != (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdRegister) == 1, kWaitMs);
    for (std::uint16_t i = 0; i < 4; ++i) {
        QCOMPARE(w.sim.Peek(static_cast<std::uint16_t>(Simulator::kPinAddress + i)), pin[i]);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.Panel(3), QStringLiteral("Регистрация в сети..."), kWaitMs);
    // Taken once: later cycles send no second PIN.
    QTest::qWait(800);
    QCOMPARE(w.Count(CmdWrite), 1);
}

void LivePanelTest::presentedKeyEntersGridAndSecondReportShowsMessage() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.window->SelectPage(13);
    KeyGrid* grid = w.PageOf<ArmingPageWidget>(13)->keyGrid();
    for (int row = 0; row < KeyGrid::kRows; ++row) grid->setKey(row, QString(16, u' '), QString());
    grid->setKey(0, QStringLiteral("1111111111111111"), QStringLiteral("Вася"));

    const std::array<std::uint8_t, 8> code = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71};
    const QString codeText = QStringLiteral("0A1B2C3D4E5F6071");
    w.sim.PresentKey(code);
    // Row 1 is taken, so the key goes to row 2 and is named after it.
    QTRY_COMPARE_WITH_TIMEOUT(grid->keyCode(1), codeText, kWaitMs);
    QCOMPARE(grid->userName(1), QStringLiteral("KEY2"));
    QCOMPARE(grid->keyCode(0), QStringLiteral("1111111111111111"));
    QCOMPARE(grid->keyCode(2), QString(16, u' '));

    MessageBoxAnswerer answerer;
    w.sim.PresentKey(code);
    QTRY_VERIFY_WITH_TIMEOUT(!answerer.seen.empty(), kWaitMs);
    QCOMPARE(answerer.seen[0].caption, QStringLiteral("Регистрация ключей Touch Memory"));
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Ключ с кодом: 0A1B2C3D4E5F6071, уже внесен в таблицу"));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(grid->keyCode(2), QString(16, u' '));
    // Reported once, shown once.
    QTest::qWait(1000);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
}

void LivePanelTest::clockPageShowsControllerClockAndSyncSetsIt() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.sim.SetClock({26, 12, 6, 18, 5});
    w.window->SelectPage(10);
    auto* page = w.PageOf<ClockPageWidget>(10);
    QTRY_COMPARE_WITH_TIMEOUT(page->controllerClockEdit()->displayText(),
                              QStringLiteral("06.12.26 18:05:00"), kWaitMs);
    const QRegularExpression pcLayout(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(pcLayout.match(page->pcClockEdit()->displayText()).hasMatch(),
             qPrintable(page->pcClockEdit()->displayText()));

    // "Синхро." sends the PC clock as it stands in its field at the click, without seconds.
    const std::string shown = PcClockNow(w);
    QTest::mouseClick(page->syncClockButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdSetClock) == 1, kWaitMs);
    const auto number = [&shown](std::size_t pos) {
        return static_cast<std::uint8_t>(std::stoi(shown.substr(pos, 2)));
    };
    Bytes sent;
    for (const SimRequest& r : w.sim.Requests()) {
        if (r.command == CmdSetClock) sent = r.data;
    }
    QCOMPARE(sent, (Bytes{number(6), number(3), number(0), number(9), number(12)}));
    // The reply to the set is shown in the controller clock field.
    const QString expected = QString::fromStdString(shown.substr(0, 15)) + QStringLiteral("00");
    QTRY_COMPARE_WITH_TIMEOUT(page->controllerClockEdit()->displayText(), expected, kWaitMs);
}

void LivePanelTest::controllerClockIsNotReadWhileTheFieldHasFocus() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.window->SelectPage(10);
    auto* page = w.PageOf<ClockPageWidget>(10);
    QLineEdit* field = page->controllerClockEdit();
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdReadClock) > 0, kWaitMs);

    field->setFocus();
    QVERIFY(w.window->livePanel()->flags().ContrTimeEditing);
    field->setText(QStringLiteral("01.02.03 04:05:00"));
    QTest::qWait(500);  // a read already under way may still land
    field->setText(QStringLiteral("01.02.03 04:05:00"));
    w.sim.ClearRequests();
    const QString pcBefore = page->pcClockEdit()->displayText();
    QTest::qWait(1500);
    QCOMPARE(w.Count(CmdReadClock), 0);
    QVERIFY(w.Count(CmdIdentify) > 0);
    QCOMPARE(field->displayText(), QStringLiteral("01.02.03 04:05:00"));
    QVERIFY(page->pcClockEdit()->displayText() != pcBefore);  // the PC clock keeps running

    // Another window in front leaves the field the window's focus: still editing.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(field, &away);
    QVERIFY(w.window->livePanel()->flags().ContrTimeEditing);
    page->syncClockButton()->setFocus();
    QVERIFY(!w.window->livePanel()->flags().ContrTimeEditing);
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdReadClock) > 0, kWaitMs);
}

void LivePanelTest::setButtonChecksTheTypedTime_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: the request is placed
    QTest::newRow("day 32") << "32.01.26 10:00"
                            << "Не верно установлено число";
    QTest::newRow("month 13") << "15.13.26 10:00"
                              << "Не верно установлен месяц";
    QTest::newRow("hour 24") << "15.01.26 24:00"
                             << "Не верно установлены часы";
    QTest::newRow("minute 60") << "15.01.26 23:60"
                               << "Не верно установлены минуты";
    QTest::newRow("day first of two bad fields") << "32.13.26 24:60"
                                                 << "Не верно установлено число";
    QTest::newRow("last valid values") << "31.12.99 23:59"
                                       << "";
    QTest::newRow("zero day and month pass") << "00.00.00 00:00"
                                             << "";
    QTest::newRow("empty field passes") << ""
                                        << "";
}

void LivePanelTest::setButtonChecksTheTypedTime() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    LiveWindow w(false);  // the request stays placed for the test to see
    w.window->SelectPage(10);
    auto* page = w.PageOf<ClockPageWidget>(10);
    page->controllerClockEdit()->setText(typed);
    const std::string text = page->controllerClockEdit()->displayText().toStdString();
    PanelFlags& flags = w.window->livePanel()->flags();

    MessageBoxAnswerer answerer;
    QTest::mousePress(page->setClockButton(), Qt::LeftButton);
    QTest::mouseRelease(page->setClockButton(), Qt::LeftButton);
    QTest::qWait(50);

    // The typed text is kept either way, until a button is used again.
    QCOMPARE(flags.TimeText(), text);
    if (message.isEmpty()) {
        QVERIFY(answerer.seen.empty());
        QVERIFY(flags.SetTimeRequest());
    } else {
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].caption, QStringLiteral("Установка времени и даты"));
        QCOMPARE(answerer.seen[0].text, message);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        QVERIFY(!flags.SetTimeRequest());
    }
}

void LivePanelTest::setButtonActsOnMousePressOnly() {
    LiveWindow w(false);
    w.window->SelectPage(10);
    auto* page = w.PageOf<ClockPageWidget>(10);
    page->controllerClockEdit()->setText(QStringLiteral("01.02.03 04:05"));
    PanelFlags& flags = w.window->livePanel()->flags();

    // From the keyboard the button does nothing.
    page->setClockButton()->setFocus();
    QTest::keyClick(page->setClockButton(), Qt::Key_Space);
    QVERIFY(!flags.SetTimeRequest());
    // The press does it, with any mouse button, before any release.
    QTest::mousePress(page->setClockButton(), Qt::RightButton);
    QVERIFY(flags.SetTimeRequest());
    QCOMPARE(flags.TimeText(), std::string("01.02.03 04:05:00"));
    QTest::mouseRelease(page->setClockButton(), Qt::RightButton);
}

void LivePanelTest::rejectedTimeIsNeverSent_data() {
    QTest::addColumn<bool>("sync");  // how the request still waiting was placed
    QTest::newRow("after Установить") << false;
    QTest::newRow("after Синхро.") << true;
}

void LivePanelTest::rejectedTimeIsNeverSent() {
    QFETCH(bool, sync);
    LiveWindow w;
    QVERIFY(w.Ready());
    // No controller answers for now, so a placed request waits.
    w.sim.InjectFault(CmdIdentify, SimFault::NoReply, 1000);
    w.window->SelectPage(10);
    auto* page = w.PageOf<ClockPageWidget>(10);
    PanelFlags& flags = w.window->livePanel()->flags();
    MessageBoxAnswerer answerer;
    if (sync) {
        QTest::mouseClick(page->syncClockButton(), Qt::LeftButton);
    } else {
        page->controllerClockEdit()->setText(QStringLiteral("15.01.26 10:00"));
        QTest::mouseClick(page->setClockButton(), Qt::LeftButton);
    }
    QVERIFY(flags.SetTimeRequest());

    page->controllerClockEdit()->setText(QStringLiteral("15.01.26 24:00"));
    QTest::mouseClick(page->setClockButton(), Qt::LeftButton);
    QCOMPARE(answerer.seen.size(), std::size_t{1});
    QCOMPARE(answerer.seen[0].text, QStringLiteral("Не верно установлены часы"));
    // The rejected text is kept, and the request placed before it is gone.
    QCOMPARE(flags.TimeText(), std::string("15.01.26 24:00:00"));
    QVERIFY(!flags.SetTimeRequest());

    // The controller is back: its clock is read, never set.
    w.sim.ClearFaults();
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdReadClock) >= 2, kWaitMs);
    QCOMPARE(w.Count(CmdSetClock), 0);
}

void LivePanelTest::inputLevelLabelsFollowTheController() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.sim.SetLevel(2, 128);
    w.sim.SetLevel(0, 0);
    w.window->SelectPage(17);  // input 3: 5 V full scale
    auto* page = w.PageOf<InputPageWidget>(17);
    page->activeLevelList()->setCurrentIndex(3);  // high: red from the upper limit on
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);

    QTRY_COMPARE_WITH_TIMEOUT(page->levelBar()->value(), 128, kWaitMs);
    QCOMPARE(page->currentValueLabel()->text(), Decimal(QStringLiteral("50.2 %")));
    QCOMPARE(page->currentValueLabel()->palette().color(QPalette::Window), buttonFace);

    // The unit button names the unit a click switches to.
    QTest::mouseClick(page->unitButton(), Qt::LeftButton);
    QCOMPARE(page->unitButton()->text(), QStringLiteral("%"));
    QCOMPARE(page->currentValueLabel()->text(), Decimal(QStringLiteral("2.51 В")));

    w.sim.SetLevel(2, 255);
    QTRY_COMPARE_WITH_TIMEOUT(page->currentValueLabel()->text(), QStringLiteral("5 В"), kWaitMs);
    QCOMPARE(page->currentValueLabel()->palette().color(QPalette::Window), QColor(255, 0, 0));

    // A page change rewrites the labels at once from what stands, on the new input's scale; the
    // level and the colour wait for the new input's first reply.
    w.window->SelectPage(15);  // input 1: 15 V full scale
    QCOMPARE(page->currentValueLabel()->text(), QStringLiteral("15 В"));
    QTRY_COMPARE_WITH_TIMEOUT(page->currentValueLabel()->text(), QStringLiteral("0 В"), kWaitMs);
    QVERIFY(w.Count(CmdAnalog) > 0);

    // A reply that never comes drops the level to 0 on screen.
    w.sim.SetLevel(0, 200);
    QTRY_COMPARE_WITH_TIMEOUT(page->levelBar()->value(), 200, kWaitMs);
    w.sim.InjectFault(CmdAnalog, SimFault::NoReply, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(page->levelBar()->value(), 0, kWaitMs);
}

void LivePanelTest::limitsAndUnitButtonRewriteTheLabels() {
    LiveWindow w(false);
    w.window->SelectPage(16);  // input 2: 15 V full scale
    auto* page = w.PageOf<InputPageWidget>(16);
    page->hiBarrier()->setValue(170);
    page->loBarrier()->setValue(85);
    QCOMPARE(page->hiBarrierLabel()->text(), Decimal(QStringLiteral("66.7 %")));
    QCOMPARE(page->loBarrierLabel()->text(), Decimal(QStringLiteral("33.3 %")));
    QTest::mouseClick(page->unitButton(), Qt::LeftButton);
    QCOMPARE(page->hiBarrierLabel()->text(), QStringLiteral("10 В"));
    QCOMPARE(page->loBarrierLabel()->text(), QStringLiteral("5 В"));
    // Dragging the upper limit below the lower one takes the lower one along, labels too.
    page->hiBarrier()->setValue(51);
    QCOMPARE(page->loBarrier()->value(), 51);
    QCOMPARE(page->hiBarrierLabel()->text(), QStringLiteral("3 В"));
    QCOMPARE(page->loBarrierLabel()->text(), QStringLiteral("3 В"));
    QTest::mouseClick(page->unitButton(), Qt::LeftButton);
    QCOMPARE(page->unitButton()->text(), QStringLiteral("В"));
    QCOMPARE(page->loBarrierLabel()->text(), QStringLiteral("20 %"));

    // The colour follows the limits too, by the active level; the level bar stands at 0.
    const auto colour = [page] {
        return page->currentValueLabel()->palette().color(QPalette::Window);
    };
    page->activeLevelList()->setCurrentIndex(3);  // high: normal below the upper limit
    page->hiBarrier()->setValue(60);
    QCOMPARE(colour(), QApplication::palette().color(QPalette::Button));
    page->activeLevelList()->setCurrentIndex(1);  // low: red at or below the lower limit
    QCOMPARE(colour(), QApplication::palette().color(QPalette::Button));  // the next change tells
    page->loBarrier()->setValue(10);
    QCOMPARE(colour(), QColor(255, 0, 0));
}

void LivePanelTest::chartCollectsEveryInputAndSetsLimitsFromWhatItSaw() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.sim.SetLevelWave(2, 100, 140, std::chrono::seconds(2));
    w.sim.SetLevel(4, 60);
    w.window->SelectPage(17);  // input 3
    auto* page = w.PageOf<InputPageWidget>(17);
    QPushButton* measure = page->measureButton();
    QVERIFY(!measure->isEnabled());
    QVERIFY(measure->toolTip().contains(QStringLiteral("10")));
    QTRY_VERIFY_WITH_TIMEOUT(measure->isEnabled(), 3 * kWaitMs);
    QVERIFY(page->levelChart()->SampleCount() >= kFewestSamplesForLimits);
    QVERIFY(!w.window->isWindowModified());

    QTest::mouseClick(measure, Qt::LeftButton);
    // The wave and its noise stay within 98..142; a tenth of the span, at least 2, around it.
    const int lo = page->loBarrier()->value();
    const int hi = page->hiBarrier()->value();
    QVERIFY2(lo >= 93 && lo <= 110 && hi >= 130 && hi <= 147,
             qPrintable(QStringLiteral("%1..%2").arg(lo).arg(hi)));
    QTRY_VERIFY_WITH_TIMEOUT(w.window->isWindowModified(),
                             kWaitMs);  // the title's "*": undone by not saving

    // Input 5 was read in the background while input 3 was shown.
    QVERIFY(w.Count(CmdAnalog) > 0);
    const auto requests = w.sim.Requests();
    QVERIFY(std::any_of(requests.begin(), requests.end(),
                        [](const SimRequest& r) { return r.command == CmdAnalog && r.n == 4; }));
    w.window->SelectPage(19);
    QVERIFY(page->levelChart()->SampleCount() > 0);
}

void LivePanelTest::transferJobSendsNoPollBetweenItsRequests() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.window->SelectPage(17);  // the poller asks for input 3's level: a command no job sends
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdAnalog) >= 2, kWaitMs);

    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TransferDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->closeButton()->isEnabled()) return;
        closed = true;
        dialog->closeButton()->click();
    });
    closer.start(10);
    w.window->programAction()->trigger();  // returns when the dialog has closed
    QVERIFY(closed);
    const std::vector<SimRequest> requests = w.sim.Requests();
    const auto first = std::find_if(requests.begin(), requests.end(),
                                    [](const SimRequest& r) { return r.command == CmdWrite; });
    const auto finish = std::find_if(requests.begin(), requests.end(),
                                     [](const SimRequest& r) { return r.command == CmdFinish; });
    QVERIFY(first != requests.end() && finish != requests.end());
    // The job's own identification comes right before its first write.
    QVERIFY(first != requests.begin() && (first - 1)->command == CmdIdentify);
    for (auto r = first - 1; r <= finish; ++r) {
        QVERIFY2(r->command != CmdAnalog, "a poll between the job's requests");
    }
    // Polling goes on after the dialog has closed.
    const int before = w.Count(CmdAnalog);
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdAnalog) > before, kWaitMs);
}

void LivePanelTest::closingWithNoControllerEndsWithinACycle() {
    LiveWindow w;
    QVERIFY(w.Ready());
    w.sim.InjectFault(CmdIdentify, SimFault::NoReply, 1000);
    const QString notFound = QStringLiteral("Контроллер не найден на ") +
                             QString::fromStdString(w.window->port().Port());
    QTRY_COMPARE_WITH_TIMEOUT(w.Panel(3), notFound, kWaitMs);
    QTest::qWait(200);  // well into the next cycle's attempts

    QElapsedTimer clock;
    clock.start();
    w.window->close();
    w.window.reset();
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
}

void LivePanelTest::traceLogWritesEveryFrameWithTheSecretsMasked() {
    QTemporaryDir state;
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    struct Restore {
        QByteArray value;
        ~Restore() {
            value.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", value);
        }
    } restore{savedState};

    LiveWindow w;
    QVERIFY(w.Ready());
    auto* item = w.window->findChild<QAction*>(QStringLiteral("TraceLog"));
    QVERIFY(item != nullptr && item->isCheckable() && !item->isChecked());
    const auto* panel3 = w.window->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
    QVERIFY(panel3 != nullptr);
    QVERIFY(!panel3->toolTip().contains(QStringLiteral("trace-")));

    item->trigger();
    const QString path = state.filePath(
        QStringLiteral("kvx3180/trace-%1.log").arg(QDate::currentDate().toString(Qt::ISODate)));
    // The last line of the tooltip, under the state line when that is shortened.
    QCOMPARE(panel3->toolTip().split(u'\n').last(), path);

    // The poller's PIN write, then a whole program job: both carry the PIN.
    w.window->SelectPage(1);
    auto* page = w.PageOf<GeneralPageWidget>(1);
    page->pinEdit()->setText(QStringLiteral("4321"));
    QTest::mouseClick(page->pinButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.Count(CmdRegister) == 1, kWaitMs);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        auto* dialog = qobject_cast<TransferDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->closeButton()->isEnabled()) dialog->closeButton()->click();
    });
    closer.start(10);
    w.window->programAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(w.Count(CmdFinish), 1, kWaitMs);  // may still be on its way

    item->trigger();
    QVERIFY(!panel3->toolTip().contains(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QRegularExpression line(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (PC->KVX|KVX->PC) .*$)"));
    for (const QString& l : lines) QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    const QString all = lines.join(u'\n');
    QVERIFY(all.contains(QStringLiteral(" PC->KVX 21DF\n")));  // the poller's state query
    QVERIFY(all.contains(QStringLiteral(" PC->KVX 36CA")));    // the job's end of programming
    // The PIN write of the poller: address 0x69, four bytes, each "**", and the checksum too.
    QVERIFY(all.contains(QStringLiteral(" PC->KVX 11690004**********\n")));
    // The PIN "4321" is the bytes 43 21 FF FF: nowhere in the clear, sent or read back.
    QVERIFY(!all.contains(QStringLiteral("4321FFFF")));

    // Off: nothing more is written.
    const qint64 size = file.size();
    QTest::qWait(800);
    QCOMPARE(QFileInfo(path).size(), size);
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::LivePanelTest)
#include "live_panel_test.moc"
