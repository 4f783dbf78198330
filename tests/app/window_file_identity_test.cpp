// SPDX-License-Identifier: GPL-3.0-or-later
// Which file the configuration on screen belongs to: a read belongs to none until saved, a closed
// window's file and its unsaved state come back at the next start, and an opened backup is a copy
// that Save never writes back into the backups folder.
#include <QDir>
#include <QFile>
#include <QTest>

#include "files/config_file.h"
#include "model/defaults.h"
#include "transfer_test_support.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

ScriptedPrompts* Scripted(MainWindow& window) {
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts* raw = prompts.get();
    window.SetPrompts(std::move(prompts));
    return raw;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Images unlike the defaults and unlike each other.
Images Distinct(std::uint8_t tag) {
    Images images = FreshImages();
    ApplyAllDefaults(images);
    images.text[17] = tag;
    return images;
}

// An edit as a page makes it: the recording page of type 17 carries a mark into the images.
void EditOnPage17(MainWindow& window, std::uint8_t mark) {
    window.SelectPage(17);
    static_cast<RecordingPage*>(window.PageWidgetOf(17))->mark = mark;
    window.SelectPage(18);
}

}  // namespace

class WindowFileIdentityTest : public QObject {
    Q_OBJECT
  private slots:
    void readIsUnsavedUntilSaved_data();
    void readIsUnsavedUntilSaved();
    void closeKeepsTheFileAndItsUnsavedState_data();
    void closeKeepsTheFileAndItsUnsavedState();
    void openedBackupIsACopy();
};

void WindowFileIdentityTest::readIsUnsavedUntilSaved_data() {
    QTest::addColumn<QString>("command");  // what would replace the configuration read
    QTest::newRow("defaults") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("read again") << "read";
}

void WindowFileIdentityTest::readIsUnsavedUntilSaved() {
    QFETCH(QString, command);
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const Images controller = Distinct(0x31);
    c.sim.LoadImages(controller);
    const QString other = c.folder.File(QStringLiteral("other.cnt"));
    QVERIFY(WriteConfigFile(FsPathForTest(other), Distinct(0x32)).ok());
    ScriptedPrompts* prompts = Scripted(window);
    {
        TransferSeen seen;
        ModalScript script({FinishTransfer(seen)});
        window.readAction()->trigger();
        QCOMPARE(seen.text, QStringLiteral("Конфигурация считана"));
    }
    // Named after the controller, but that file does not exist: "*" until saved.
    QVERIFY(!QFile::exists(window.StatusPanel(0)));
    QVERIFY(window.HasUnsavedEdits());
    QVERIFY(window.isWindowModified());

    // Every command that would replace it asks first; Отмена keeps it.
    prompts->saveChoices = {WindowPrompts::SaveChoice::Cancel};
    prompts->paths = {other};
    if (command == QLatin1String("new")) {
        window.FileNew();
    } else if (command == QLatin1String("open")) {
        window.FileOpen();
    } else {
        window.readAction()->trigger();  // asked before the job: no transfer dialog
    }
    QCOMPARE(*prompts->saveAsked, 1);
    QVERIFY(CompareImages(window.images(), controller));
    QVERIFY(window.isWindowModified());

    // Saved under the offered name, it is a file like any other.
    const QString offered = window.StatusPanel(0);
    prompts->paths = {offered};
    window.FileSave();
    QCOMPARE(prompts->asked->back().text, offered);
    QVERIFY(QFile::exists(offered));
    QVERIFY(!window.HasUnsavedEdits());
    QVERIFY(!window.isWindowModified());
}

void WindowFileIdentityTest::closeKeepsTheFileAndItsUnsavedState_data() {
    QTest::addColumn<QString>("before");  // what the first window had when it closed
    QTest::addColumn<bool>("edited");     // an unsaved edit at the close
    QTest::addColumn<QString>("name");    // panel 0 of the next start ("client": client.cnt)
    QTest::addColumn<bool>("unsaved");    // "*" at the next start
    QTest::newRow("edited file") << "client" << true << "client" << true;
    QTest::newRow("unedited file") << "client" << false << "client" << false;
    QTest::newRow("defaults, edited") << "defaults" << true << "default.cnt" << false;
    QTest::newRow("default.cnt replaced since")
        << "client, replaced" << true << "default.cnt" << false;
}

void WindowFileIdentityTest::closeKeepsTheFileAndItsUnsavedState() {
    QFETCH(QString, before);
    QFETCH(bool, edited);
    QFETCH(QString, name);
    QFETCH(bool, unsaved);
    WorkFolder folder;
    QStringList log;
    const QString client = folder.File(QStringLiteral("client.cnt"));
    QVERIFY(WriteConfigFile(FsPathForTest(client), Distinct(0x41)).ok());
    const QByteArray clientBytes = ReadAll(client);
    Images closedWith = FreshImages();
    {
        MainWindow first(RecordingFactory(&log));
        first.livePanel()->Disable();
        if (before.startsWith(QLatin1String("client"))) {
            QVERIFY(first.OpenFile(client));
        } else {
            first.FileNew();
        }
        if (edited) EditOnPage17(first, 0x5E);
        QCOMPARE(first.HasUnsavedEdits(), edited);
        QVERIFY(first.close());
        closedWith = first.images();
    }
    if (before.endsWith(QLatin1String("replaced"))) {
        QVERIFY(WriteConfigFile(kDefaultConfigFile, Distinct(0x43)).ok());
    }

    MainWindow next(RecordingFactory(&log));
    next.livePanel()->Disable();
    ScriptedPrompts* prompts = Scripted(next);
    const QString expected = name == QLatin1String("client") ? client : name;
    QCOMPARE(next.StatusPanel(0), expected);
    QCOMPARE(next.isWindowModified(), unsaved);
    QCOMPARE(next.HasUnsavedEdits(), unsaved);
    if (!before.endsWith(QLatin1String("replaced"))) {
        QVERIFY(CompareImages(next.images(), closedWith));
    }
    // Save goes where the user meant, and the file is untouched until then.
    QCOMPARE(ReadAll(client), clientBytes);
    prompts->paths = {QString()};  // cancelled: only the offer is looked at
    next.FileSave();
    QCOMPARE(prompts->asked->front().text, expected);
    // New asks about the edits brought back, and only about those.
    next.FileNew();
    QCOMPARE(*prompts->saveAsked, unsaved ? 1 : 0);
}

void WindowFileIdentityTest::openedBackupIsACopy() {
    SimulatedController c;  // its own XDG_DATA_HOME, so its own backups folder
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    c.sim.LoadImages(Distinct(0x51));
    {
        TransferSeen seen;
        ModalScript script({FinishTransfer(seen)});
        window.readAction()->trigger();
        QCOMPARE(seen.text, QStringLiteral("Конфигурация считана"));
    }
    const QStringList backups = QDir(c.BackupFolder()).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    const QString backup = c.BackupFolder() + QLatin1Char('/') + backups[0];
    const QByteArray backupBytes = ReadAll(backup);
    ScriptedPrompts* prompts = Scripted(window);
    QVERIFY(window.OpenFile(backup));
    EditOnPage17(window, 0x6A);

    // Save offers the name alone; the backups folder, by any path to it, is refused and asked
    // again; a folder of the user's takes it.
    const QString mine = c.folder.File(QStringLiteral("mine.cnt"));
    prompts->paths = {backup,
                      c.folder.File(QStringLiteral("data/kvx3180/../kvx3180/backups/x.cnt")), mine};
    window.FileSave();
    const std::vector<ScriptedPrompts::Asked>& asked = *prompts->asked;
    QCOMPARE(asked.size(), std::size_t{5});
    QCOMPARE(asked[0].kind, QStringLiteral("save"));
    QCOMPARE(asked[0].text, backups[0]);
    QCOMPARE(asked[1].kind, QStringLiteral("warn"));
    QCOMPARE(asked[2].kind, QStringLiteral("save"));
    QCOMPARE(asked[3].kind, QStringLiteral("warn"));
    QCOMPARE(asked[4].kind, QStringLiteral("save"));
    QCOMPARE(ReadAll(backup), backupBytes);
    QVERIFY(!QFile::exists(c.BackupFolder() + QStringLiteral("/x.cnt")));
    QVERIFY(QFile::exists(mine));
    QCOMPARE(window.StatusPanel(0), mine);
    QVERIFY(!window.isWindowModified());

    // A copy closed with edits comes back as "default.cnt", never under the backup's name.
    QVERIFY(window.OpenFile(backup));
    EditOnPage17(window, 0x6B);
    QVERIFY(window.close());
    QStringList log;
    MainWindow next(RecordingFactory(&log));
    next.livePanel()->Disable();
    QCOMPARE(next.StatusPanel(0), QStringLiteral("default.cnt"));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::WindowFileIdentityTest)
#include "window_file_identity_test.moc"
