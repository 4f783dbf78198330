// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT close the window through its own close, on its own thread; a modal dialog on
// top is waited for. The whole program's answer (files written) is in window_start_test.
#include "app/termination_signals.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <csignal>

namespace kvx::test {

class TerminationSignalsTest : public QObject {
    Q_OBJECT
  private slots:
    void signalClosesWindow_data();
    void signalClosesWindow();
    void modalDialogIsWaitedFor();
    void previousHandlerComesBack();
};

namespace {

void Ignore(int) {}

}  // namespace

void TerminationSignalsTest::signalClosesWindow_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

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
    dialog.show();
    QSignalSpy received(&termination, &TerminationSignals::received);
    ::raise(SIGTERM);
    QTRY_COMPARE(received.size(), 1);
    QTest::qWait(500);
    QVERIFY(window.isVisible());
    dialog.close();
    QTRY_VERIFY(!window.isVisible());
}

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
