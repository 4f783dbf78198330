// SPDX-License-Identifier: GPL-3.0-or-later
// The port dialog: its list and selection, and the window's action around it with real
// pseudo-terminals behind the port names.
#include "app/com_port_dialog.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/controller_actions.h"
#include "app/live_panel.h"
#include "app/port_error_box.h"
#include "app/system_check_dialog.h"
#include "link/com_port.h"
#include "link/port_candidates.h"
#include "panel/panel_flags.h"
#include "transfer_test_support.h"

namespace kvx::test {

namespace {

// Wraps each bare name in a PortChoice whose second member, the detail text, is left empty.
// listShowsWhatIsKnownOfAPort shows that this detail becomes the item's tooltip.
std::vector<PortChoice> Choices(const std::vector<std::string>& names) {
    std::vector<PortChoice> choices;
    for (const std::string& name : names) choices.push_back({name, {}});
    return choices;
}

// What the port lister gives: the choices, no problem.
PortChoices Listed(const std::vector<std::string>& names) {
    // The second member of PortChoices carries a problem. Empty braces mean the list was read
    // without one, while unreadablePortListShowsNoDialog fills it with a PortProblem.
    return {Choices(names), {}};
}

// A step that picks a port in the dialog (by name; empty: no selection) and presses a button.
ModalScript::Step ChoosePort(const QString& name, bool ok) {
    // Returns false while the modal widget is not a PortDialog, so the step keeps waiting for the
    // dialog rather than acting on another window.
    return [name, ok](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        // findText gives -1 for a name that is not listed, and setCurrentIndex(-1) clears the
        // selection. This is how an unknown or empty name means "no selection".
        dialog->comboBox()->setCurrentIndex(dialog->comboBox()->findText(name));
        // Clicked after the step has returned: "OK" may open a message box of its own, which
        // the next step answers.
        QTimer::singleShot(0, ok ? dialog->okButton() : dialog->cancelButton(),
                           &QPushButton::click);
        return true;
    };
}

// A step that notes that the port dialog is still (or again) the modal widget, then cancels it.
// A message box in its place makes the step wait, and the script runs out of time.
ModalScript::Step CancelStayedDialog(bool& stayed) {
    // stayed is captured by reference, so the flag must live longer than the script. Each test's
    // local bool does.
    return [&stayed](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        stayed = true;
        dialog->cancelButton()->click();
        return true;
    };
}

// A step that notes which port the dialog offers selected, then presses a button.
ModalScript::Step NoteSelection(QString& selected, bool ok) {
    return [&selected, ok](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        selected = dialog->comboBox()->currentIndex() < 0 ? QStringLiteral("<none>")
                                                          : dialog->comboBox()->currentText();
        (ok ? dialog->okButton() : dialog->cancelButton())->click();
        return true;
    };
}

// A pseudo-terminal on which nobody answers: a port without the controller.
struct SilentPort {
    // Opens a master, then grants and unlocks its slave. path is set only when all three calls
    // succeed, so an empty path means the pseudo-terminal is unusable. Nothing ever reads the
    // master, so whatever is sent to the slave gets no answer.
    SilentPort() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            path = ::ptsname(master);
    }
    // Closing the master ends the pseudo-terminal for anyone still holding the slave.
    ~SilentPort() {
        if (master >= 0) ::close(master);
    }
    int master = -1;
    std::string path;
};

// Presses "Найти контроллер" and waits for the probe to end.
bool FindAndWait(PortDialog& dialog, int limitMs = 5000) {
    // Right after the click the probe must be running and OK must be disabled; otherwise the
    // function returns false at once. qWaitFor then keeps processing events until Finding() turns
    // false, or returns false after limitMs.
    dialog.findButton()->click();
    if (!dialog.Finding() || dialog.okButton()->isEnabled()) return false;
    return QTest::qWaitFor([&dialog] { return !dialog.Finding(); }, limitMs);
}

}  // namespace

// Most tests build a SimulatedController with its main window and drive the port dialog through a
// ModalScript, whose steps act on the modal widgets in turn. A pending step waits while it returns
// false.
class ComPortDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void listSelectsCurrentPort_data();
    void listSelectsCurrentPort();
    void listShowsWhatIsKnownOfAPort();
    void layout();
    void longNamesWidenTheDialog();
    void typedPathIsOpened();
    void emptyChoiceDoesNothing();
    void lineErrorAfterOpenKeepsTheDialogOpen();
    void vanishedAdapterIsReopenedUnderTheSameName();
    void okOnCurrentPortKeepsItOpen();
    void okOnAnotherPortReopens();
    void failedOpenIsReportedAndDialogStays();
    void cancelLeavesPortAsItWas();
    void unreadablePortListShowsNoDialog();
    void pollerKeptOffThePortWhileOpen();
    void findSelectsTheControllerAmongASilentPort();
    void findAsksThroughThePollersOpenPort();
    void portErrorNamesTheFirstFailingCheck();
    void listFollowsDevicesWhileOpen();
    void pickedPortIsKeptByItsByIdName();
};

// Each row gives the names the lister returns, the window's current port, the combo items expected
// in order, and the index expected to be selected.
void ComPortDialogTest::listSelectsCurrentPort_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("selected");
    // COM10 comes before COM2, so the order compares text rather than numbers. The current port
    // COM2 is found at index 2, not added a second time.
    QTest::newRow("current in the list") << QStringList{"COM1", "COM10", "COM2"} << "COM2"
                                         << QStringList{"COM1", "COM10", "COM2"} << 2;
    QTest::newRow("first") << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0"
                           << QStringList{"ttyS0", "ttyUSB0"} << 0;
    // The current port is always offered, in its place in the order.
    QTest::newRow("not present") << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB1"
                                 << QStringList{"ttyS0", "ttyUSB0", "ttyUSB1"} << 2;
    // A full path begins with '/', which orders before the letters, so the by-id name lands first.
    QTest::newRow("by-id name") << QStringList{"ttyS0", "ttyUSB0"} << "/dev/serial/by-id/usb-X"
                                << QStringList{"/dev/serial/by-id/usb-X", "ttyS0", "ttyUSB0"} << 0;
    QTest::newRow("pseudo-terminal")
        << QStringList{"ttyS0"} << "/dev/pts/3" << QStringList{"/dev/pts/3", "ttyS0"} << 0;
    // Matching is case-sensitive. ttyUSB0 is added beside ttyusb0 and comes before it, since 'U'
    // precedes 'u'.
    QTest::newRow("exact text only")
        << QStringList{"ttyusb0"} << "ttyUSB0" << QStringList{"ttyUSB0", "ttyusb0"} << 0;
    // Even with nothing listed, the current port is offered and selected.
    QTest::newRow("empty list") << QStringList{} << "COM2" << QStringList{"COM2"} << 0;
}

void ComPortDialogTest::listSelectsCurrentPort() {
    QFETCH(QStringList, ports);
    QFETCH(QString, current);
    QFETCH(QStringList, shown);
    QFETCH(int, selected);
    // The port is only named here, never opened, so the test needs no device behind the name.
    ComPort port(current.toStdString());
    std::vector<std::string> names;
    for (const QString& p : ports) names.push_back(p.toStdString());
    PortDialog dialog(port, Choices(names));
    QStringList listed;
    // The item texts are gathered so that the whole list and its order are compared at once.
    for (int i = 0; i < dialog.comboBox()->count(); ++i) listed << dialog.comboBox()->itemText(i);
    QCOMPARE(listed, shown);
    QCOMPARE(dialog.comboBox()->currentIndex(), selected);
    QCOMPARE(dialog.comboBox()->currentText(), current);
    // The box must be editable so that a path missing from the list can be typed, as
    // typedPathIsOpened does.
    QVERIFY(dialog.comboBox()->isEditable());
}

// Each choice's name must become the item text and its detail the item's tooltip. The plain ttyS0
// entry has an empty detail and must get an empty tooltip.
void ComPortDialogTest::listShowsWhatIsKnownOfAPort() {
    ComPort port("ttyS0");
    const std::vector<PortChoice> choices = {
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0",
         "ttyUSB0, FTDI FT232R USB UART"},
        {"ttyS0", ""},
        {"ttyUSB0", "FTDI FT232R USB UART"}};
    PortDialog dialog(port, choices);
    QCOMPARE(dialog.comboBox()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(dialog.comboBox()->itemText(i), QString::fromStdString(choices[i].name));
        QCOMPARE(dialog.comboBox()->itemData(i, Qt::ToolTipRole).toString(),
                 QString::fromStdString(choices[i].detail));
    }
}

// The dialog's size and the positions of its buttons and combo box are pinned in pixels: 197x130,
// with OK at x 16 and Отмена at x 108, both 75x25 at y 96.
void ComPortDialogTest::layout() {
    ComPort port;
    PortDialog dialog(port, Choices({"ttyS0", "ttyUSB0"}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Выбор COM порта"));
    QCOMPARE(dialog.size(), QSize(197, 130));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.okButton()->geometry(), QRect(16, 96, 75, 25));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Отмена"));
    QCOMPARE(dialog.cancelButton()->geometry(), QRect(108, 96, 75, 25));
    QCOMPARE(dialog.comboBox()->pos(), QPoint(16, 24));
    QCOMPARE(dialog.comboBox()->width(), 145);
}

// The name is far longer than the combo box's usual 145 pixels, so the dialog must make room for
// it.
void ComPortDialogTest::longNamesWidenTheDialog() {
    const std::string longName =
        "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_"
        "Controller_D-if00-port0";
    ComPort port(longName);
    PortDialog dialog(port, Choices({"ttyS0"}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QComboBox* box = dialog.comboBox();
    // This is the width the whole name needs at the box's font. The line edit must be at least
    // this wide, and the failure message prints both widths.
    const int needed = box->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    QVERIFY2(box->lineEdit()->width() >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(box->lineEdit()->width()).arg(needed)));
    // Only the width grows: past kClientWidth, with the height kept at kClientHeight. The combo
    // box's right edge must stay more than 8 pixels inside Panel1.
    QVERIFY(dialog.width() > PortDialog::kClientWidth);
    QVERIFY(box->geometry().right() + 8 < dialog.findChild<QWidget*>("Panel1")->width());
    QCOMPARE(dialog.height(), PortDialog::kClientHeight);
}

// A step that types a name into the box and presses "OK".
ModalScript::Step TypePort(const QString& name) {
    // Types into the line edit instead of picking an item, so the name need not be listed. As in
    // ChoosePort, the OK click is deferred until the step has returned.
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        dialog->comboBox()->lineEdit()->setText(name);
        QTimer::singleShot(0, dialog->okButton(), &QPushButton::click);
        return true;
    };
}

// A second simulator supplies a real path that the lister, offering only ttyS0, never names, so
// the path can reach the dialog only by typing.
void ComPortDialogTest::typedPathIsOpened() {
    SimulatedController c;
    QVERIFY(c.Ready());
    Simulator other;
    QVERIFY(other.Start());
    MainWindow& window = *c.window;
    window.controllerActions()->SetPortLister([] { return Listed({"ttyS0"}); });
    const QString typed = QString::fromStdString(other.SlavePath());
    // The typed text has blanks before and after it, while the port name is compared with the bare
    // path. The dialog must therefore trim them before it opens the port.
    ModalScript script({TypePort(QStringLiteral("  ") + typed + QStringLiteral(" "))});
    window.portAction()->trigger();
    QVERIFY(script.Done());
    QCOMPARE(QString::fromStdString(window.port().Port()), typed);
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), typed);
}

// A blank entry with an empty list must do nothing on OK: no message box, and the dialog stays.
// CancelStayedDialog succeeds only if the dialog is still the modal widget. The 3000 ms limit
// turns a message box in its place into a timeout.
void ComPortDialogTest::emptyChoiceDoesNothing() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    window.controllerActions()->SetPortLister([] { return Listed({}); });
    bool stayedWithoutMessage = false;
    ModalScript script({TypePort(QStringLiteral(" ")), CancelStayedDialog(stayedWithoutMessage)},
                       3000);
    window.portAction()->trigger();
    QVERIFY(script.Done());
    QVERIFY(!script.TimedOut());
    QVERIFY(stayedWithoutMessage);
    // The window's port must still be the simulator's, connected and shown in panel 1.
    QCOMPARE(QString::fromStdString(window.port().Port()), c.PortName());
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), c.PortName());
}

// A line error reported after a good open must leave the dialog up for another choice, with the
// new port kept open.
void ComPortDialogTest::lineErrorAfterOpenKeepsTheDialogOpen() {
    SimulatedController c;
    QVERIFY(c.Ready());
    Simulator other;
    QVERIFY(other.Start());
    MainWindow& window = *c.window;
    // The OnAfterOpen hook runs once the port is open and makes the open report a failed Escape
    // call with EIO.
    window.port().OnAfterOpen = [](ComPort&) { return PortProblem(PortCall::Escape, EIO); };
    const QString otherName = QString::fromStdString(other.SlavePath());
    window.controllerActions()->SetPortLister([&] { return Listed({other.SlavePath()}); });

    QString message;
    bool dialogStayed = false;
    ModalScript script(
        {ChoosePort(otherName, true), AnswerMessageBox(message), CancelStayedDialog(dialogStayed)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    // A PortProblem on PortCall::Escape must yield a message that begins "EscapeCommFunction
    // function failed".
    QVERIFY2(message.startsWith(QStringLiteral("EscapeCommFunction function failed")),
             qPrintable(message));
    QVERIFY(dialogStayed);
    // The port itself did open; the status bar says so once the dialog is closed.
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), otherName);
}

// The adapter is unplugged while the live panel runs: the status bar shows a closed port, and
// choosing the same port again opens it and the live panel goes on.
void ComPortDialogTest::vanishedAdapterIsReopenedUnderTheSameName() {
    // Panel 3 shows the registration state that polling brings in. The test waits for
    // Зарегистрирован before the adapter is unplugged, so the loss happens while polling is under
    // way.
    SimulatedController c(true);
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const QString state = QStringLiteral("Зарегистрирован");
    QVERIFY(QTest::qWaitFor([&] { return window.StatusPanel(3).startsWith(state); }, 5000));
    // HangUp is true when the slave was either hung up in place or replaced by a new
    // pseudo-terminal. Either way, the open port now reads EOF or EIO.
    QVERIFY(c.sim.HangUp());
    // The exact text panel 3 must show once the loss is noticed. Panel 1 must fall back to NC, and
    // the port must report itself disconnected.
    const QString gone = QStringLiteral(" %1 не найден. (the device is gone)").arg(c.PortName());
    QVERIFY2(QTest::qWaitFor([&] { return window.StatusPanel(3) == gone; }, 5000),
             qPrintable(window.StatusPanel(3)));
    QCOMPARE(window.StatusPanel(1), QStringLiteral("NC"));
    QVERIFY(!window.port().Connected());

    // Root hangs the same node up; anyone else gets a new one from the simulator.
    const QString name = QString::fromStdString(c.sim.SlavePath());
    // SlavePath is read again inside the lister because, without the right to hang up, HangUp
    // gives the simulator a new pseudo-terminal under a new path.
    window.controllerActions()->SetPortLister([&] { return Listed({c.sim.SlavePath()}); });
    ModalScript script({ChoosePort(name, true)});
    window.portAction()->trigger();
    QVERIFY(script.Done());
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), name);
    QVERIFY(QTest::qWaitFor([&] { return window.StatusPanel(3).startsWith(state); }, 5000));
}

// The dialog must preselect the port already in use. OK on that port must not reopen it, which the
// open counter shows by staying at zero.
void ComPortDialogTest::okOnCurrentPortKeepsItOpen() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    int opens = 0;
    // Every open passes through this hook. Returning an empty Problem lets the open succeed while
    // the opens are counted.
    window.port().OnAfterOpen = [&opens](ComPort&) {
        ++opens;
        return Problem{};
    };
    window.controllerActions()->SetPortLister([&c] {
        return Listed({"ttyS0", c.sim.SlavePath()});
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

// Choosing a different port must close the current one and open the new one exactly once. The jobs
// must then talk to the new controller.
void ComPortDialogTest::okOnAnotherPortReopens() {
    SimulatedController c;
    QVERIFY(c.Ready());
    Simulator other;
    QVERIFY(other.Start());
    // This version differs from c.sim's default " G.04.06", so panel 2 shows which controller
    // answered.
    other.SetVersion(" G.02.06");
    MainWindow& window = *c.window;
    int opens = 0;
    window.port().OnAfterOpen = [&opens](ComPort&) {
        ++opens;
        return Problem{};
    };
    window.controllerActions()->SetPortLister([&] {
        return Listed({c.sim.SlavePath(), other.SlavePath()});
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

// A failed open must be reported in a message box, after which the dialog stays up.
void ComPortDialogTest::failedOpenIsReportedAndDialogStays() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    // This path lies in the test's work folder and is never created, so opening it must fail.
    const QString missing = c.folder.File(QStringLiteral("no-such-port"));
    window.controllerActions()->SetPortLister([&] {
        return Listed({missing.toStdString(), c.sim.SlavePath()});
    });

    QString message;
    bool dialogStayed = false;
    ModalScript script(
        {ChoosePort(missing, true), AnswerMessageBox(message), CancelStayedDialog(dialogStayed)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY2(message.startsWith(QStringLiteral("Unable to open com port")), qPrintable(message));
    QVERIFY(dialogStayed);
    // The change of name closed the old port; the new one did not open.
    QVERIFY(!window.port().Connected());
    QCOMPARE(window.StatusPanel(1), QStringLiteral("NC"));
}

// Panel 1 is set to "stale" first, so the test can see that it is written again with the port name
// even when the dialog is cancelled.
void ComPortDialogTest::cancelLeavesPortAsItWas() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    window.controllerActions()->SetPortLister([] { return Listed({"ttyS0"}); });
    window.SetStatusPanel(1, QStringLiteral("stale"));

    ModalScript script({ChoosePort(QStringLiteral("ttyS0"), false)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QCOMPARE(QString::fromStdString(window.port().Port()), c.PortName());
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), c.PortName());  // rewritten on every close
}

// The lister returns no choices and a PortList problem with EACCES. No dialog may appear, only a
// message box beginning "Registry error", and the open port must stay connected.
void ComPortDialogTest::unreadablePortListShowsNoDialog() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    window.controllerActions()->SetPortLister([] {
        return PortChoices{{}, PortProblem(PortCall::PortList, EACCES)};
    });

    QString message;
    bool portDialogShown = false;
    // This step notes whether a PortDialog was ever the modal widget, then hands the widget to
    // AnswerMessageBox and returns that step's result.
    ModalScript script({[&](QWidget* modal) {
        portDialogShown = portDialogShown || qobject_cast<PortDialog*>(modal) != nullptr;
        return AnswerMessageBox(message)(modal);
    }});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY(!portDialogShown);
    QVERIFY2(message.startsWith(QStringLiteral("Registry error")), qPrintable(message));
    QVERIFY(window.port().Connected());
}

// While the dialog is up, the live panel's ComPortSetup flag must be set and no request may reach
// the simulator. Once the dialog closes, the flag must clear and polling must start again.
void ComPortDialogTest::pollerKeptOffThePortWhileOpen() {
    SimulatedController c(true);
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    PanelFlags& flags = window.livePanel()->flags();
    window.controllerActions()->SetPortLister([] { return Listed({}); });
    // Waits for the first request, so that polling is known to have started before the dialog
    // opens.
    QVERIFY(QTest::qWaitFor([&] { return !c.sim.Requests().empty(); }, 5000));

    bool flagWhileOpen = false;
    std::size_t requestsWhileOpen = 0;
    QString panelWhileOpen;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        flagWhileOpen = flags.ComPortSetup.load();
        // The log is cleared inside the step, so the count taken 700 ms later covers only requests
        // made while the dialog was open.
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
    // Panel 3 must read "Настройка COM порта..." while the dialog is up.
    QVERIFY(!flags.ComPortSetup.load());
    QCOMPARE(panelWhileOpen, QStringLiteral("Настройка COM порта..."));
    // Polling again once the dialog has closed.
    QVERIFY(QTest::qWaitFor([&] { return !c.sim.Requests().empty(); }, 5000));
}

// The probe of `kvx3180-cli find` in the dialog: all candidates at once, the one that answered
// chosen, with what it said and its round trip beside it.
void ComPortDialogTest::findSelectsTheControllerAmongASilentPort() {
    // A standalone simulator and a silent pseudo-terminal, with no main window. The dialog is
    // built directly and probed through FindAndWait.
    Simulator sim;
    QVERIFY(sim.Start());
    sim.SetVersion(" G.04.07");
    SilentPort silent;
    QVERIFY(!silent.path.empty());
    ComPort port(silent.path);  // named, not open: opened by the probe like any other
    PortDialog dialog(port, Choices({silent.path}));
    // FindCandidates is replaced, so the probe asks exactly these two paths rather than the
    // system's ports.
    dialog.FindCandidates = [&] { return std::vector<std::string>{silent.path, sim.SlavePath()}; };

    QElapsedTimer clock;
    clock.start();
    QVERIFY(FindAndWait(dialog));
    // The silent port costs its time-out once, not once a port in turn.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    const QString simName = QString::fromStdString(sim.SlavePath());
    QCOMPARE(dialog.comboBox()->currentText(), simName);
    const QString said = dialog.findResult()->text();
    // The expected shape is "<path>: G.04.07, IMEI 353012345678901, … мс". The IMEI is the
    // simulator's default without its trailing blanks.
    QVERIFY2(said.startsWith(simName + QStringLiteral(": G.04.07, IMEI 353012345678901, ")) &&
                 said.endsWith(QStringLiteral(" мс")),
             qPrintable(said));
    QVERIFY(dialog.okButton()->isEnabled());
    // The result label must end above the dialog's bottom edge and be wide enough for its whole
    // text.
    QVERIFY(dialog.findResult()->geometry().bottom() < dialog.height());
    QVERIFY(dialog.findResult()->width() >=
            dialog.findResult()->fontMetrics().horizontalAdvance(said));
    // The probe must leave the dialog's port closed.
    QVERIFY(!port.Connected());

    // Nothing answers: said so, and the choice is left as it was.
    dialog.comboBox()->setCurrentIndex(
        dialog.comboBox()->findText(QString::fromStdString(silent.path)));
    // A second probe asks only the silent port. The result must say one port was asked, and the
    // silent port must stay selected.
    dialog.FindCandidates = [&] { return std::vector<std::string>{silent.path}; };
    QVERIFY(FindAndWait(dialog));
    QCOMPARE(dialog.findResult()->text(),
             QStringLiteral("Контроллер не найден (опрошено портов: 1)"));
    QCOMPARE(dialog.comboBox()->currentText(), QString::fromStdString(silent.path));
}

// The window's port is held by its own poller: it is asked through that open port (a second
// open would find it busy), and the poller goes on with it afterwards.
void ComPortDialogTest::findAsksThroughThePollersOpenPort() {
    // Here the window's poller holds the simulator's port open. The lister offers only the silent
    // path, yet the current port is still offered and must end up selected.
    SimulatedController c(true);
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    SilentPort silent;
    window.controllerActions()->SetPortLister([&] { return Listed({silent.path}); });
    QTRY_VERIFY_WITH_TIMEOUT(window.StatusPanel(3).startsWith(QStringLiteral("Зарегистрирован")),
                             5000);

    QString selected, said;
    bool found = false;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        // FindCandidates is set inside the step because the dialog exists only while it is modal.
        dialog->FindCandidates = [&] {
            return std::vector<std::string>{silent.path, c.sim.SlavePath()};
        };
        // FindAndWait runs within the step. Its wait keeps processing events, so the probe can
        // finish before OK is clicked.
        found = FindAndWait(*dialog);
        selected = dialog->comboBox()->currentText();
        said = dialog->findResult()->text();
        dialog->okButton()->click();
        return true;
    }});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY(found);
    QCOMPARE(selected, c.PortName());
    // The poller's port answers with c.sim's defaults, version " G.04.06" and IMEI
    // 353012345678901.
    QVERIFY2(said.startsWith(c.PortName() + QStringLiteral(": G.04.06, IMEI 353012345678901")),
             qPrintable(said));
    QVERIFY(window.port().Connected());
    // The log is cleared after OK, and new requests must arrive within 5 s, which shows the poller
    // went on with the same port.
    c.sim.ClearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(!c.sim.Requests().empty(), 5000);
}

// The port's error box says what the system check finds first, and leads to the whole check.
void ComPortDialogTest::portErrorNamesTheFirstFailingCheck() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const QString missing = c.folder.File(QStringLiteral("no-such-port"));
    window.controllerActions()->SetPortLister([&] { return Listed({missing.toStdString()}); });

    QString message, report;
    bool dialogStayed = false;
    // The script expects, in turn: the dialog, the open error's message box (whose
    // kSystemCheckButton is clicked), the SystemCheckDialog (read, then rejected), and the dialog
    // again.
    ModalScript script({ChoosePort(missing, true),
                        [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            if (box == nullptr) return false;
                            message = box->text();
                            auto* check = box->findChild<QPushButton*>(kSystemCheckButton);
                            if (check == nullptr) return false;
                            // Deferred, as in ChoosePort, so the step returns before the check
                            // dialog opens its own modal loop.
                            QTimer::singleShot(0, check, &QPushButton::click);
                            return true;
                        },
                        [&](QWidget* modal) {
                            auto* check = qobject_cast<SystemCheckDialog*>(modal);
                            if (check == nullptr) return false;
                            report = check->ReportText();
                            check->reject();
                            return true;
                        },
                        CancelStayedDialog(dialogStayed)});
    window.portAction()->trigger();

    QVERIFY(script.Done());
    QVERIFY2(message.startsWith(QStringLiteral("Unable to open com port")), qPrintable(message));
    // The message must contain this line about the missing device, between a blank line and a
    // newline, and must mention the command kvx3180-cli ports. The full report must open with the
    // matching "СБОЙ" line.
    const QString check =
        QStringLiteral("\n\nПроверка системы: устройство: %1 не существует\n").arg(missing);
    QVERIFY2(message.contains(check), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("kvx3180-cli ports")), qPrintable(message));
    QVERIFY2(report.startsWith(QStringLiteral("СБОЙ  устройство: ") + missing), qPrintable(report));
    QVERIFY(dialogStayed);
}

// Devices that come and go while the dialog is up are offered or taken off its list; what the
// user typed stays.
void ComPortDialogTest::listFollowsDevicesWhileOpen() {
    // The lister scans a work folder for names starting with "kvx-" and sorts them. The dialog
    // receives it as its fourth argument, so it can list again while it is open.
    WorkFolder folder;
    const std::filesystem::path root = FsPathForTest(folder.path());
    const QByteArray saved = qgetenv(kExtraPortsVariable);
    // kExtraPortsVariable names the folder's kvx-a only while the dialog is being built. It is
    // then restored, or removed when it had not been set.
    qputenv(kExtraPortsVariable, QByteArray::fromStdString((root / "kvx-a").string()));
    auto listed = [&root] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().filename().string().rfind("kvx-", 0) == 0)
                names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return PortChoices{Choices(names), {}};
    };
    ComPort port("ttyS0");
    PortDialog dialog(port, listed().choices, nullptr, listed);
    saved.isNull() ? qunsetenv(kExtraPortsVariable) : qputenv(kExtraPortsVariable, saved);
    // The typed text must survive every refresh of the list.
    dialog.comboBox()->lineEdit()->setText(QStringLiteral("typed"));
    auto items = [&dialog] {
        QStringList names;
        for (int i = 0; i < dialog.comboBox()->count(); ++i)
            names << dialog.comboBox()->itemText(i);
        return names;
    };
    const QString a = QString::fromStdString((root / "kvx-a").string());
    QCOMPARE(items(), QStringList{QStringLiteral("ttyS0")});

    // Creating an empty kvx-a must add its full path within 2 s, placed before ttyS0 since '/'
    // orders first. Removing the file must take the entry off again.
    std::ofstream(root / "kvx-a").close();
    QTRY_COMPARE_WITH_TIMEOUT(items(), (QStringList{a, QStringLiteral("ttyS0")}), 2000);
    QCOMPARE(dialog.comboBox()->currentText(), QStringLiteral("typed"));
    std::filesystem::remove(root / "kvx-a");
    QTRY_COMPARE_WITH_TIMEOUT(items(), QStringList{QStringLiteral("ttyS0")}, 2000);
}

// A port picked by its device name is opened by its by-id name, which a replug into another USB
// socket keeps; a port without one keeps the name picked.
void ComPortDialogTest::pickedPortIsKeptByItsByIdName() {
    // A by-id folder is built in the work folder, holding a link with an FTDI-style name that
    // points to other's slave.
    SimulatedController c;
    QVERIFY(c.Ready());
    Simulator other;
    QVERIFY(other.Start());
    MainWindow& window = *c.window;
    const std::filesystem::path byId = FsPathForTest(c.folder.File(QStringLiteral("by-id")));
    std::filesystem::create_directory(byId);
    const std::filesystem::path link = byId / "usb-FTDI_FT232R_USB_UART_A1-if00-port0";
    std::filesystem::create_symlink(other.SlavePath(), link);
    const QString otherName = QString::fromStdString(other.SlavePath());
    window.controllerActions()->SetPortLister([&] { return Listed({other.SlavePath()}); });

    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        // ByIdFolder is set inside the step because the dialog exists only while it is modal.
        dialog->ByIdFolder = byId.string();
        return ChoosePort(otherName, true)(modal);
    }});
    window.portAction()->trigger();
    QVERIFY(script.Done());
    // The port was chosen by its device path but must be opened and shown under the link's path.
    QCOMPARE(window.port().Port(), link.string());
    QVERIFY(window.port().Connected());
    QCOMPARE(window.StatusPanel(1), QString::fromStdString(link.string()));

    // Back to the first simulator, which has no by-id name.
    ModalScript back({[&](QWidget* modal) {
        auto* dialog = qobject_cast<PortDialog*>(modal);
        if (dialog == nullptr) return false;
        dialog->ByIdFolder = byId.string();
        return ChoosePort(c.PortName(), true)(modal);
    }});
    // The lister now offers c.sim, which has no link in the by-id folder, so the name picked must
    // be kept.
    window.controllerActions()->SetPortLister([&] { return Listed({c.sim.SlavePath()}); });
    window.portAction()->trigger();
    QVERIFY(back.Done());
    QCOMPARE(QString::fromStdString(window.port().Port()), c.PortName());
}

}  // namespace kvx::test

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot,
// each after its _data rows.
QTEST_MAIN(kvx::test::ComPortDialogTest)
#include "com_port_dialog_test.moc"
