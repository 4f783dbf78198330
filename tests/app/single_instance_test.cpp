// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the window at a time: a running copy refuses a second start with a message, and a
// lock file left by a copy that died does not.
#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "app/instance_check.h"
#include "app/single_instance_lock.h"
#include "child_process.h"
#include "modal_helper.h"

namespace kvx::test {

namespace {

// Whether someone else holds the lock at path, without keeping it.
bool HeldElsewhere(const QString& path) {
    SingleInstanceLock probe(path.toStdString());
    return !probe.TryAcquire();
}

// The process id the holder wrote into the lock file; 0 before it has written one.
qint64 LockOwner(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().trimmed().toLongLong();
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
  private slots:
    void secondHolderIsRefusedUntilFirstLetsGo();
    void lockLivesInRuntimeFolder();
    void runningWindowRefusesSecondStart();
};

void SingleInstanceTest::secondHolderIsRefusedUntilFirstLetsGo() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("lock").toStdString();
    SingleInstanceLock first(path);
    SingleInstanceLock second(path);
    QVERIFY(first.TryAcquire());
    QVERIFY(!second.TryAcquire());
    QVERIFY(!second.Held());
    first.Release();
    QVERIFY(second.TryAcquire());
    QVERIFY(!first.TryAcquire());
}

void SingleInstanceTest::lockLivesInRuntimeFolder() {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    const QString inRuntime = QString::fromStdString(SingleInstanceLock::DefaultPath());
    qputenv("XDG_RUNTIME_DIR", dir.filePath("missing").toLocal8Bit());
    const QString fallback = QString::fromStdString(SingleInstanceLock::DefaultPath());
    qputenv("XDG_RUNTIME_DIR", saved);
    QCOMPARE(inRuntime, dir.filePath("kvx3180-programmer.lock"));
    QVERIFY(!fallback.startsWith(dir.path()));
    QVERIFY(fallback.endsWith(QStringLiteral("-%1.lock").arg(getuid())));
}

void SingleInstanceTest::runningWindowRefusesSecondStart() {
    const QString binDir = qEnvironmentVariable("KVX_BIN_DIR");
    if (binDir.isEmpty()) QSKIP("KVX_BIN_DIR names the folder of kvx3180-programmer");
    QTemporaryDir runtime;
    QTemporaryDir work;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString lockPath = runtime.filePath("kvx3180-programmer.lock");

    QProcess first;
    // However the test ends: no window left running, the environment as it was.
    const auto restore = qScopeGuard([&] {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
        qputenv("XDG_RUNTIME_DIR", saved);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(work.path());
    first.start(binDir + QStringLiteral("/kvx3180-programmer"), {});
    QVERIFY(first.waitForStarted());
    // The holder writes its process id once it has the lock. Probing with a lock of our own
    // instead could take it for a moment and make the starting copy refuse itself.
    QTRY_VERIFY_WITH_TIMEOUT(
        LockOwner(lockPath) == first.processId() || first.state() != QProcess::Running, 10000);
    QVERIFY2(first.state() == QProcess::Running, first.readAllStandardError().constData());
    QVERIFY(HeldElsewhere(lockPath));

    // The second start, through the same check the program's entry makes.
    SeenMessageBox seen;
    WhenMessageBox(seen);
    SingleInstanceLock second;
    QVERIFY(RefuseSecondInstance(second));
    QCOMPARE(seen.text, QStringLiteral("Программа уже запущена"));
    QCOMPARE(seen.caption, QStringLiteral("Программатор GSM/GPS контроллера KVX3180"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(first.state(), QProcess::Running);  // the running copy is left alone

    // A copy that dies without cleaning up leaves its file; the next start goes ahead.
    const std::string refused = SignalChild(static_cast<pid_t>(first.processId()), SIGKILL);
    QVERIFY2(refused.empty(), refused.c_str());
    QVERIFY(first.waitForFinished());
    QVERIFY(QFile::exists(lockPath));
    SingleInstanceLock third;
    QVERIFY(!RefuseSecondInstance(third));
    QVERIFY(third.Held());
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::SingleInstanceTest)
#include "single_instance_test.moc"
