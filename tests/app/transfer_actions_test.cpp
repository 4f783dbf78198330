// SPDX-License-Identifier: GPL-3.0-or-later
// The four controller operations of the window against a simulated controller over a
// pseudo-terminal: the key press, the page handling, the transfer dialog and what ends up in the
// controller and on screen.
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <atomic>
#include <thread>

#include "app/controller_actions.h"
#include "app/live_panel.h"
#include "link/com_port.h"
#include "link/frame.h"
#include "panel/main_panel_control.h"
#include "transfer_test_support.h"

namespace kvx::test {

namespace {

// Maps a job code to the window's action for it, so data rows can keep the job as an int and still
// reach the matching action. Each of the five listed codes returns its own action.
QAction* ActionOf(MainWindow& window, JobCode job) {
    switch (job) {
        case JobCode::Program:
            return window.programAction();
        case JobCode::Read:
            return window.readAction();
        case JobCode::Compare:
            return window.compareAction();
        case JobCode::Imei:
            return window.imeiAction();
        case JobCode::ProgramChanges:
            return window.programChangesAction();
    }
    // Reached only for a JobCode value that none of the cases names, such as an int cast to
    // JobCode outside the listed enumerators.
    return nullptr;
}

// Runs one action with the script answering its dialog.
TransferSeen RunAction(QAction* action, Press press = Press::Close,
                       std::function<void(TransferDialog*)> whileRunning = {}) {
    // Filled by the script while the action's dialog is up. The caller reads it as soon as trigger
    // returns.
    TransferSeen seen;
    // The script is built before trigger so it is already waiting when the action opens its modal
    // dialog. As a local, it exists only for this one run.
    ModalScript script({FinishTransfer(seen, press, std::move(whileRunning))});
    action->trigger();
    return seen;
}

// Identification requests from `from` up to the end of the job (its finish request).
int IdentificationsUntilFinish(const std::vector<SimRequest>& requests, std::size_t from) {
    // Counting stops at the first finish request at or after `from`. For example, requests
    // [identify, write, finish, identify] counted from 0 give 1, because the identify after the
    // finish belongs to later traffic. Each comparison adds as 0 or 1.
    int identifications = 0;
    for (std::size_t i = from; i < requests.size(); ++i) {
        if (requests[i].command == CmdFinish) break;
        identifications += requests[i].command == CmdIdentify;
    }
    return identifications;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TransferActionsTest : public QObject {
    Q_OBJECT
  private slots:
    void f5ProgramsTheController();
    void f6ReadsTheControllerIntoThePageOnScreen();
    void f7Compares_data();
    void f7Compares();
    void f10ShowsImeiAndCopiesIt();
    void closedPortReportsAtOnce_data();
    void closedPortReportsAtOnce();
    void portThatCouldNotBeOpenedSaysWhy();
    void transferFaultIsRedAndClosable_data();
    void transferFaultIsRedAndClosable();
    void deviceVanishingMidTransferIsRedAndClosable();
    void pollerHoldsForTheWholeJob();
    void dialogLayout();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void reportsArriveInOrder();
};

void TransferActionsTest::f5ProgramsTheController() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    // Page 17 becomes the current page, the one the job stores before it runs and loads after it,
    // as the log check "store 17", "load 17" expects.
    window.SelectPage(17);
    auto* page = static_cast<RecordingPage*>(window.PageWidgetOf(17));
    page->mark = 0xA5;  // an edit on screen that only a store before the job carries
    // This byte is changed directly in the images, outside any page, so the final comparison with
    // the controller also covers data that is not on screen.
    window.images().phone[3] = 0x42;
    window.show();
    // The F5 key click goes through the window's shortcut handling, so the window is shown and
    // made active first.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Drops the page calls made by SelectPage, so the log holds only what the job itself did.
    c.log.clear();

    // Starts true, so a callback that never ran leaves the later check !actionEnabledDuringJob
    // failing.
    bool actionEnabledDuringJob = true;
    std::size_t requestsAtStart = 0;
    TransferSeen seen;
    ModalScript script({FinishTransfer(seen, Press::Close, [&](TransferDialog*) {
        // The request count when the dialog is first seen. Identifications are counted from here
        // up to the job's finish.
        requestsAtStart = c.sim.Requests().size();
        actionEnabledDuringJob = window.programAction()->isEnabled();
        // A second F5 while the dialog is up must not start anything.
        window.programAction()->trigger();
    })});
    // A real key press rather than trigger, so the F5 shortcut binding is tested too.
    QTest::keyClick(&window, Qt::Key_F5);

    QVERIFY(script.Done());
    QCOMPARE(seen.text, QStringLiteral("Программирование завершено успешно"));
    QCOMPARE(seen.colour, kBlue);
    // Close must have been disabled while the job ran. A program result offers no copy button.
    QVERIFY(seen.closeDisabledAtFirst);
    QVERIFY(!seen.copyVisible);
    QVERIFY(!actionEnabledDuringJob);
    // Disabled during the job and enabled again once the dialog is gone.
    QVERIFY(window.programAction()->isEnabled());
    QCOMPARE(c.log, (QStringList{"store 17", "load 17"}));
    QCOMPARE(window.images().text[17], 0xA5);
    QVERIFY(CompareImages(c.sim.ReadImages(), window.images()));
    // Status panel 2 holds the controller's version text, with its leading space kept as received.
    QCOMPARE(window.StatusPanel(2), QStringLiteral(" G.04.06"));
    // Once the dialog has closed, the actions object no longer holds a dialog.
    QVERIFY(window.controllerActions()->CurrentDialog() == nullptr);
    // One identification up to the end of programming: the second F5 started nothing.
    QCOMPARE(IdentificationsUntilFinish(c.sim.Requests(), requestsAtStart), 1);
}

void TransferActionsTest::f6ReadsTheControllerIntoThePageOnScreen() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    window.SelectPage(17);
    // Each block gets its own byte pattern, so a swapped block or a shifted offset shows up in
    // CompareImages. The casts wrap modulo 256: for i = 40, i*7+1 = 281 stores as 25, and 255-i
    // stays in range for the block.
    Images controller = FreshImages();
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        controller.main[i] = static_cast<std::uint8_t>(i * 7 + 1);
        controller.text[i] = static_cast<std::uint8_t>(i ^ 0x5A);
        controller.phone[i] = static_cast<std::uint8_t>(255 - i);
        controller.touch[i] = static_cast<std::uint8_t>(i * 3);
    }
    c.sim.LoadImages(controller);
    // Clears the log entries from SelectPage before the read runs.
    c.log.clear();

    const TransferSeen seen = RunAction(window.readAction());

    QCOMPARE(seen.text, QStringLiteral("Конфигурация считана"));
    QCOMPARE(seen.colour, kBlue);
    QVERIFY(CompareImages(window.images(), controller));
    // Stored before the job, loaded only after it: the page shows what was read.
    QCOMPARE(c.log, (QStringList{"store 17", "load 17"}));
    auto* page = static_cast<RecordingPage*>(window.PageWidgetOf(17));
    // The F5 test shows that store copies mark into text[17] and load copies it back. Here mark
    // must equal the byte that was read: 17 ^ 0x5A = 0x4B.
    QCOMPARE(page->mark, controller.text[17]);
    // The action is usable again after the read.
    QVERIFY(window.readAction()->isEnabled());
}

void TransferActionsTest::f7Compares_data() {
    // Each row gives the phone byte to flip in the controller, the expected message and its
    // colour.
    QTest::addColumn<int>("changedPhoneByte");  // -1: controller equal to the window
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("equal") << -1 << QStringLiteral("Конфигурация контроллера соответствует текущей")
                           << kBlue;
    // Flipping bit 0 of phone[200] makes exactly one byte differ.
    QTest::newRow("one phone byte differs")
        << 200 << QStringLiteral("Конфигурация контроллера отличается от текущей") << kRed;
}

void TransferActionsTest::f7Compares() {
    QFETCH(int, changedPhoneByte);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    // Starts from the window's own images, so the only differences are the ones set below.
    Images controller = window.images();
    // Set on the controller side too, so the "equal" row has nothing left to differ once that byte
    // is cleared on the window side.
    controller.main[138] = 0;  // the compare job clears it in the window's images too
    if (changedPhoneByte >= 0) controller.phone[changedPhoneByte] ^= 0x01;
    c.sim.LoadImages(controller);
    // Snapshot taken to show afterwards that the compare left the window's phone block alone.
    const Images before = window.images();

    const TransferSeen seen = RunAction(window.compareAction());

    QCOMPARE(seen.text, text);
    QCOMPARE(seen.colour, colour);
    // Only the phone block is checked, because main[138] may legitimately change in the window
    // during a compare.
    QVERIFY(window.images().phone == before.phone);          // a compare never changes the window's
    QVERIFY(CompareImages(c.sim.ReadImages(), controller));  // nor the controller's configuration
}

void TransferActionsTest::f10ShowsImeiAndCopiesIt() {
    SimulatedController c;
    QVERIFY(c.Ready());
    // The IMEI is read back from the simulator rather than reusing the literal, so the expectation
    // matches what the simulator keeps.
    c.sim.SetImei("351234567890123");
    const QString imei = QString::fromStdString(c.sim.Imei());
    // Seeds the clipboard with other text, so a copy that did nothing would still fail the check
    // below.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    c.log.clear();

    // Set only inside the callback, while the job is still running.
    bool copyHiddenWhileRunning = false;
    const TransferSeen seen =
        RunAction(c.window->imeiAction(), Press::Copy, [&](TransferDialog* dialog) {
            copyHiddenWhileRunning = !dialog->copyButton()->isVisible();
        });

    QCOMPARE(seen.text, imei);
    QCOMPARE(seen.colour, kBlue);
    QVERIFY(copyHiddenWhileRunning);
    QVERIFY(seen.copyVisible);
    QCOMPARE(QGuiApplication::clipboard()->text(), imei);
    // An empty log shows that no page was stored or loaded.
    QVERIFY(c.log.isEmpty());  // no page handling for the IMEI
    QVERIFY(c.window->imeiAction()->isEnabled());
}

// One row per job: program, read, compare and IMEI. Program changes is not among them.
void TransferActionsTest::closedPortReportsAtOnce_data() {
    QTest::addColumn<int>("job");
    QTest::newRow("program") << int(JobCode::Program);
    QTest::newRow("read") << int(JobCode::Read);
    QTest::newRow("compare") << int(JobCode::Compare);
    QTest::newRow("imei") << int(JobCode::Imei);
}

void TransferActionsTest::closedPortReportsAtOnce() {
    QFETCH(int, job);
    SimulatedController c;
    QVERIFY(c.Ready());
    // With the port closed, each job must fail before it sends anything.
    c.window->port().Close();
    const Images before = c.window->images();
    // Drops the traffic from setup, so the empty check below sees only what the job sent.
    c.sim.ClearRequests();

    const TransferSeen seen = RunAction(ActionOf(*c.window, JobCode(job)));

    QCOMPARE(seen.text, QStringLiteral("Указанный COM порт не найден"));
    QCOMPARE(seen.colour, kRed);
    QVERIFY(!seen.copyVisible);
    // At once: no identification attempts, which alone take over a second without a controller.
    QVERIFY2(seen.msToClose < 1000, qPrintable(QString::number(seen.msToClose)));
    // Not one request reached the simulator.
    QVERIFY(c.sim.Requests().empty());
    // The window's images are unchanged, even for the read job.
    QVERIFY(CompareImages(c.window->images(), before));
}

// A port that could not be opened: the job says so, then why.
void TransferActionsTest::portThatCouldNotBeOpenedSaysWhy() {
    SimulatedController c;
    QVERIFY(c.Ready());
    // The window releases the port so another handle can take it.
    c.window->port().Close();
    ComPort holder(c.sim.SlavePath());  // another program has the port
    // The holder opens the port first, so the window's own Open then fails. The next check
    // confirms this before the job runs.
    holder.Open();
    QVERIFY(!c.window->port().Open().ok());
    c.sim.ClearRequests();

    const TransferSeen seen = RunAction(c.window->programAction());

    // The job reports the closed-port message followed, in parentheses, by the reason the open
    // failed.
    QCOMPARE(seen.text, QStringLiteral("Указанный COM порт не найден (used by another program)"));
    QCOMPARE(seen.colour, kRed);
    // The failed open means nothing was sent to the simulator.
    QVERIFY(c.sim.Requests().empty());
}

void TransferActionsTest::transferFaultIsRedAndClosable_data() {
    QTest::addColumn<int>("job");
    // Each row gives the job, the request command the fault is attached to, the SimFault, its
    // count for InjectFault and the expected red message.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");  // %1: the port name
    QTest::newRow("no controller")
        << int(JobCode::Program) << int(CmdIdentify) << int(SimFault::NoReply) << 3
        << QStringLiteral("Контроллер не найден на %1");
    QTest::newRow("write checksum")
        << int(JobCode::Program) << int(CmdWrite) << int(SimFault::BadChecksum) << 1
        << QStringLiteral("Ошибка передачи данных");
    QTest::newRow("read echo") << int(JobCode::Read) << int(CmdRead) << int(SimFault::WrongEcho)
                               << 1 << QStringLiteral("Ошибка передачи данных");
    // The IMEI row attaches its fault to kImeiLine rather than to a Cmd constant.
    QTest::newRow("imei silent") << int(JobCode::Imei) << kImeiLine << int(SimFault::NoReply) << 3
                                 << QStringLiteral("Контроллер не найден на %1");
}

void TransferActionsTest::transferFaultIsRedAndClosable() {
    QFETCH(int, job);
    QFETCH(int, command);
    QFETCH(int, fault);
    QFETCH(int, count);
    QFETCH(QString, text);
    SimulatedController c;
    QVERIFY(c.Ready());
    // The fault is installed before the action, so it is in place for the job's first matching
    // request.
    c.sim.InjectFault(command, SimFault(fault), count);
    const Images before = c.window->images();

    const TransferSeen seen = RunAction(ActionOf(*c.window, JobCode(job)));

    // Rows whose text holds %1 get the port name put in its place; the other rows are compared
    // exactly as written.
    QCOMPARE(seen.text, text.contains(QLatin1String("%1")) ? text.arg(c.PortName()) : text);
    QCOMPARE(seen.colour, kRed);
    QVERIFY(!seen.copyVisible);
    // Even after a failed job the action can be used again.
    QVERIFY(ActionOf(*c.window, JobCode(job))->isEnabled());
    // Only a read could replace the window's images, and a failed read must leave them as they
    // were.
    if (JobCode(job) == JobCode::Read) QVERIFY(CompareImages(c.window->images(), before));
}

void TransferActionsTest::deviceVanishingMidTransferIsRedAndClosable() {
    SimulatedController c;
    QVERIFY(c.Ready());
    // The first block write is under way (its reply held back) when the controller goes away.
    c.sim.InjectFault(CmdWrite, SimFault::Delay, 1, 3000);
    QTimer watch;
    // This runs on the event loop that keeps turning while the modal dialog is open. It checks
    // every millisecond for the first write request.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (const SimRequest& r : c.sim.Requests()) {
            if (r.command == CmdWrite) {
                // The timer is stopped first, so no later timeout calls Stop a second time.
                watch.stop();
                c.sim.Stop();
                return;
            }
        }
    });
    // Armed before the action, so the watch is already running when the job starts writing.
    watch.start(1);

    const TransferSeen seen = RunAction(c.window->programAction());

    // Only the prefix is checked; the full text is printed if the check fails.
    QVERIFY2(seen.text.startsWith(QStringLiteral("Ошибка COM порта")), qPrintable(seen.text));
    QCOMPARE(seen.colour, kRed);
    // The action is enabled again after the port error.
    QVERIFY(c.window->programAction()->isEnabled());
}

void TransferActionsTest::pollerHoldsForTheWholeJob() {
    // In this setup polling requests reach the simulator, which the waits below rely on.
    SimulatedController c(true);
    QVERIFY(c.Ready());
    MainPanelControl& poller = c.window->livePanel()->poller();
    // The window starts its poller once its event loop runs.
    QVERIFY(QTest::qWaitFor([&] { return c.sim.Requests().size() >= 2; }, 5000));

    // Both values are taken inside the callback, while the job is running.
    bool pausedDuringJob = false;
    std::size_t requestsAtStart = 0;
    const TransferSeen seen =
        RunAction(c.window->programAction(), Press::Close, [&](TransferDialog*) {
            // The live panel's poller must be paused while the job runs.
            pausedDuringJob = poller.Paused();
            requestsAtStart = c.sim.Requests().size();
        });

    QCOMPARE(seen.text, QStringLiteral("Программирование завершено успешно"));
    QVERIFY(pausedDuringJob);
    // From the job's start to its end only the job's own identification goes out.
    QCOMPARE(IdentificationsUntilFinish(c.sim.Requests(), requestsAtStart), 1);
    // Resumed after the dialog: it polls again.
    const std::size_t after = c.sim.Requests().size();
    // A new request after the dialog shows that polling resumed. The wait lasts up to 5000 ms.
    QVERIFY(QTest::qWaitFor([&] { return c.sim.Requests().size() > after; }, 5000));
    QVERIFY(!poller.Paused());
    // The poller was paused and resumed, not ended.
    QVERIFY(!poller.Ended());
}

void TransferActionsTest::dialogLayout() {
    // Built without a job, to check its initial state and fixed layout.
    TransferDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Передача данных"));
    QCOMPARE(dialog.size(), QSize(376, 115));
    // With no close button or system menu in the title bar, the frame offers no way to end the
    // dialog.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(dialog.progressBar()->geometry(), QRect(16, 52, 345, 16));
    // Positions run from 0 to 256. The ordering test drives every one of them.
    QCOMPARE(dialog.progressBar()->maximum(), 256);
    QCOMPARE(dialog.copyButton()->geometry(), QRect(144, 80, 131, 25));
    QCOMPARE(dialog.closeButton()->geometry(), QRect(288, 80, 75, 25));
    QCOMPARE(dialog.closeButton()->text(), QStringLiteral("Закрыть"));
    QCOMPARE(dialog.copyButton()->text(), QStringLiteral("Скопировать в буфер"));
    // Close starts disabled and is enabled only when the job finishes.
    QVERIFY(!dialog.closeButton()->isEnabled());
    QVERIFY(dialog.actionName()->font().bold());
    // Escape and a close request do not end it: only the worker does.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // QWidget::close returns false when the close event was ignored, so this shows the close
    // request was refused.
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    // CloseDialog is the path that hides the dialog here.
    dialog.CloseDialog();
    QVERIFY(!dialog.isVisible());
}

void TransferActionsTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    // Data rows covering Return and keypad Enter on Close, and Return on the copy button.
    QTest::addColumn<bool>("copy");  // focus on "Скопировать в буфер" instead of "Закрыть"
    QTest::newRow("Return on Закрыть") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter on Закрыть") << int(Qt::Key_Enter) << false;
    QTest::newRow("Return on Скопировать в буфер") << int(Qt::Key_Return) << true;
}

void TransferActionsTest::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(bool, copy);
    TransferDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The copy row expects exactly this text on the clipboard, so copying takes the label's text.
    dialog.SetLabelText("351234567890123");
    // While the job runs the key does nothing.
    QTest::keyClick(&dialog, Qt::Key(key));
    // A key press before EnableClose produces no close request.
    QVERIFY(!dialog.CloseRequested());

    if (copy) dialog.ShowCopyButton();
    dialog.EnableClose();
    // EnableClose puts the focus on Close.
    QCOMPARE(QApplication::focusWidget(), dialog.closeButton());
    // In the copy row, focus moves to the copy button, as tabbing would.
    if (copy) dialog.copyButton()->setFocus(Qt::TabFocusReason);
    // Cleared so that the Close rows can expect an empty clipboard.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Both buttons end the dialog with a close request, and the copy button also fills the
    // clipboard.
    QVERIFY(dialog.CloseRequested());
    QCOMPARE(QGuiApplication::clipboard()->text(),
             copy ? QStringLiteral("351234567890123") : QString());
}

void TransferActionsTest::reportsArriveInOrder() {
    TransferDialog dialog;
    QStringList versions;
    // Records each versionText emission in order. The check expects exactly the two versions the
    // worker sets, in the order it set them.
    connect(&dialog, &TransferDialog::versionText, this,
            [&versions](const QString& text) { versions << text; });
    // Atomic because the worker thread writes it while the main thread reads it inside qWaitFor.
    std::atomic<bool> done{false};
    // The setters are called from a thread that is not the GUI thread. The checks below require
    // each call to take effect in the order it was issued.
    std::thread worker([&] {
        dialog.SetVersionText(" ");
        // That is 257 positions, 0 through 256, so the last one equals the bar's maximum.
        for (int i = 0; i <= 256; ++i) {
            dialog.SetProgressPosition(i);
            dialog.SetLabelText("Шаг " + std::to_string(i));
        }
        dialog.SetVersionText(" G.02.06");
        // A failure followed by a success: the final text and blue colour show that the later
        // result wins.
        dialog.ShowResult(JobResult::FailedWith({ProblemCode::TransferError, 0, {}}));
        dialog.ShowResult(JobResult::Succeeded("Готово"));
        dialog.ShowCopyButton();
        dialog.EnableClose();  // returns once done, after everything issued before it
        done = true;
    });
    // Shown after the worker starts; the main thread then runs events inside qWaitFor for up to
    // 10000 ms.
    dialog.show();
    QVERIFY(QTest::qWaitFor([&] { return done.load(); }, 10000));
    // Joined before the dialog state is read, so the worker has fully finished.
    worker.join();
    QCOMPARE(dialog.actionName()->text(), QStringLiteral("Готово"));
    QCOMPARE(dialog.actionName()->palette().color(QPalette::WindowText), kBlue);
    QCOMPARE(dialog.progressBar()->value(), 256);
    QCOMPARE(versions, (QStringList{" ", " G.02.06"}));
    QVERIFY(dialog.copyButton()->isVisible());
    QVERIFY(dialog.closeButton()->isEnabled());
    // EnableClose alone requests nothing; only the click below does.
    QVERIFY(!dialog.CloseRequested());
    dialog.closeButton()->click();
    QVERIFY(dialog.CloseRequested());
}

}  // namespace kvx::test

// Creates the application object and runs each private slot of the class as a test.
QTEST_MAIN(kvx::test::TransferActionsTest)
#include "transfer_actions_test.moc"
