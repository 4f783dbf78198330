// SPDX-License-Identifier: GPL-3.0-or-later
// The window's page switch, its tree and its frame, with recording pages in place of the real
// ones so every store and load the window asks for is seen.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "app/live_panel.h"
#include "app/page_tree.h"
#include "app/picture_page.h"
#include "app/system_check_dialog.h"
#include "files/config_file.h"
#include "files/program_settings.h"
#include "modal_helper.h"
#include "window_test_support.h"

namespace kvx::test {

// Each slot builds its own MainWindow on RecordingFactory inside a WorkFolder; editSurvivesRestart
// shows that the window's files then land in that folder.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void firstSelectionStoresNothing();
    void switchStoresLeftPageAndLoadsNew_data();
    void switchStoresLeftPageAndLoadsNew();
    void editSurvivesMoveAwayAndBack();
    void editSurvivesRestart();
    void newLoadsDefaultsWithoutStoring();
    void pictureNodesShowTheirPictures_data();
    void pictureNodesShowTheirPictures();
    void treeNumbersNodesDepthFirst();
    void startUpWithoutFiles();
    void startUpFallsBackToCom2_data();
    void startUpFallsBackToCom2();
    void startUpReadsSettingsAndDefaultFile_data();
    void startUpReadsSettingsAndDefaultFile();
    void windowIsFixedAtClientSize();
    void actionsCarryTheirTexts_data();
    void actionsCarryTheirTexts();
    void menusHoldTheirItemsInOrder();
    void systemCheckNamesTheWindowsPort();
};

void MainWindowTest::firstSelectionStoresNothing() {
    WorkFolder folder;
    QStringList log;
    // Constructing the window selects the root, page 0.
    MainWindow window(RecordingFactory(&log));
    QCOMPARE(window.CurrentPage(), 0);
    QCOMPARE(window.pageTree()->SelectedPage(), 0);
    // The root is a picture page, so that first selection logs neither a store nor a load.
    QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1String(", "))));
}

void MainWindowTest::switchStoresLeftPageAndLoadsNew_data() {
    QTest::addColumn<QList<int>>("before");  // selections made first, after the root
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");  // what selecting target asks of the pages

    // Picture pages 0, 14 and 23 hold no record: leaving one stores nothing and entering one loads
    // nothing, as these rows show.
    QTest::newRow("root to input 3") << QList<int>{} << 17 << QStringList{"load 17"};
    QTest::newRow("input 3 to inputs picture") << QList<int>{17} << 14 << QStringList{"store 17"};
    QTest::newRow("inputs picture to input 3")
        << QList<int>{17, 14} << 17 << QStringList{"load 17"};
    // Pages 2 and 3 share one panel, yet page 2 is still stored before page 3 is loaded into it.
    QTest::newRow("connection 1 to 2, one panel")
        << QList<int>{2} << 3 << QStringList{"store 2", "load 3"};
    QTest::newRow("general to arming") << QList<int>{1} << 13 << QStringList{"store 1", "load 13"};
    QTest::newRow("output 5 to root") << QList<int>{30} << 0 << QStringList{"store 30"};
    QTest::newRow("relays picture to relay 1") << QList<int>{23} << 24 << QStringList{"load 24"};
}

void MainWindowTest::switchStoresLeftPageAndLoadsNew() {
    QFETCH(QList<int>, before);
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    QList<int> seen;
    // Collects every pageSelected emission; the lambda captures seen by reference, and seen
    // outlives the window.
    connect(&window, &MainWindow::pageSelected, this, [&seen](int type) { seen << type; });
    for (const int type : before) window.SelectPage(type);
    // Drops what the setup selections logged, leaving only what the target selection asks.
    log.clear();
    window.SelectPage(target);
    QCOMPARE(log, expected);
    QCOMPARE(window.CurrentPage(), target);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), target);
    // The shown widget is the one registered for the target page.
    QCOMPARE(window.VisiblePage(), window.PageWidgetOf(target));
}

void MainWindowTest::editSurvivesMoveAwayAndBack() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    window.SelectPage(17);
    // This is the widget for 17; after selecting 18 it shows 18's record, so both pages use the
    // same widget.
    auto* page = static_cast<RecordingPage*>(window.PageWidgetOf(17));
    page->mark = 0x5A;
    window.SelectPage(18);  // same controls, another record
    // The load of 18 overwrote the edit on screen, while the store of 17 kept 0x5A in text[17].
    QCOMPARE(page->mark, window.images().text[18]);
    window.SelectPage(17);
    // Coming back loads text[17], so the widget shows 0x5A again.
    QCOMPARE(page->mark, std::uint8_t{0x5A});
}

void MainWindowTest::editSurvivesRestart() {
    WorkFolder folder;
    QStringList log;
    {
        // The inner scope destroys this window before the next is built, so the second window sees
        // only what reached the disk.
        MainWindow window(RecordingFactory(&log));
        window.SelectPage(25);
        static_cast<RecordingPage*>(window.PageWidgetOf(25))->mark = 0xA7;
        // Closing stores the page on screen, without leaving it first.
        QVERIFY(window.close());
    }
    // Both files the close writes are in the test's folder.
    QVERIFY(QFile::exists(folder.File(QStringLiteral("default.cnt"))));
    QVERIFY(QFile::exists(folder.File(QStringLiteral("DODIrev.cfg"))));
    // A new window reads default.cnt at start, so page 25 shows 0xA7 again.
    MainWindow again(RecordingFactory(&log));
    again.SelectPage(25);
    QCOMPARE(static_cast<RecordingPage*>(again.PageWidgetOf(25))->mark, std::uint8_t{0xA7});
}

void MainWindowTest::newLoadsDefaultsWithoutStoring() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    // A copy of the images at start, taken before any edit.
    const Images defaults = window.images();
    window.SelectPage(15);
    auto* page = static_cast<RecordingPage*>(window.PageWidgetOf(15));
    page->mark = 0x33;
    window.SelectPage(16);  // the edit on input 1 is in the images now
    QCOMPARE(window.images().text[15], std::uint8_t{0x33});
    window.images().main[200] = 0x12;  // a byte no default touches keeps its value
    window.SetStatusPanel(0, QStringLiteral("/somewhere/else.cnt"));
    page->mark = 0x44;  // an edit on screen, not stored yet
    log.clear();
    // The stored edit is unsaved: "Нет" to the question lets New go on.
    auto prompts = std::make_unique<ScriptedPrompts>();
    // The counter is shared with the prompts, so it can still be read after ownership moves to the
    // window.
    const std::shared_ptr<int> saveAsked = prompts->saveAsked;
    window.SetPrompts(std::move(prompts));

    window.FileNew();

    // Exactly one question about saving was asked.
    QCOMPARE(*saveAsked, 1);
    // Only a load of the current page: the unstored 0x44 is dropped rather than stored.
    QCOMPARE(log, QStringList{"load 16"});
    QCOMPARE(window.CurrentPage(), 16);
    // The widget shown for 16 now holds the default record.
    QCOMPARE(page->mark, defaults.text[16]);
    QCOMPARE(window.images().text, defaults.text);
    // New leaves byte 200 of main alone; it is reset here so the rest of main can be compared with
    // the defaults.
    QCOMPARE(window.images().main[200], std::uint8_t{0x12});
    window.images().main[200] = defaults.main[200];
    QVERIFY(CompareMainImages(window.images().main, defaults.main));
    // The name in the first panel returns to default.cnt.
    QCOMPARE(window.StatusPanel(0), QStringLiteral("default.cnt"));
}

void MainWindowTest::pictureNodesShowTheirPictures_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("heading");
    QTest::newRow("root") << 0 << QStringLiteral("GSM/GPS контроллер KVX3180");
    QTest::newRow("inputs") << 14 << QStringLiteral("Клеммы подключения датчиков");
    QTest::newRow("outputs") << 23 << QStringLiteral("Клеммы подключения внешней нагрузки к реле");
}

void MainWindowTest::pictureNodesShowTheirPictures() {
    QFETCH(int, type);
    QFETCH(QString, heading);
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    // A different page is selected first, so selecting the target is a real switch, even for the
    // root the window starts on.
    window.SelectPage(type == 0 ? 1 : 0);
    window.SelectPage(type);
    // qobject_cast yields null unless the visible widget is a PicturePage.
    auto* picture = qobject_cast<PicturePage*>(window.VisiblePage());
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->Heading(), heading);
    // The first QLabel child found must use a bold font.
    QVERIFY(picture->findChild<QLabel*>()->font().bold());
    // The picture is drawn inside the page without failing.
    QVERIFY(!picture->grab().isNull());
}

void MainWindowTest::treeNumbersNodesDepthFirst() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    PageTree* tree = window.pageTree();
    // Parents of the nodes that are not directly under the root.
    const std::pair<int, int> children[] = {{2, 1}, {9, 1}, {15, 14}, {22, 14}, {24, 23}, {30, 23}};
    int expected = 0;
    // The iterator walks the tree depth-first in display order, so counting the nodes 0, 1, 2 and
    // on must give each node's page type.
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++expected) {
        QCOMPARE(PageTree::PageTypeOf(*it), expected);
        // Every node that has children starts expanded.
        QVERIFY((*it)->childCount() == 0 || (*it)->isExpanded());
    }
    // The walk saw exactly kLastPageType + 1 nodes.
    QCOMPARE(expected, kLastPageType + 1);
    // Each pair gives the first or last child of a group together with its parent.
    for (const auto& [child, parent] : children) {
        QCOMPARE(PageTree::PageTypeOf(tree->ItemOf(child)->parent()), parent);
    }
    // Page 13 lies directly under the root, not inside the groups headed by 1 and 14.
    QCOMPARE(tree->ItemOf(13)->parent(), tree->ItemOf(0));
    // Type 26 comes right after Реле 2 at 25, so the relay pages and the output pages share the
    // group under 23 but have their own numbering.
    QCOMPARE(tree->ItemOf(26)->text(0), QStringLiteral("Выход 1"));
    QCOMPARE(tree->ItemOf(25)->text(0), QStringLiteral("Реле 2"));
    // The node captions, first and last of every numbered run.
    const std::pair<int, const char*> captions[] = {
        {0, "GSM/GPS контроллер KVX3180"},
        {1, "Общие параметры соединений"},
        {2, "Соединение 1"},
        {9, "Соединение 8"},
        {10, "Часы и тестовые сообщения"},
        {11, "Питание, индикация"},
        {12, "GPS - трекинг"},
        {13, "Вход [ОХРАНА]"},
        {14, "Входы"},
        {15, "Вход 1"},
        {22, "Вход 8"},
        {23, "Выходы"},
        {24, "Реле 1"},
        {30, "Выход 5"},
    };
    for (const auto& [type, caption] : captions) {
        QCOMPARE(tree->ItemOf(type)->text(0), QString::fromUtf8(caption));
    }
    // Types outside 0 to kLastPageType have no caption.
    QVERIFY(PageTree::Caption(kLastPageType + 1).isEmpty());
    QVERIFY(PageTree::Caption(-1).isEmpty());
}

void MainWindowTest::startUpWithoutFiles() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    const Images fresh = FreshImages();
    QCOMPARE(window.StatusPanel(0), QStringLiteral("default.cnt"));
    // Without a settings file, the port is COM2.
    QCOMPARE(QString::fromStdString(window.port().Port()), QStringLiteral("COM2"));
    // Default images, not the fresh ones.
    QVERIFY(window.images().main[94] != 0xFF);
    QVERIFY(window.images().phone != fresh.phone);
    // The port may open if COM2 exists on the machine, so NC is checked only when it did not
    // connect.
    if (!window.port().Connected()) QCOMPARE(window.StatusPanel(1), QStringLiteral("NC"));
    // Closing writes the settings file that the lines below read.
    QVERIFY(window.close());
    QFile settings(folder.File(QStringLiteral("DODIrev.cfg")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // Seventeen bytes: the 12-character header, one byte, then four more.
    QCOMPARE(settings.readAll(), QByteArray("[DODIrevCfg]\x02\x85\x42\xB8\x20", 17));
}

// Each row is a settings file whose port the window does not take; it must use COM2 instead.
void MainWindowTest::startUpFallsBackToCom2_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray header("[DODIrevCfg]");
    const QByteArray marker("\x85\x42\xB8\x20", 4);
    // The same header and four trailing bytes as the file a default start writes, with another
    // value in the byte between them.
    QTest::newRow("port 0") << header + '\x00' + marker;
    QTest::newRow("port 9") << header + '\x09' + marker;
    // An extra name containing a NUL byte follows the usual bytes.
    QTest::newRow("port 0, a name that is no name")
        << header + '\x00' + marker + QByteArray("tty\0S1", 6);
    // The last trailing byte differs from the one in the written file.
    QTest::newRow("wrong marker") << header + '\x05' + QByteArray("\x85\x42\xB8\x21", 4);
    // The header with nothing after it.
    QTest::newRow("header only") << header;
}

void MainWindowTest::startUpFallsBackToCom2() {
    QFETCH(QByteArray, file);
    WorkFolder folder;
    {
        QFile settings(folder.File(QStringLiteral("DODIrev.cfg")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The scope closes the file, so its bytes are on disk before the window reads them.
        QCOMPARE(settings.write(file), file.size());
    }
    QStringList log;
    {
        // The window is destroyed at the end of this scope, before the file it wrote is read.
        MainWindow window(RecordingFactory(&log));
        window.livePanel()->Disable();
        QCOMPARE(QString::fromStdString(window.port().Port()), QStringLiteral("COM2"));
        QVERIFY(window.close());
    }
    QFile settings(folder.File(QStringLiteral("DODIrev.cfg")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The rewritten file equals the one written by a start without files.
    QCOMPARE(settings.readAll(), QByteArray("[DODIrevCfg]\x02\x85\x42\xB8\x20", 17));
}

void MainWindowTest::startUpReadsSettingsAndDefaultFile_data() {
    QTest::addColumn<bool>("goodFile");
    QTest::newRow("good default.cnt") << true;
    QTest::newRow("default.cnt with a bad checksum") << false;
}

void MainWindowTest::startUpReadsSettingsAndDefaultFile() {
    QFETCH(bool, goodFile);
    WorkFolder folder;
    // A port that cannot exist, so no device is opened by the test.
    const std::string port = "ttyKVX-not-there";
    // Writes the settings file that the window reads at start.
    QVERIFY(WriteProgramSettings(FsPathForTest(folder.File("DODIrev.cfg")), port).ok());
    Images file = FreshImages();
    // One byte changed in each image, to show that each image is read from the file.
    file.main[94] = 0x12;
    file.phone[3] = 0x34;
    file.touch[5] = 0x56;
    file.text[7] = 0x78;
    const QString path = folder.File(QStringLiteral("default.cnt"));
    QVERIFY(WriteConfigFile(FsPathForTest(path), file).ok());
    if (!goodFile) {
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        damaged.seek(292 + 3);  // a byte of the phone-number image
        damaged.write("\x35", 1);
    }
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    // The port name comes from the settings file unchanged.
    QCOMPARE(window.port().Port(), port);
    QCOMPARE(window.StatusPanel(0), QStringLiteral("default.cnt"));
    // The port cannot open, so the second panel reads NC.
    QCOMPARE(window.StatusPanel(1), QStringLiteral("NC"));
    const Images& images = window.images();
    if (goodFile) {
        QVERIFY(CompareMainImages(images.main, file.main));
        QCOMPARE(images.phone, file.phone);
        QCOMPARE(images.touch, file.touch);
        QCOMPARE(images.text, file.text);
    } else {
        // Every image gets its defaults, also those the file held correctly.
        QVERIFY(images.main[94] != 0x12);
        QVERIFY(images.phone != file.phone);
        // Here the default is 0, not the 0x56 that the file held.
        QCOMPARE(images.touch[5], std::uint8_t{0});
        QVERIFY(images.text != file.text);
    }
}

void MainWindowTest::windowIsFixedAtClientSize() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    window.show();
    // The checks run only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Equal minimum and maximum sizes fix the window's size.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.width(), MainWindow::kClientWidth);
    // The client height does not include the menu bar.
    QCOMPARE(window.height() - window.menuBar()->height(), MainWindow::kClientHeight);
    QCOMPARE(window.findChild<QToolBar*>()->height(), 33);
    QCOMPARE(window.statusBar()->height(), 19);
    QCOMPARE(window.pageTree()->width(), 209);
    // The tree takes the client height left over after the tool bar's 33 pixels and the status
    // bar's 19.
    QCOMPARE(window.pageTree()->height(), MainWindow::kClientHeight - 33 - 19);
    // No maximise button is offered.
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

// Columns: object name, menu text, tool-bar text, tool tip, shortcut, and whether an icon is set;
// an empty text skips its check.
void MainWindowTest::actionsCarryTheirTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<QString>("buttonText");  // what a tool-bar button beside its icon shows
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("hasIcon");

    // No button text is given for the three file actions, so only their menu text and tool tip are
    // checked.
    QTest::newRow("FileNew1") << "FileNew1"
                              << "Установить стандартную конфигурацию" << QString()
                              << "Установить стандартную конфигурацию"
                              << QKeySequence(QKeySequence::New) << true;
    QTest::newRow("FileOpen1") << "FileOpen1"
                               << "Открыть файл конфигурации..." << QString()
                               << "Открыть файл конфигурации" << QKeySequence(QKeySequence::Open)
                               << true;
    QTest::newRow("FileSave1") << "FileSave1"
                               << "Сохранить текущую конфигурацию в файл..." << QString()
                               << "Сохранить текущую конфигурацию в файл"
                               << QKeySequence(QKeySequence::Save) << true;
    // The controller actions use F5, F6 and F7; ProgramChanges is Shift+F5.
    QTest::newRow("Programm") << "Programm"
                              << "Программировать"
                              << "Программировать"
                              << "Загрузить конфигурацию в контроллер" << QKeySequence(Qt::Key_F5)
                              << true;
    QTest::newRow("ReadConf") << "ReadConf"
                              << "Считать конфигурацию"
                              << "Считать"
                              << "Считать конфигурацию контроллера" << QKeySequence(Qt::Key_F6)
                              << true;
    QTest::newRow("CompareConf") << "CompareConf"
                                 << "Сравнить конфигурацию"
                                 << "Сравнить"
                                 << "Сравнить текущую конфигурацию с конфигурацией контроллера"
                                 << QKeySequence(Qt::Key_F7) << true;
    QTest::newRow("ProgramChanges") << "ProgramChanges"
                                    << "Программировать изменения" << QString()
                                    << "Загрузить в контроллер только изменённые данные"
                                    << QKeySequence(Qt::SHIFT | Qt::Key_F5) << true;
    // Backups has no icon, no tool tip and no shortcut.
    QTest::newRow("Backups") << "Backups"
                             << "Резервные копии…" << QString() << QString() << QKeySequence()
                             << false;
    QTest::newRow("ReadIMEI") << "ReadIMEI"
                              << "Показать IMEI" << QString() << QString()
                              << QKeySequence(Qt::Key_F10) << false;
    QTest::newRow("BatchProgramming")
        << "BatchProgramming"
        << "Пакетное программирование…" << QString() << QString() << QKeySequence() << false;
    QTest::newRow("ComPortConfig")
        << "ComPortConfig"
        << "COM порт..." << QString() << "Настройка COM порта" << QKeySequence() << true;
    QTest::newRow("HelpAction") << "HelpAction"
                                << "Справка" << QString() << QString()
                                << QKeySequence(QKeySequence::HelpContents) << false;
    QTest::newRow("Abaut") << "Abaut"
                           << "О программе..." << QString() << QString() << QKeySequence() << false;
}

void MainWindowTest::actionsCarryTheirTexts() {
    QFETCH(QString, name);
    QFETCH(QString, menuText);
    QFETCH(QString, buttonText);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, hasIcon);
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    // Found by object name, matched exactly as written.
    const auto* action = window.findChild<QAction*>(name);
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), menuText);
    if (!buttonText.isEmpty()) QCOMPARE(action->iconText(), buttonText);
    if (!hint.isEmpty()) QCOMPARE(action->toolTip(), hint);
    QCOMPARE(action->shortcut(), shortcut);
    // hasIcon must match whether the action's icon is set.
    QCOMPARE(!action->icon().isNull(), hasIcon);
}

void MainWindowTest::menusHoldTheirItemsInOrder() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    QStringList menus;
    // Each top-level entry of the menu bar must carry a menu; top->menu() is used without a null
    // check.
    for (const QAction* top : window.menuBar()->actions()) {
        QStringList items;
        // The hints belong to the tool bar; menu items show none.
        QVERIFY(!top->menu()->toolTipsVisible());
        for (const QAction* item : top->menu()->actions()) {
            // Separators are written as -, so the expected strings show where they fall.
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        // One line per menu: its title, then its items joined by |.
        menus << top->text() + QStringLiteral(": ") + items.join(QLatin1String(" | "));
    }
    const QStringList expected = {
        QStringLiteral(
            "Файл: Установить стандартную конфигурацию | Открыть файл конфигурации... "
            "| Сохранить текущую конфигурацию в файл... | - | Печать… | Экспорт в PDF… | - "
            "| Закрыть          Alt+F4"),
        QStringLiteral("Настройка: COM порт... | Журнал обмена… | Язык"),
        QStringLiteral("Контроллер: Программировать | Программировать изменения | Считать "
                       "конфигурацию | Сравнить конфигурацию | Показать IMEI | Пакетное "
                       "программирование… | - | Резервные копии…"),
        QStringLiteral("?: Справка | Проверка системы… | О программе..."),
    };
    // Compares the whole bar at once: the order of the menus, the order of their items, and the
    // separators.
    QCOMPARE(menus, expected);
    // "Язык": the system's language, or one named, in the languages' own words.
    const auto* language = window.findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    QVERIFY(language != nullptr);
    QStringList languages;
    for (const QAction* item : language->actions()) languages << item->text();
    // The three languages appear in this order.
    QCOMPARE(languages.join(QLatin1String(" | ")), QStringLiteral("Системный | Русский | English"));
}

// The check looks at the port the window uses; one that is not there fails its device check.
void MainWindowTest::systemCheckNamesTheWindowsPort() {
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    // A path that does not exist, so the device check must fail.
    window.port().SetPort("/nonexistent/ttyUSB9");
    QString report;
    // WhenModal runs this when a modal widget appears; it copies the report and rejects the dialog
    // so that trigger can return.
    WhenModal([&report](QWidget* modal) {
        auto* dialog = qobject_cast<SystemCheckDialog*>(modal);
        // A failing QVERIFY here returns from the lambda only.
        QVERIFY(dialog != nullptr);
        report = dialog->ReportText();
        dialog->reject();
    });
    // Opens the system check dialog and returns after the handler above rejects it.
    window.findChild<QAction*>(QStringLiteral("SystemCheckAction"))->trigger();
    // The report names the port set above, showing that the check uses the window's own port.
    QVERIFY2(
        report.contains(QStringLiteral("СБОЙ  устройство: /nonexistent/ttyUSB9 не существует\n")),
        qPrintable(report));
    // The report also holds a line for ModemManager.
    QVERIFY(report.contains(QStringLiteral("ModemManager: ")));
}

}  // namespace kvx::test

// QTEST_MAIN builds the application object and runs every private slot of the class.
QTEST_MAIN(kvx::test::MainWindowTest)
#include "main_window_test.moc"
