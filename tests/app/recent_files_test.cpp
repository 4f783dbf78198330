// SPDX-License-Identifier: GPL-3.0-or-later
// The recent files of the "Файл" menu: newest first, eight at most, kept between runs, and opened
// from the menu as Open opens a file.
#include "app/recent_files.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "files/config_file.h"
#include "model/defaults.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

// The texts of the "Файл" menu, "-" for a separator.
QStringList FileMenu(const MainWindow& window) {
    QStringList items;
    // Takes the menu bar's first menu as the file menu; a separator becomes "-" so positions in
    // the list can be compared as plain text.
    for (const QAction* item : window.menuBar()->actions().first()->menu()->actions()) {
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return items;
}

// Writes a configuration file the window can open: fresh images with every default applied, saved
// under the given name in the folder.
QString WriteGoodFile(const WorkFolder& folder, const QString& name) {
    Images images = FreshImages();
    ApplyAllDefaults(images);
    const QString path = folder.File(name);
    // QVERIFY returns from the function it is in, so it runs inside a void lambda; a failed write
    // marks the test failed, and the path is still returned.
    [&] { QVERIFY(WriteConfigFile(FsPathForTest(path), images).ok()); }();
    return path;
}

// A window in a folder of its own whose dialogs the test answers.
struct PromptedWindow {
    WorkFolder folder;
    QStringList log;
    // Declared after log because members are built in order, so log already exists when the
    // recording factory is handed its address.
    MainWindow window{RecordingFactory(&log)};
    ScriptedPrompts* prompts = nullptr;

    PromptedWindow() {
        // The window takes ownership of the prompts; the raw pointer stays behind so the test can
        // set the answers and read what was asked.
        auto owned = std::make_unique<ScriptedPrompts>();
        prompts = owned.get();
        window.SetPrompts(std::move(owned));
    }
};

}  // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void newestFirstWithoutRepeatsAndAtMostEight();
    void menuShowsEntriesBeforeClose();
    void listSurvivesARestart();
    void openAndSaveAddTheirFile();
    void entryOpensItsFileAndAFailureDropsIt();
};

void RecentFilesTest::newestFirstWithoutRepeatsAndAtMostEight() {
    WorkFolder folder;
    QMenu menu;
    QAction* close = menu.addAction(QStringLiteral("close"));
    RecentFiles recent(&menu, close);
    // Ten adds, f1 to f10, keep only the newest eight, f10 down to f3, so f1 and f2 fall off the
    // end.
    for (int i = 1; i <= 10; ++i) recent.Add(folder.File(QStringLiteral("f%1.cnt").arg(i)));
    QStringList expected;
    for (int i = 10; i >= 3; --i) expected << folder.File(QStringLiteral("f%1.cnt").arg(i));
    QCOMPARE(recent.Files(), expected);
    // Adding one again moves it to the top, by its absolute path however it was named.
    recent.Add(QStringLiteral("f5.cnt"));
    QCOMPARE(recent.Files().first(), folder.File(QStringLiteral("f5.cnt")));
    QCOMPARE(recent.Files().count(folder.File(QStringLiteral("f5.cnt"))), 1);
    // Moving f5 to the top does not grow the list; it is still kMaxFiles long.
    QCOMPARE(recent.Files().size(), RecentFiles::kMaxFiles);
    // Removing by absolute path drops that one entry and shortens the list by one.
    recent.Remove(folder.File(QStringLiteral("f5.cnt")));
    QVERIFY(!recent.Files().contains(folder.File(QStringLiteral("f5.cnt"))));
    QCOMPARE(recent.Files().size(), RecentFiles::kMaxFiles - 1);
}

void RecentFilesTest::menuShowsEntriesBeforeClose() {
    WorkFolder folder;
    QMenu menu;
    menu.addAction(QStringLiteral("open"));
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("close"));
    RecentFiles recent(&menu, close);
    QCOMPARE(menu.actions().size(), 3);  // nothing, not even a separator, while the list is empty
    recent.Add(QStringLiteral("/m/a.cnt"));
    // An "&" in a name is shown as it is instead of marking a key.
    recent.Add(QStringLiteral("/m/R&D.cnt"));
    QStringList items;
    for (const QAction* item : menu.actions()) {
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    // Entries sit between the menu's own items and close, fenced by separators and numbered from
    // &1 for the newest.
    QCOMPARE(items, (QStringList{QStringLiteral("open"), QStringLiteral("-"),
                                 QStringLiteral("&1 /m/R&&D.cnt"), QStringLiteral("&2 /m/a.cnt"),
                                 QStringLiteral("-"), QStringLiteral("close")}));
    recent.Remove(QStringLiteral("/m/a.cnt"));
    recent.Remove(QStringLiteral("/m/R&D.cnt"));
    // Emptying the list takes its separators away too, leaving the three actions the menu began
    // with.
    QCOMPARE(menu.actions().size(), 3);
}

void RecentFilesTest::listSurvivesARestart() {
    WorkFolder folder;
    {
        QStringList log;
        MainWindow window(RecordingFactory(&log));
        window.recentFiles()->Add(QStringLiteral("/m/kept.cnt"));
    }
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    // The recent part is expected to start at position 6, after the file menu's own first six
    // items.
    QCOMPARE(
        FileMenu(window).mid(6, 3),
        (QStringList{QStringLiteral("-"), QStringLiteral("&1 /m/kept.cnt"), QStringLiteral("-")}));
}

void RecentFilesTest::openAndSaveAddTheirFile() {
    PromptedWindow w;
    const QString opened = WriteGoodFile(w.folder, QStringLiteral("opened.cnt"));
    const QString saved = w.folder.File(QStringLiteral("saved.cnt"));
    // Answers go out in the order asked: the first open, the save, then an open of a file that
    // does not exist.
    w.prompts->paths = {opened, saved, w.folder.File(QStringLiteral("missing.cnt"))};
    w.window.FileOpen();
    w.window.FileSave();
    w.window.FileOpen();  // fails: not added
    // The last prompt is the warning from the failed open.
    QCOMPARE(w.prompts->asked->back().kind, QStringLiteral("warn"));
    // The saved file is newest, so it comes first; missing.cnt never enters the list.
    QCOMPARE(w.window.recentFiles()->Files(), (QStringList{saved, opened}));
}

void RecentFilesTest::entryOpensItsFileAndAFailureDropsIt() {
    PromptedWindow w;
    const QString good = WriteGoodFile(w.folder, QStringLiteral("good.cnt"));
    const QString gone = WriteGoodFile(w.folder, QStringLiteral("gone.cnt"));
    w.window.recentFiles()->Add(good);
    w.window.recentFiles()->Add(gone);
    // gone stays in the list although its file no longer exists.
    QVERIFY(QFile::remove(gone));

    // Matches by the end of the text, because each entry carries its "&n " number in front.
    auto entry = [&](const QString& path) -> QAction* {
        for (QAction* item : w.window.menuBar()->actions().first()->menu()->actions()) {
            if (item->text().endsWith(path)) return item;
        }
        return nullptr;
    };
    QVERIFY(entry(good) != nullptr);
    entry(good)->trigger();
    // Opening from the menu shows the file's path in panel 0 without any prompt.
    QCOMPARE(w.window.StatusPanel(0), good);
    QVERIFY(w.prompts->asked->empty());

    QVERIFY(entry(gone) != nullptr);
    entry(gone)->trigger();
    // The missing file gives one warning, leaves panel 0 on good, and is dropped from both the
    // list and the menu.
    QCOMPARE(w.prompts->asked->size(), std::size_t{1});
    QCOMPARE(w.prompts->asked->front().text, QStringLiteral("Невозможно открыть файл: ") + gone +
                                                 QStringLiteral(": нет такого файла"));
    QCOMPARE(w.window.StatusPanel(0), good);
    QCOMPARE(w.window.recentFiles()->Files(), QStringList{good});
    QVERIFY(entry(gone) == nullptr);
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::RecentFilesTest)
#include "recent_files_test.moc"
