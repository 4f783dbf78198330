// Edits made with the real page widgets: they survive a move to another page and back and a
// restart through "default.cnt", and New throws them away. The edit is found, not hard-wired:
// the first control of the page whose change reaches the images.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include "app/pages/page_widget.h"
#include "files/config_file.h"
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
    QCOMPARE(ReadConfigFile(FsPathForTest(folder.File(QStringLiteral("default.cnt"))), saved),
             int{ConfigFileOk});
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

}  // namespace kvx::test

QTEST_MAIN(kvx::test::MainWindowEditsTest)
#include "main_window_edits_test.moc"
