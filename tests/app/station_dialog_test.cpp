// SPDX-License-Identifier: GPL-3.0-or-later
// The batch station's dialog against simulated controllers on pseudo-terminals: the lines and the
// counters of a run, a retry that serves only the failed port, the table checked before anything
// starts, and the window's own port lent to the station with the poller held.
#include "app/station_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "app/controller_actions.h"
#include "link/frame.h"
#include "link/transfer_jobs.h"
#include "modal_helper.h"
#include "model/defaults.h"
#include "panel/main_panel_control.h"
#include "transfer_test_support.h"

namespace kvx::test {

namespace {

// Column indices of the dialog's units table, as this test reads them: port, IMEI, table row,
// progress bar, step text.
enum Column { kPort, kImei, kRow, kProgress, kStep };

// Writes text in binary mode, so the line endings are exactly those given. The temporary stream is
// flushed and closed at the end of the statement.
void WriteFile(const QString& path, const std::string& text) {
    std::ofstream(FsPathForTest(path), std::ios::binary) << text;
}

// Matches on the name stored under Qt::UserRole, not on the text shown. Every matching item is
// checked; a name with no match changes nothing.
void Tick(QListWidget* list, const QString& name) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == name)
            list->item(i)->setCheckState(Qt::Checked);
    }
}

QColor StepColour(const StationDialog& dialog, int line) {
    return dialog.units()->item(line, kStep)->foreground().color();
}

// A line that finished shows 1000 here.
int Progress(const StationDialog& dialog, int line) {
    return qobject_cast<QProgressBar*>(dialog.units()->cellWidget(line, kProgress))->value();
}

// Whether any request the simulator recorded carried this command.
bool Asked(const Simulator& sim, int command) {
    for (const SimRequest& request : sim.Requests())
        if (request.command == command) return true;
    return false;
}

// Presses a button of the dialog and waits for the run it starts to end.
bool RunTo(StationDialog& dialog, QPushButton* button) {
    // The spy exists before the click. The result is whether runEnded arrived within 20 seconds.
    QSignalSpy ended(&dialog, &StationDialog::runEnded);
    button->click();
    return ended.wait(20000);
}

}  // namespace

class StationDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void linesAndCountersAndARetryOfTheFailedPortAlone();
    void aTableThatFailsItsCheckStartsNothing();
    void theWindowsOwnPortIsLentForTheRun();
};

// Three ports take a table of three numbers: two simulators succeed and a path with no device
// behind it fails. The retry serves only the failed line, once a simulator appears at that path.
void StationDialogTest::linesAndCountersAndARetryOfTheFailedPortAlone() {
    WorkFolder folder;
    Simulator first, second;
    QVERIFY(first.Start());
    QVERIFY(second.Start());
    first.SetImei("356938035643809");
    second.SetImei("490154203237518");
    // A port named before its adapter is there: it fails, and is there for the retry.
    const QString late = folder.File(QStringLiteral("late-port"));
    WriteFile(folder.File(QStringLiteral("units.csv")),
              "connection.1.number\n+79160000001\n+79160000002\n+79160000003\n");

    StationDialog dialog(StandardImages(), {{first.SlavePath(), ""}, {second.SlavePath(), "pty"}});
    dialog.show();
    Tick(dialog.ports(), QString::fromStdString(first.SlavePath()));
    Tick(dialog.ports(), QString::fromStdString(second.SlavePath()));
    dialog.typedPort()->setText(late);
    dialog.addPortButton()->click();
    // The checked ports come in list order, then the typed one.
    QCOMPARE(dialog.CheckedPorts(),
             (std::vector<std::string>{first.SlavePath(), second.SlavePath(), late.toStdString()}));
    dialog.tableField()->setText(folder.File(QStringLiteral("units.csv")));
    dialog.logField()->setText(folder.File(QStringLiteral("log.csv")));

    QVERIFY(RunTo(dialog, dialog.startButton()));
    QCOMPARE(dialog.units()->rowCount(), 3);
    for (int line : {0, 1}) {
        QCOMPARE(StepColour(dialog, line), ResultColour(JobOutcome::Success));
        QCOMPARE(dialog.units()->item(line, kStep)->text(),
                 QStringLiteral("Программирование завершено успешно"));
        QCOMPARE(Progress(dialog, line), 1000);
    }
    QCOMPARE(dialog.units()->item(0, kImei)->text(), QStringLiteral("356938035643809"));
    QCOMPARE(dialog.units()->item(1, kImei)->text(), QStringLiteral("490154203237518"));
    QCOMPARE(StepColour(dialog, 2), ResultColour(JobOutcome::Failed));
    // The failed line keeps no table row. Its number stays unused, hence "Осталось строк: 1".
    QCOMPARE(dialog.units()->item(2, kRow)->text(), QString());
    QCOMPARE(dialog.counters()->text(),
             QStringLiteral("Готово: 2     Ошибок: 1     Осталось строк: 1"));
    QVERIFY(dialog.retryButton()->isEnabled());
    QVERIFY(dialog.closeButton()->isEnabled());

    Simulator::Options options;
    options.symlink = late.toStdString();
    Simulator third(options);
    QVERIFY(third.Start());
    third.SetImei("353012345678901");
    // Cleared, so Asked sees only what the retry sends.
    first.ClearRequests();
    second.ClearRequests();
    QVERIFY(RunTo(dialog, dialog.retryButton()));
    QCOMPARE(StepColour(dialog, 2), ResultColour(JobOutcome::Success));
    QCOMPARE(dialog.units()->item(2, kImei)->text(), QStringLiteral("353012345678901"));
    QCOMPARE(dialog.counters()->text(),
             QStringLiteral("Готово: 3     Ошибок: 0     Осталось строк: 0"));
    QStringList rows;
    for (int line = 0; line < 3; ++line) rows << dialog.units()->item(line, kRow)->text();
    // Sorted, so the check holds whichever port took which row; each of the three rows must be
    // used exactly once.
    rows.sort();
    QCOMPARE(rows, (QStringList{"1", "2", "3"}));
    // The two that had succeeded were not asked again (their last frame may still be arriving).
    QVERIFY(!Asked(first, CmdIdentify));
    QVERIFY(!Asked(second, CmdIdentify));
    QVERIFY(!dialog.retryButton()->isEnabled());
}

// Start is pressed with no port checked, then with one device under two names, then with an
// unknown column, then with a bad value. Each must show its problem and start nothing, before a
// fixed table finally runs.
void StationDialogTest::aTableThatFailsItsCheckStartsNothing() {
    WorkFolder folder;
    Simulator sim;
    QVERIFY(sim.Start());
    WriteFile(folder.File(QStringLiteral("units.csv")),
              "connection.1.number;input.9.name\n+79160000001;Дверь\n");
    StationDialog dialog(StandardImages(), {{sim.SlavePath(), ""}});
    dialog.show();
    dialog.startButton()->click();
    QVERIFY(dialog.problems()->isVisible());
    QCOMPARE(dialog.problems()->text(), QStringLiteral("Не отмечен ни один порт"));

    // One device under two names.
    Tick(dialog.ports(), QString::fromStdString(sim.SlavePath()));
    // Prefixing /dev/.. gives a different string that still names the same device file.
    const QString again = QStringLiteral("/dev/../") + QString::fromStdString(sim.SlavePath());
    dialog.typedPort()->setText(again);
    dialog.addPortButton()->click();
    dialog.startButton()->click();
    QCOMPARE(dialog.problems()->text(), QString::fromStdString(sim.SlavePath()) +
                                            QStringLiteral(" и ") + again +
                                            QStringLiteral(" — один и тот же порт"));
    // Unchecks the added alias, leaving the one real port.
    dialog.ports()->item(1)->setCheckState(Qt::Unchecked);

    dialog.tableField()->setText(folder.File(QStringLiteral("units.csv")));
    dialog.startButton()->click();
    QVERIFY(!dialog.Running());
    // input.9.name is refused and named with its column number, and no unit line is created.
    QVERIFY2(dialog.problems()->text().contains(QStringLiteral("column 2 \"input.9.name\"")),
             qPrintable(dialog.problems()->text()));
    QCOMPARE(dialog.units()->rowCount(), 0);

    // A value the window would refuse, by its row.
    WriteFile(folder.File(QStringLiteral("units.csv")),
              "connection.1.number;input.1.name\n+79160000001;Дверь\n");
    WriteFile(folder.File(QStringLiteral("bad.csv")), "connection.1.number\nnot a number\n");
    dialog.tableField()->setText(folder.File(QStringLiteral("bad.csv")));
    dialog.startButton()->click();
    QVERIFY2(dialog.problems()->text().contains(QStringLiteral("row 1 (line 2)")),
             qPrintable(dialog.problems()->text()));
    // None of the refused starts reached the simulator.
    QVERIFY(sim.Requests().empty());
    // Fixed, it starts, and the problems go.
    dialog.tableField()->setText(folder.File(QStringLiteral("units.csv")));
    dialog.logField()->setText(folder.File(QStringLiteral("log.csv")));
    QVERIFY(RunTo(dialog, dialog.startButton()));
    QVERIFY(!dialog.problems()->isVisible());
    QCOMPARE(StepColour(dialog, 0), ResultColour(JobOutcome::Success));
}

// The window holds the only port. Opening the station must pause the poller, and starting it must
// close the window's port. Afterwards the window must reconnect and polling must resume.
void StationDialogTest::theWindowsOwnPortIsLentForTheRun() {
    SimulatedController c(true);
    QVERIFY(c.Ready());
    MainPanelControl& poller = c.window->livePanel()->poller();
    // Two requests show the window's polling has begun before the station opens.
    QVERIFY(QTest::qWaitFor([&] { return c.sim.Requests().size() >= 2; }, 5000));
    // What the station will write differs from what the controller holds.
    QVERIFY(!SameBlock(c.sim.ReadImages(), c.window->images(), ImageId::Phone));
    const QString port = c.PortName();
    // The lister offers only the window's own port, so the dialog can tick it.
    c.window->controllerActions()->SetPortLister([&] {
        return PortChoices{{{port.toStdString(), ""}}, {}};
    });

    bool pausedWhileOpen = false;
    bool closedForTheRun = false;
    QColor colour;
    // The callback runs on the modal the station action opens, within 10 seconds. Any modal that
    // is not a StationDialog is closed.
    WhenModal(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<StationDialog*>(modal);
            if (dialog == nullptr) return modal->close(), void();
            pausedWhileOpen = poller.Paused();
            Tick(dialog->ports(), port);
            dialog->logField()->setText(c.folder.File(QStringLiteral("log.csv")));
            QSignalSpy ended(dialog, &StationDialog::runEnded);
            dialog->startButton()->click();
            // Read straight after the click: by then the window must have let go of the port.
            closedForTheRun = !c.window->port().Connected();
            if (ended.wait(20000)) colour = StepColour(*dialog, 0);
            dialog->closeButton()->click();
        },
        10000);
    c.window->stationAction()->trigger();

    QVERIFY(pausedWhileOpen);
    QVERIFY(closedForTheRun);
    // The station could open the port: it was the window's no longer.
    QCOMPARE(colour, ResultColour(JobOutcome::Success));
    // The editor's configuration was the template.
    QVERIFY(SameBlock(c.sim.ReadImages(), c.window->images(), ImageId::Phone));
    QVERIFY(SameBlock(c.sim.ReadImages(), c.window->images(), ImageId::Text));
    // The window has its port again and the poller goes on.
    QVERIFY(c.window->port().Connected());
    QCOMPARE(c.window->StatusPanel(1), port);
    // New requests after the dialog closed show the poller is polling again.
    const std::size_t after = c.sim.Requests().size();
    QVERIFY(QTest::qWaitFor([&] { return c.sim.Requests().size() > after; }, 5000));
    QVERIFY(!poller.Paused());
    QVERIFY(!poller.Ended());
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::StationDialogTest)
#include "station_dialog_test.moc"
