// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT close the window through its own close, on its own thread; an open prompt is
// answered as Отмена first, a controller operation's dialog is waited for. The whole program's
// answer (files written, a second signal too) is in window_start_test.
#include "app/termination_signals.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "app/dialog_prompts.h"

namespace kvx::test {

class TerminationSignalsTest : public QObject {
    Q_OBJECT
  private slots:
    void signalClosesWindow_data();
    void signalClosesWindow();
    void modalDialogIsWaitedFor();
    void promptIsAnsweredAsCancel_data();
    void promptIsAnsweredAsCancel();
    void previousHandlerComesBack();
};

namespace {

// A handler distinct from the default and from the one TerminationSignals installs, so the test
// can tell whose handler is in place.
void Ignore(int) {}

}  // namespace

void TerminationSignalsTest::signalClosesWindow_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

// raise delivers the signal at once. received and the close come later through the event loop,
// hence the QTRY checks.
void TerminationSignalsTest::signalClosesWindow() {
    QFETCH(int, signal);
    QWidget window;
    window.show();
    TerminationSignals termination(&window);
    QVERIFY(termination.Installed());
    QSignalSpy received(&termination, &TerminationSignals::received);
    ::raise(signal);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toInt(), signal);
    QTRY_VERIFY(!window.isVisible());
}

void TerminationSignalsTest::modalDialogIsWaitedFor() {
    QWidget window;
    window.show();
    TerminationSignals termination(&window);
    QDialog dialog(&window);
    dialog.setModal(true);
    // A registered dialog holds back the close until it is gone.
    TerminationSignals::WaitFor(&dialog);  // as the transfer dialog is
    dialog.show();
    QSignalSpy received(&termination, &TerminationSignals::received);
    ::raise(SIGTERM);
    QTRY_COMPARE(received.size(), 1);
    // Half a second in which an unheld close would already have hidden the window.
    QTest::qWait(500);
    QVERIFY(window.isVisible());
    dialog.close();
    QTRY_VERIFY(!window.isVisible());
}

void TerminationSignalsTest::promptIsAnsweredAsCancel_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("answer");
    // The expected answer for each prompt: Cancel for save-changes, no for yes/no, and an empty
    // file name for the save dialog.
    QTest::newRow("save changes") << "save changes"
                                  << "cancel";
    QTest::newRow("replace file") << "yes/no"
                                  << "no";
    QTest::newRow("save dialog") << "save dialog"
                                 << "";
}

void TerminationSignalsTest::promptIsAnsweredAsCancel() {
    QFETCH(QString, prompt);
    QFETCH(QString, answer);
    QWidget window;
    window.show();
    TerminationSignals termination(&window);
    QSignalSpy received(&termination, &TerminationSignals::received);
    // The signal comes while the prompt is up, as from a logout.
    QTimer::singleShot(300, [] { ::raise(SIGTERM); });
    DialogPrompts prompts;
    QString got;
    if (prompt == QLatin1String("save changes")) {
        got = prompts.AskSaveChanges(&window) == WindowPrompts::SaveChoice::Cancel
                  ? QStringLiteral("cancel")
                  : QStringLiteral("other");
    } else if (prompt == QLatin1String("yes/no")) {
        got = prompts.AskYesNo(&window, QStringLiteral("Сохранение конфигурации"),
                               QStringLiteral("Файл уже существует, заменить?"))
                  ? QStringLiteral("yes")
                  : QStringLiteral("no");
    } else {
        got = prompts.SaveFileName(&window, QStringLiteral("client.cnt"));
    }
    QCOMPARE(got, answer);
    // Exactly one signal was received, after which the window closes.
    QCOMPARE(received.size(), 1);
    // Then the window closes as "Закрыть" does.
    QTRY_VERIFY(!window.isVisible());
}

// Sets Ignore as the SIGTERM handler. While a TerminationSignals exists, the handler must be
// another one. After it is destroyed, Ignore must be back; re-installing saved returns the
// then-current handler into after.
void TerminationSignalsTest::previousHandlerComesBack() {
    struct sigaction mine {};
    mine.sa_handler = Ignore;
    sigemptyset(&mine.sa_mask);
    struct sigaction saved {};
    sigaction(SIGTERM, &mine, &saved);
    {
        QWidget window;
        TerminationSignals termination(&window);
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        QVERIFY(during.sa_handler != Ignore);
    }
    struct sigaction after {};
    sigaction(SIGTERM, &saved, &after);
    QVERIFY(after.sa_handler == Ignore);
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::TerminationSignalsTest)
#include "termination_signals_test.moc"
