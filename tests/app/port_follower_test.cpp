// SPDX-License-Identifier: GPL-3.0-or-later
// The window follows its adapter: a simulated controller behind a link, as a by-id name stands
// for a USB adapter, vanishes and comes back while the live panel polls.
#include "app/port_follower.h"

#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "files/program_settings.h"
#include "link/com_port.h"
#include "link/frame.h"
#include "sim/simulator.h"
#include "transfer_test_support.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

namespace fs = std::filesystem;

const QString kRegistered = QStringLiteral("Зарегистрирован");

// A window whose settings name the link of a simulator that a test can stop and start again.
struct LinkedWindow {
    LinkedWindow() : link(folder.File(QStringLiteral("kvx-sim")).toStdString()) {
        StartSimulator();
        WriteProgramSettings(kProgramSettingsFile, link);
        window = std::make_unique<MainWindow>();
    }
    bool StartSimulator() {
        Simulator::Options options;
        options.symlink = link;
        sim = std::make_unique<Simulator>(options);
        return sim->Start();
    }
    QString Panel(int index) const { return window->StatusPanel(index); }
    int Identifications() const {
        int n = 0;
        for (const SimRequest& r : sim->Requests()) n += r.command == CmdIdentify ? 1 : 0;
        return n;
    }

    WorkFolder folder;
    std::string link;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

class PortFollowerTest : public QObject {
    Q_OBJECT
  private slots:
    void windowReopensItsPortWhenItComesBack_data();
    void windowReopensItsPortWhenItComesBack();
    void portOfAnotherNameIsLeftAlone();
};

void PortFollowerTest::windowReopensItsPortWhenItComesBack_data() {
    QTest::addColumn<bool>("restartSimulator");
    // Only the name goes: the device itself would go on answering through the open port.
    QTest::newRow("link removed and made again") << false;
    // The adapter itself goes: the simulator ends and another starts at the same link.
    QTest::newRow("simulator stopped and started again") << true;
}

void PortFollowerTest::windowReopensItsPortWhenItComesBack() {
    QFETCH(bool, restartSimulator);
    LinkedWindow w;
    const QString link = QString::fromStdString(w.link);
    QVERIFY(w.window->port().Connected());
    QTRY_VERIFY_WITH_TIMEOUT(w.Panel(3).startsWith(kRegistered), 5000);

    QElapsedTimer clock;
    clock.start();
    if (restartSimulator) {
        w.sim->Stop();  // removes the link too
    } else {
        QVERIFY(fs::remove(w.link));
    }
    // At once, not after the poller's next read time-out and its attempts.
    const QString gone = QStringLiteral(" %1 не найден. (the device is gone)").arg(link);
    QVERIFY2(QTest::qWaitFor([&] { return w.Panel(3) == gone; }, 1500), qPrintable(w.Panel(3)));
    const qint64 goneMs = clock.elapsed();
    QCOMPARE(w.Panel(1), QStringLiteral("NC"));
    QVERIFY(!w.window->port().Connected());
    QTest::qWait(300);  // nothing comes back on its own
    QVERIFY(!w.window->port().Connected());

    if (restartSimulator) {
        QVERIFY(w.StartSimulator());
    } else {
        fs::create_symlink(w.sim->SlavePath(), w.link);
    }
    clock.restart();
    const int before = w.Identifications();
    // Polling again within 2 s, with no action of the user.
    QVERIFY2(QTest::qWaitFor([&] { return w.Identifications() > before; }, 2000),
             qPrintable(w.Panel(3)));
    const qint64 backMs = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(w.Panel(3).startsWith(kRegistered), 2000);
    QVERIFY(w.window->port().Connected());
    QCOMPARE(QString::fromStdString(w.window->port().Port()), link);
    QCOMPARE(w.Panel(1), link);
    qInfo("gone shown after %lld ms, polling again after %lld ms", static_cast<long long>(goneMs),
          static_cast<long long>(backMs));

    // And a job works on the reopened port.
    TransferSeen seen;
    ModalScript job({FinishTransfer(seen)});
    w.window->imeiAction()->trigger();
    QVERIFY(job.Done());
    QCOMPARE(seen.colour, kBlue);
}

// Another device coming and going near the port changes nothing: the port stays open, the
// poller goes on.
void PortFollowerTest::portOfAnotherNameIsLeftAlone() {
    LinkedWindow w;
    QVERIFY(w.window->port().Connected());
    QTRY_VERIFY_WITH_TIMEOUT(w.Panel(3).startsWith(kRegistered), 5000);
    const std::string other = w.folder.File(QStringLiteral("kvx-other")).toStdString();
    fs::create_symlink(w.sim->SlavePath(), other);
    QVERIFY(fs::remove(other));
    const int before = w.Identifications();
    QTRY_VERIFY_WITH_TIMEOUT(w.Identifications() > before + 1, 3000);
    QVERIFY(w.window->port().Connected());
    QVERIFY(w.Panel(3).startsWith(kRegistered));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::PortFollowerTest)
#include "port_follower_test.moc"
