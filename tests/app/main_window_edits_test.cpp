// SPDX-License-Identifier: GPL-3.0-or-later
// Edits made with the real page widgets: they survive a move to another page and back and a
// restart through "default.cnt", and New throws them away. The edit is found, not hard-wired:
// the first control of the page whose change reaches the images. A key typed into the key grid's
// cell editor reaches the images on every store, Enter pressed or not.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/pages/arming_page_widget.h"
#include "app/pages/key_grid.h"
#include "app/pages/page_widget.h"
#include "app/window_panel_view.h"
#include "files/config_file.h"
#include "transfer_test_support.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

bool Usable(const QWidget* control, const QWidget* page) {
    return control->isEnabledTo(const_cast<QWidget*>(page)) && control->isVisibleTo(page);
}

// One change on a page: which control (its kind and place among the page's controls of that
// kind, so a restarted window finds it again) and the state it was given.
struct Edit {
    QString kind;  // "check", "combo", "radio"; empty when no control changes the images
    int index = -1;
    int state = 0;  // checked 0/1, or the combo's index
};

int StateOf(PageWidget* page, const Edit& edit) {
    if (edit.kind == QLatin1String("check")) {
        return page->findChildren<QCheckBox*>().at(edit.index)->isChecked() ? 1 : 0;
    }
    if (edit.kind == QLatin1String("combo")) {
        return page->findChildren<QComboBox*>().at(edit.index)->currentIndex();
    }
    return page->findChildren<QRadioButton*>().at(edit.index)->isChecked() ? 1 : 0;
}

// Changes the first control that changes what the page stores, as a user would. Only copies of
// the window's images are written while looking.
Edit MakeEdit(MainWindow& window, int pageType) {
    auto* page = static_cast<PageWidget*>(window.PageWidgetOf(pageType));
    Images before = window.images();
    page->StorePage(before, pageType);
    auto changed = [&] {
        Images after = window.images();
        page->StorePage(after, pageType);
        return !CompareImages(before, after);
    };
    const QList<QCheckBox*> checks = page->findChildren<QCheckBox*>();
    for (int i = 0; i < checks.size(); ++i) {
        QCheckBox* box = checks[i];
        if (!Usable(box, page) || box->isTristate()) continue;
        box->click();
        if (changed()) return {QStringLiteral("check"), i, box->isChecked() ? 1 : 0};
        box->click();
    }
    const QList<QComboBox*> combos = page->findChildren<QComboBox*>();
    for (int i = 0; i < combos.size(); ++i) {
        QComboBox* combo = combos[i];
        if (!Usable(combo, page) || combo->count() < 2) continue;
        const int old = combo->currentIndex();
        combo->setCurrentIndex(old == 1 ? 0 : 1);
        if (changed()) return {QStringLiteral("combo"), i, combo->currentIndex()};
        combo->setCurrentIndex(old);
    }
    const QList<QRadioButton*> radios = page->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i) {
        QRadioButton* radio = radios[i];
        if (!Usable(radio, page) || radio->isChecked()) continue;
        radio->click();
        if (changed()) return {QStringLiteral("radio"), i, 1};
    }
    return {};
}

}  // namespace

class MainWindowEditsTest : public QObject {
    Q_OBJECT
  private slots:
    void editSurvivesMoveAndRestart_data();
    void editSurvivesMoveAndRestart();
    void newDiscardsEdit_data();
    void newDiscardsEdit();
    void openKeyEditorIsStoredFirst_data();
    void openKeyEditorIsStoredFirst();
    void openKeyEditorIsAnUnsavedEdit_data();
    void openKeyEditorIsAnUnsavedEdit();
};

void MainWindowEditsTest::editSurvivesMoveAndRestart_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("away");  // where to go in between: a page of the same kind if any
    QTest::newRow("general") << 1 << 0;
    QTest::newRow("connection 3") << 4 << 5;
    QTest::newRow("clock") << 10 << 11;
    QTest::newRow("power") << 11 << 10;
    QTest::newRow("gps") << 12 << 14;
    QTest::newRow("arming") << 13 << 14;
    QTest::newRow("input 3") << 17 << 18;
    QTest::newRow("relay 2") << 25 << 24;
    QTest::newRow("output 3") << 28 << 29;
}

void MainWindowEditsTest::editSurvivesMoveAndRestart() {
    QFETCH(int, type);
    QFETCH(int, away);
    WorkFolder folder;
    Edit edit;
    Images edited;
    {
        MainWindow window;
        QVERIFY(window.PageWidgetOf(type) != nullptr);
        window.SelectPage(type);
        edit = MakeEdit(window, type);
        QVERIFY2(!edit.kind.isEmpty(), "no control of the page changes the images");
        auto* page = static_cast<PageWidget*>(window.PageWidgetOf(type));
        edited = window.images();
        page->StorePage(edited, type);

        window.SelectPage(away);
        window.SelectPage(type);
        QCOMPARE(StateOf(page, edit), edit.state);
        // Only the edited page's fields changed, and the record left is the one edited.
        QVERIFY(CompareImages(window.images(), edited));
        QVERIFY(window.close());
    }
    Images saved = FreshImages();
    QVERIFY(ReadConfigFile(FsPathForTest(folder.File(QStringLiteral("default.cnt"))), saved).ok());
    QVERIFY(CompareImages(saved, edited));

    MainWindow again;
    again.SelectPage(type);
    QCOMPARE(StateOf(static_cast<PageWidget*>(again.PageWidgetOf(type)), edit), edit.state);
}

void MainWindowEditsTest::newDiscardsEdit_data() {
    editSurvivesMoveAndRestart_data();
}

void MainWindowEditsTest::newDiscardsEdit() {
    QFETCH(int, type);
    WorkFolder folder;
    MainWindow window;
    window.SelectPage(type);
    auto* page = static_cast<PageWidget*>(window.PageWidgetOf(type));
    const Images defaults = window.images();
    const Edit edit = MakeEdit(window, type);
    QVERIFY(!edit.kind.isEmpty());
    window.SelectPage(type == 1 ? 0 : 1);  // the edit is now in the images
    window.SelectPage(type);
    QCOMPARE(StateOf(page, edit), edit.state);
    window.SetStatusPanel(0, folder.File(QStringLiteral("other.cnt")));
    auto prompts = std::make_unique<ScriptedPrompts>();
    prompts->saveChoices = {WindowPrompts::SaveChoice::Discard};
    const std::shared_ptr<int> saveAsked = prompts->saveAsked;
    window.SetPrompts(std::move(prompts));

    window.FileNew();

    QCOMPARE(*saveAsked, 1);  // the edit was unsaved: "Нет" lets New go on
    QCOMPARE(window.CurrentPage(), type);
    QCOMPARE(window.VisiblePage(), window.PageWidgetOf(type));
    QVERIFY(StateOf(page, edit) != edit.state);
    QVERIFY(CompareImages(window.images(), defaults));
    QCOMPARE(window.StatusPanel(0), QStringLiteral("default.cnt"));
}

void MainWindowEditsTest::openKeyEditorIsStoredFirst_data() {
    QTest::addColumn<QString>("store");  // what stores the page
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("record");  // key record 2 (grid row 3) as stored
    const QByteArray name = QByteArray::fromHex("00000000000000004142204344000000");
    const QByteArray code = QByteArray::fromHex("0a1b0000000000000000000000000000");
    QTest::newRow("save, name") << "save" << 1 << "AB CD" << name;
    QTest::newRow("program, name") << "program" << 1 << "AB CD" << name;
    QTest::newRow("read, name") << "read" << 1 << "AB CD" << name;
    QTest::newRow("compare, name") << "compare" << 1 << "AB CD" << name;
    QTest::newRow("page change, name") << "page change" << 1 << "AB CD" << name;
    QTest::newRow("close, name") << "close" << 1 << "AB CD" << name;
    QTest::newRow("page change, code") << "page change" << 0 << "0a1b" << code;
    QTest::newRow("close, code") << "close" << 0 << "0a1b" << code;
}

void MainWindowEditsTest::openKeyEditorIsStoredFirst() {
    QFETCH(QString, store);
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QByteArray, record);
    WorkFolder folder;
    // A port that is not there: the jobs end at once, before any transfer, with the page stored.
    WriteProgramSettings(kProgramSettingsFile, "ttyNONE");
    MainWindow window;
    window.livePanel()->Disable();
    auto prompts = std::make_unique<ScriptedPrompts>();
    const QString saved = folder.File(QStringLiteral("saved.cnt"));
    prompts->paths.push_back(saved);
    window.SetPrompts(std::move(prompts));
    window.SelectPage(13);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    KeyGrid* grid = qobject_cast<ArmingPageWidget*>(window.PageWidgetOf(13))->keyGrid();
    grid->setCurrentCell(2, column);
    grid->editItem(grid->item(2, column));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setCursorPosition(0);
    QTest::keyClicks(editor, keys);  // and no Enter or Tab: the text is only in the editor

    QString file;
    if (store == "save") {
        window.FileSave();
        file = saved;
    } else if (store == "page change") {
        window.SelectPage(14);
    } else if (store == "close") {
        QVERIFY(window.close());
        file = folder.File(QStringLiteral("default.cnt"));
    } else {
        QAction* action = store == "program" ? window.programAction()
                          : store == "read"  ? window.readAction()
                                             : window.compareAction();
        TransferSeen seen;
        ModalScript script({FinishTransfer(seen)});
        action->trigger();
        QVERIFY(script.Done());
        QVERIFY(seen.text.startsWith(QStringLiteral("Указанный COM порт не найден")));
    }

    const auto& touch = window.images().touch;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(touch.data()) + 32, 16), record);
    if (!file.isEmpty()) {
        Images read = FreshImages();
        QVERIFY(ReadConfigFile(FsPathForTest(file), read).ok());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.touch.data()) + 32, 16), record);
    }
    // The screen agrees with what was stored.
    QCOMPARE(column == 0 ? grid->keyCode(2).trimmed() : grid->userName(2),
             column == 0 ? keys.toUpper() : keys);
}

void MainWindowEditsTest::openKeyEditorIsAnUnsavedEdit_data() {
    QTest::addColumn<QString>("command");  // what looks at the key grid while the editor is open
    QTest::newRow("new") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("read (F6)") << "read";
    QTest::newRow("poller's key registration") << "poller";
}

void MainWindowEditsTest::openKeyEditorIsAnUnsavedEdit() {
    QFETCH(QString, command);
    WorkFolder folder;
    WriteProgramSettings(kProgramSettingsFile, "ttyNONE");
    MainWindow window;
    window.livePanel()->Disable();
    auto prompts = std::make_unique<ScriptedPrompts>();
    prompts->saveChoices = {WindowPrompts::SaveChoice::Cancel};
    prompts->paths = {folder.File(QStringLiteral("other.cnt"))};
    const std::shared_ptr<int> saveAsked = prompts->saveAsked;
    window.SetPrompts(std::move(prompts));
    window.SelectPage(13);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!window.HasUnsavedEdits());
    KeyGrid* grid = qobject_cast<ArmingPageWidget*>(window.PageWidgetOf(13))->keyGrid();
    grid->setCurrentCell(2, 1);
    grid->editItem(grid->item(2, 1));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setCursorPosition(0);
    QTest::keyClicks(editor, QStringLiteral("AB CD"));  // no Enter: the text is in the editor only
    const Images before = window.images();

    if (command == QLatin1String("poller")) {
        WindowPanelView view(window.panelHost());
        const std::optional<KeyRows> rows = view.ReadKeyGrid();
        QVERIFY(rows.has_value());
        // The row being typed into is taken: a presented key goes elsewhere.
        QCOMPARE(QString::fromStdString((*rows)[2].name), QStringLiteral("AB CD"));
    } else {
        if (command == QLatin1String("new")) {
            window.FileNew();
        } else if (command == QLatin1String("open")) {
            window.FileOpen();
        } else {
            QTest::keyClick(editor, Qt::Key_F6);  // as the user does, focus still in the cell
        }
        QCOMPARE(*saveAsked, 1);
        QVERIFY(CompareImages(window.images(), before));  // Отмена: nothing replaced
        QVERIFY(window.HasUnsavedEdits());
    }
    // Committed, not lost: the cell holds the text and no editor is left open.
    QCOMPARE(grid->userName(2), QStringLiteral("AB CD"));
    QVERIFY(grid->viewport()->findChild<QLineEdit*>() == nullptr ||
            !grid->viewport()->findChild<QLineEdit*>()->isVisible());
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::MainWindowEditsTest)
#include "main_window_edits_test.moc"
