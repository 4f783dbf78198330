// SPDX-License-Identifier: GPL-3.0-or-later
// Open and Save of the window: the dialogs are answered by the test, the files are real files in
// a folder of the test's own.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "files/config_file.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

// Every Fixture opens on this page, so the log checks expect exactly this number in their store
// and load entries.
constexpr int kPage = 17;  // "Вход 3": a page whose store and load the recording page logs

// The tests compare these to the caption of each recorded prompt, character for character.
const QString kOpenCaption = QStringLiteral("Открытие файла конфигурации");
const QString kSaveCaption = QStringLiteral("Сохранение конфигурации");

// Images unlike the defaults in every image, for files the window opens.
Images Distinct() {
    // Starts from FreshImages so anything the loop leaves alone keeps its fresh value; the loop
    // overwrites the first kBlockSize bytes of each of the four images.
    Images images = FreshImages();
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        // Each formula wraps to a byte; at i = 40, main gets 280 mod 256 = 24, phone gets 41,
        // touch gets 0x28 ^ 0x5A = 0x72 and text gets 215, so the four images differ from one
        // another.
        images.main[i] = static_cast<std::uint8_t>(i * 7);
        images.phone[i] = static_cast<std::uint8_t>(i + 1);
        images.touch[i] = static_cast<std::uint8_t>(i ^ 0x5A);
        images.text[i] = static_cast<std::uint8_t>(255 - i);
    }
    return images;
}

// Returns an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison rather than a crash.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate drops any older contents, so the file holds exactly bytes; a failing QVERIFY or
// QCOMPARE here returns from this helper only, and QTest still marks the test failed.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A window on page kPage with recording pages and scripted prompts.
struct Fixture {
    QStringList log;
    // Built after log, because members are initialised in declaration order; the factory keeps
    // &log, so every store and load the pages perform is written into it.
    MainWindow window{RecordingFactory(&log)};
    // A raw view of the prompts the window owns after SetPrompts; it stays valid only as long as
    // window lives.
    ScriptedPrompts* prompts = nullptr;
    RecordingPage* page = nullptr;

    Fixture() {
        // The pointer is taken before ownership moves into the window.
        auto owned = std::make_unique<ScriptedPrompts>();
        prompts = owned.get();
        window.SetPrompts(std::move(owned));
        window.SelectPage(kPage);
        // The cast relies on RecordingFactory having built this page's widget as a RecordingPage.
        page = static_cast<RecordingPage*>(window.PageWidgetOf(kPage));
        // Drops the "load 17" written by SelectPage, so each test sees only what its own call
        // logs.
        log.clear();
    }
    // Every dialog and message the window raised, in the order raised.
    std::vector<ScriptedPrompts::Asked>& asked() { return *prompts->asked; }
};

}  // namespace

class MainWindowFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void openBadFileChangesNothing_data();
    void openBadFileChangesNothing();
    void openGoodFileLoadsPageWithoutStoring();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void saveStoresPageAndOffersCurrentName();
    void saveFailureKeepsFileName_data();
    void saveFailureKeepsFileName();
    void closeTellsWhatCouldNotBeWritten_data();
    void closeTellsWhatCouldNotBeWritten();
};

// Each row names how bad.cnt is spoiled and the warning text expected for it; PATH is replaced by
// the real path when the row runs.
void MainWindowFilesTest::openBadFileChangesNothing_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // The message, then the file and the reason (PATH stands for the file).
    const QString cannotOpen = QStringLiteral("Невозможно открыть файл: PATH: ");
    const QString unknown =
        QStringLiteral("Неизвестный формат файла: PATH: неверная контрольная сумма");
    QTest::newRow("missing") << "missing" << cannotOpen + QStringLiteral("нет такого файла");
    QTest::newRow("header") << "header" << cannotOpen + QStringLiteral("не файл конфигурации");
    QTest::newRow("short") << "short" << cannotOpen + QStringLiteral("не файл конфигурации");
    QTest::newRow("fifo") << "fifo" << cannotOpen + QStringLiteral("не обычный файл");
    // Both checksum rows expect the same text, because the header and the size are left intact and
    // only a checksum can tell these files are bad.
    QTest::newRow("touch-key checksum") << "touch" << unknown;
    QTest::newRow("text checksum") << "text" << unknown;
}

void MainWindowFilesTest::openBadFileChangesNothing() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    WorkFolder folder;
    Fixture f;
    // The WorkFolder is made anew each time a row runs, so no row sees files left by another.
    const QString path = folder.File(QStringLiteral("bad.cnt"));
    if (damage == QLatin1String("fifo")) {
        // Nothing writes to it: an open that waited for a writer would hang the window.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (damage != QLatin1String("missing")) {
        // Starts from a valid file of Distinct images, then spoils it in one way per row and
        // writes it back over itself.
        QVERIFY(WriteConfigFile(FsPathForTest(path), Distinct()).ok());
        QByteArray bytes = ReadAll(path);
        // header overwrites byte 5 and short drops the last byte, so the size no longer matches;
        // the checksum rows flip a single bit and keep the size and the header as they were.
        if (damage == QLatin1String("header")) bytes[5] = 'x';
        if (damage == QLatin1String("short")) bytes.chop(1);
        if (damage == QLatin1String("touch")) bytes[549 + 10] ^= 0x01;
        if (damage == QLatin1String("text")) bytes[806 + 255] ^= 0x80;
        WriteAll(path, bytes);
    }
    // A name and an unstored edit are set before the open, so the checks below can tell that the
    // failed open touched neither.
    f.window.SetStatusPanel(0, QStringLiteral("/work/previous.cnt"));
    f.page->mark = 0x77;  // an edit on screen that was not stored
    // Snapshot of the window's images, taken after the mark was set; the unstored 0x77 is not in
    // it, because nothing has stored the page.
    const Images before = f.window.images();
    // One path answers the open dialog; no answer is scripted for the warning, which only informs.
    f.prompts->paths = {path};

    f.window.FileOpen();

    // Two prompts: the open dialog at index 0, then the warning at index 1.
    QCOMPARE(int(f.asked().size()), 2);
    QCOMPARE(f.asked()[1].kind, QStringLiteral("warn"));
    QCOMPARE(f.asked()[1].caption, kOpenCaption);
    QCOMPARE(f.asked()[1].text, QString(message).replace(QStringLiteral("PATH"), path));
    // No store and no load: a failed open neither saves the page on screen nor reloads it.
    QVERIFY2(f.log.isEmpty(), qPrintable(f.log.join(QLatin1String(", "))));
    QCOMPARE(f.page->mark, std::uint8_t{0x77});
    QCOMPARE(f.window.CurrentPage(), kPage);
    QCOMPARE(f.window.StatusPanel(0), QStringLiteral("/work/previous.cnt"));
    QVERIFY(CompareImages(f.window.images(), before));
}

void MainWindowFilesTest::openGoodFileLoadsPageWithoutStoring() {
    WorkFolder folder;
    Fixture f;
    const QString path = folder.File(QStringLiteral("good.cnt"));
    // Distinct gives text[17] = 255 - 17 = 238, which the page must show once the file is opened.
    const Images file = Distinct();
    QVERIFY(WriteConfigFile(FsPathForTest(path), file).ok());
    // Set in the window's images before the open; the check below expects it still there after the
    // file is taken in.
    f.window.images().main[256] = 0x3C;
    f.page->mark = 0x11;  // lost: the page is not stored before opening
    // The empty second path answers, and cancels, the second FileOpen below.
    f.prompts->paths = {path, QString()};

    f.window.FileOpen();

    // Only a load: the page on screen is not stored first, so mark 0x11 is replaced from the file.
    QCOMPARE(f.log, QStringList{QStringLiteral("load %1").arg(kPage)});
    QCOMPARE(f.page->mark, file.text[kPage]);
    QCOMPARE(f.window.StatusPanel(0), path);
    QVERIFY(CompareImages(f.window.images(), file));
    QCOMPARE(f.window.images().main[256], std::uint8_t{0x3C});
    QCOMPARE(f.asked().size(), std::size_t{1});
    QCOMPARE(f.asked()[0].text, QString());  // nothing offered the first time

    f.window.FileOpen();  // cancelled; offers what was chosen last
    QCOMPARE(f.asked().size(), std::size_t{2});
    // The dialog now offers the path opened before, and the cancelled open leaves the status panel
    // showing it.
    QCOMPARE(f.asked()[1].text, path);
    QCOMPARE(f.window.StatusPanel(0), path);
}

// Rows: whether saved.cnt exists beforehand, the answer given to the replace question, and whether
// the file must end up written.
void MainWindowFilesTest::saveAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("written");
    // With no file there is no question, so the scripted answer goes unused.
    QTest::newRow("new file, no question") << false << false << true;
    QTest::newRow("existing, answered No") << true << false << false;
    QTest::newRow("existing, answered Yes") << true << true << true;
}

void MainWindowFilesTest::saveAsksBeforeReplacing() {
    QFETCH(bool, exists);
    QFETCH(bool, yes);
    QFETCH(bool, written);
    WorkFolder folder;
    Fixture f;
    const QString path = folder.File(QStringLiteral("saved.cnt"));
    const QByteArray old("an older file");
    if (exists) WriteAll(path, old);
    f.prompts->paths = {path};
    f.prompts->answers = {yes};

    f.window.FileSave();

    // There is always one save dialog; the replace question is added only for an existing file.
    const std::size_t questions = exists ? 1 : 0;
    QCOMPARE(f.asked().size(), 1 + questions);
    if (exists) {
        QCOMPARE(f.asked()[1].kind, QStringLiteral("ask"));
        QCOMPARE(f.asked()[1].caption, kSaveCaption);
        QCOMPARE(f.asked()[1].text, QStringLiteral("Файл уже существует, заменить?"));
    }
    if (written) {
        // A written file is exactly kConfigFileSize bytes long, and its path goes to status panel
        // 0.
        QCOMPARE(ReadAll(path).size(), qsizetype(kConfigFileSize));
        QCOMPARE(f.window.StatusPanel(0), path);
    } else {
        // Answering No keeps the old bytes on disk and the start name default.cnt in the panel.
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(f.window.StatusPanel(0), QStringLiteral("default.cnt"));
    }
}

void MainWindowFilesTest::saveStoresPageAndOffersCurrentName() {
    WorkFolder folder;
    Fixture f;
    const QString path = folder.File(QStringLiteral("edited.cnt"));
    f.page->mark = 0x6B;  // on screen only
    f.prompts->paths = {path, QString()};

    f.window.FileSave();

    // Save first stores the page on screen into the images and then loads it back, so the file
    // gets mark 0x6B.
    QCOMPARE(f.log, (QStringList{QStringLiteral("store %1").arg(kPage),
                                 QStringLiteral("load %1").arg(kPage)}));
    // The first save dialog offers the start name, default.cnt.
    QCOMPARE(f.asked()[0].text, QStringLiteral("default.cnt"));
    Images saved = FreshImages();
    // Reading the file into fresh images shows what reached the disk, apart from the window's own
    // copy.
    QVERIFY(ReadConfigFile(FsPathForTest(path), saved).ok());
    QCOMPARE(saved.text[kPage], std::uint8_t{0x6B});
    QVERIFY(CompareImages(saved, f.window.images()));

    f.window.FileSave();  // cancelled: offers the name just saved, writes nothing
    QCOMPARE(f.asked().back().kind, QStringLiteral("save"));
    QCOMPARE(f.asked().back().text, path);
    QCOMPARE(f.window.StatusPanel(0), path);
}

// Each row makes the write fail in one way; reason is the last part of the expected warning.
void MainWindowFilesTest::saveFailureKeepsFileName_data() {
    QTest::addColumn<QString>("target");  // what stands at the chosen path, made by the test
    QTest::addColumn<QString>("reason");
    // Each fails for root as well.
    QTest::newRow("folder missing") << "no-such-folder/x.cnt"
                                    << "нет такого файла";
    // plain is a regular file made by the test, so nothing can be created below it.
    QTest::newRow("below a file") << "plain/x.cnt"
                                  << "не папка";
    QTest::newRow("a folder") << "folder"
                              << "это папка";
    QTest::newRow("a FIFO") << "fifo"
                            << "не обычный файл";
}

void MainWindowFilesTest::saveFailureKeepsFileName() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    WorkFolder folder;
    // All three obstacles are made for every row; each row reaches one of them through its path.
    WriteAll(folder.File(QStringLiteral("plain")), "not a folder");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.File(QStringLiteral("fifo"))).constData(), 0600), 0);
    Fixture f;
    const QString path = folder.File(target);
    f.prompts->paths = {path};
    f.prompts->answers = {true};  // replace what exists

    f.window.FileSave();

    // The warning is the last prompt, after the save dialog and any replace question.
    const ScriptedPrompts::Asked& warned = f.asked().back();
    QCOMPARE(warned.kind, QStringLiteral("warn"));
    QCOMPARE(warned.caption, kSaveCaption);
    // The window's text, then the file and the reason, as the command-line tool names them.
    QCOMPARE(warned.text,
             QStringLiteral("Невозможно сохранить файл: ") + path + QStringLiteral(": ") + reason);
    // A failed save keeps the name the window had, here the start name.
    QCOMPARE(f.window.StatusPanel(0), QStringLiteral("default.cnt"));
}

// The two flags put a FIFO or a folder in place of the two files the window writes on close.
void MainWindowFilesTest::closeTellsWhatCouldNotBeWritten_data() {
    QTest::addColumn<bool>("settingsFails");  // "DODIrev.cfg" is a FIFO
    QTest::addColumn<bool>("defaultFails");   // "default.cnt" is a folder
    QTest::newRow("both written") << false << false;
    QTest::newRow("settings") << true << false;
    QTest::newRow("default.cnt") << false << true;
    QTest::newRow("both") << true << true;
}

void MainWindowFilesTest::closeTellsWhatCouldNotBeWritten() {
    QFETCH(bool, settingsFails);
    QFETCH(bool, defaultFails);
    WorkFolder folder;
    // A FIFO under the settings file's name makes that write fail with "не обычный файл".
    if (settingsFails) {
        const QByteArray fifo = QFile::encodeName(folder.File(QStringLiteral("DODIrev.cfg")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    }
    // A folder named default.cnt makes the configuration write fail with "это папка".
    if (defaultFails) QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("default.cnt")));
    Fixture f;
    // Shown first, so the isVisible check below proves that the close hid it.
    f.window.show();

    QVERIFY(f.window.close());

    // Told once, yet closed: a window that cannot be closed would trap the user.
    QVERIFY(!f.window.isVisible());
    // Expected lines: the settings file first, then default.cnt, joined by newlines into one
    // warning.
    QStringList lines;
    if (settingsFails) {
        lines << QStringLiteral("Невозможно сохранить файл: DODIrev.cfg: не обычный файл");
    }
    if (defaultFails) {
        lines << QStringLiteral("Невозможно сохранить файл: default.cnt: это папка");
    }
    // With both writes done there is no prompt, and default.cnt is a regular file in the folder.
    if (lines.isEmpty()) {
        QVERIFY(f.asked().empty());
        QVERIFY(QFileInfo(folder.File(QStringLiteral("default.cnt"))).isFile());
        return;
    }
    // All failures go into a single warning, not one warning per file.
    QCOMPARE(f.asked().size(), std::size_t{1});
    QCOMPARE(f.asked()[0].kind, QStringLiteral("warn"));
    QCOMPARE(f.asked()[0].caption, kSaveCaption);
    QCOMPARE(f.asked()[0].text, lines.join(QLatin1Char('\n')));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::MainWindowFilesTest)
#include "main_window_files_test.moc"
