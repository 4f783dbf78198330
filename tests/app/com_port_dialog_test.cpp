// SPDX-License-Identifier: GPL-3.0-or-later
// The port dialog: its list and selection, and the window's action around it with real
// pseudo-terminals behind the port names.
#include "app/com_port_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/controller_actions.h"
#include "app/live_panel.h"
#include "link/com_port.h"
#include "panel/panel_flags.h"
#include "transfer_test_support.h"

namespace kvx::test {

namespace {

// A step that picks a port in the dialog (by name; empty: no selection) and presses a button.
ModalScript::Step ChoosePort(const QString& name, bool ok) {
    return [name, ok](QWidget* modal) {
        auto* dialog = qobject_cast<TFormCOMPortConfig*>(modal);
        if (dialog == nullptr) return false;
        dialog->comboBox()->setCurrentIndex(dialog->comboBox()->findText(name));
        // Clicked after the step has returned: "OK" may open a message box of its own, which
        // the next step answers.
        QTimer::singleShot(0, ok ? dialog->okButton() : dialog->cancelButton(),
                           &QPushButton::click);
        return true;
    };
}

// A step that notes which port the dialog offers selected, then presses a button.
ModalScript::Step NoteSelection(QString& selected, bool ok) {
    return [&selected, ok](QWidget* modal) {
        auto* dialog = qobject_cast<TFormCOMPortConfig*>(modal);
        if (dialog == nullptr) return false;
        selected = dialog->comboBox()->currentIndex() < 0 ? QStringLiteral("<none>")
                                                          : dialog->comboBox()->currentText();
        (ok ? dialog->okButton() : dialog->cancelButton())->click();
        return true;
    };
}

}  // namespace

class ComPortDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void listSelectsCurrentPort_data();
    void listSelectsCurrentPort();
    void layout();
    void okOnCurrentPortKeepsItOpen();
    void okOnAnotherPortReopens();
    void failedOpenIsReportedAndDialogStays();
    void cancelLeavesPortAsItWas();
    void unreadablePortListShowsNoDialog();
    void pollerKeptOffThePortWhileOpen();
};

void ComPortDialogTest::listSelectsCurrentPort_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("selected");
    QTest::newRow("current in the list") << QStringList{"COM1", "COM10", "COM2"} << "COM2" << 2;
    QTest::newRow("first") << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0" << 0;
    QTest::newRow("not present") << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB1" << -1;
    QTest::newRow("exact text only") << QStringList{"ttyusb0"} << "ttyUSB0" << -1;
    QTest::newRow("empty list") << QStringList{} << "COM2" << -1;
}

void ComPortDialogTest::listSelectsCurrentPort() {
    QFETCH(QStringList, ports);
    QFETCH(QString, current);
    QFETCH(int, selected);
    ComPort port(current.toStdString());
    std::vector<std::string> names;
    for (const QString& p : ports) names.push_back(p.toStdString());
    TFormCOMPortConfig dialog(port, names);
    QCOMPARE(dialog.comboBox()->count(), ports.size());
    for (int i = 0; i < ports.size(); ++i) QCOMPARE(dialog.comboBox()->itemText(i), ports[i]);
    QCOMPARE(dialog.comboBox()->currentIndex(), selected);
    QVERIFY(!dialog.comboBox()->isEditable());
}

void ComPortDialogTest::layout() {
    ComPort port;
    TFormCOMPortConfig dialog(port, {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор COM порта"));
    QCOMPARE(dialog.size(), QSize(197, 130));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.okButton()->geometry(), QRect(16, 96, 75, 25));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Отмена"));
    QCOMPARE(dialog.cancelButton()->geometry(), QRect(108, 96, 75, 25));
    QCOMPARE(dialog.comboBox()->pos(), QPoint(16, 24));
    QCOMPARE(dialog.comboBox()->width(), 145);
}

void ComPortDialogTest::okOnCurrentPortKeepsItOpen() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    int opens = 0;
    window.port().OnAfterOpen = [&opens](ComPort&) { ++opens; };
    window.controllerActions()->SetPortLister([&c] {
        return std::vector<std::string>{"ttyS0", c.sim.SlavePath()};
    });

    QString selected;
    ModalScript script({NoteSelection(selected, true)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QCOMPARE(selected, c.PortName());
    QCOMPARE(opens, 0);  // not reopened
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), c.PortName());
}

void ComPortDialogTest::okOnAnotherPortReopens() {
    SimulatedController c;
    QVERIFY(c.Ready());
    Simulator other;
    QVERIFY(other.Start());
    other.SetVersion(" G.02.06");
    MainWindow& window = *c.window;
    int opens = 0;
    window.port().OnAfterOpen = [&opens](ComPort&) { ++opens; };
    window.controllerActions()->SetPortLister([&] {
        return std::vector<std::string>{c.sim.SlavePath(), other.SlavePath()};
    });
    const QString otherName = QString::fromStdString(other.SlavePath());

    ModalScript script({ChoosePort(otherName, true)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QCOMPARE(QString::fromStdString(window.port().Port()), otherName);
    QVERIFY(window.port().Connected());
    QCOMPARE(opens, 1);
    QCOMPARE(window.StatusPanel(1), otherName);
    // The old port was let go: another user can open it exclusively now.
    ComPort old(c.sim.SlavePath());
    old.Open();
    QVERIFY(old.Connected());
    old.Close();
    // And the jobs now talk to the other controller.
    TransferSeen seen;
    ModalScript job({FinishTransfer(seen)});
    window.imeiAction()->trigger();
    QCOMPARE(window.StatusPanel(2), QStringLiteral(" G.02.06"));
}

void ComPortDialogTest::failedOpenIsReportedAndDialogStays() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const QString missing = c.folder.File(QStringLiteral("no-such-port"));
    window.controllerActions()->SetPortLister([&] {
        return std::vector<std::string>{missing.toStdString(), c.sim.SlavePath()};
    });

    QString message;
    bool dialogStayed = false;
    ModalScript script({ChoosePort(missing, true), AnswerMessageBox(message), [&](QWidget* modal) {
                            auto* dialog = qobject_cast<TFormCOMPortConfig*>(modal);
                            if (dialog == nullptr) return false;
                            dialogStayed = true;
                            dialog->cancelButton()->click();
                            return true;
                        }});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY2(message.startsWith(QStringLiteral("Unable to open com port")), qPrintable(message));
    QVERIFY(dialogStayed);
    // The change of name closed the old port; the new one did not open.
    QVERIFY(!window.port().Connected());
    QCOMPARE(window.StatusPanel(1), QStringLiteral("NC"));
}

void ComPortDialogTest::cancelLeavesPortAsItWas() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    window.controllerActions()->SetPortLister([] { return std::vector<std::string>{"ttyS0"}; });
    window.SetStatusPanel(1, QStringLiteral("stale"));

    ModalScript script({ChoosePort(QStringLiteral("ttyS0"), false)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QCOMPARE(QString::fromStdString(window.port().Port()), c.PortName());
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), c.PortName());  // rewritten on every close
}

void ComPortDialogTest::unreadablePortListShowsNoDialog() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    window.controllerActions()->SetPortLister(
        []() -> std::vector<std::string> { throw EComPort(EComPort::PortListFailed, 13); });

    QString message;
    bool portDialogShown = false;
    ModalScript script({[&](QWidget* modal) {
        portDialogShown = portDialogShown || qobject_cast<TFormCOMPortConfig*>(modal) != nullptr;
        return AnswerMessageBox(message)(modal);
    }});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY(!portDialogShown);
    QVERIFY2(message.startsWith(QStringLiteral("Registry error")), qPrintable(message));
    QVERIFY(window.port().Connected());
}

void ComPortDialogTest::pollerKeptOffThePortWhileOpen() {
    SimulatedController c(true);
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    PanelFlags& flags = window.livePanel()->flags();
    window.controllerActions()->SetPortLister([] { return std::vector<std::string>{}; });
    QVERIFY(QTest::qWaitFor([&] { return !c.sim.Requests().empty(); }, 5000));

    bool flagWhileOpen = false;
    std::size_t requestsWhileOpen = 0;
    QString panelWhileOpen;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<TFormCOMPortConfig*>(modal);
        if (dialog == nullptr) return false;
        flagWhileOpen = flags.ComPortSetup.load();
        c.sim.ClearRequests();
        QTest::qWait(700);  // longer than a poll and its pause
        requestsWhileOpen = c.sim.Requests().size();
        panelWhileOpen = window.StatusPanel(3);
        dialog->cancelButton()->click();
        return true;
    }});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY(flagWhileOpen);
    QCOMPARE(requestsWhileOpen, std::size_t{0});
    QVERIFY(!flags.ComPortSetup.load());
    QCOMPARE(panelWhileOpen, QStringLiteral("Настройка COM порта..."));
    // Polling again once the dialog has closed.
    QVERIFY(QTest::qWaitFor([&] { return !c.sim.Requests().empty(); }, 5000));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::ComPortDialogTest)
#include "com_port_dialog_test.moc"
