// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's habits: the standard keys, a configuration file dropped on the window, and the
// built-in user guide on F1.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "app/file_drop.h"
#include "app/help_dialog.h"
#include "files/config_file.h"
#include "model/images.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// Drags `data` onto `target` and drops it there, as a desktop would; true when the drop was taken.
bool DragAndDrop(QWidget* target, QMimeData* data) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT
  private slots:
    void onlyOneLocalConfigurationFileIsTaken();
    void droppedFileOpensAfterTheUnsavedEditsQuestion();
    void standardKeys();
    void helpShowsTheUserGuideOnly();
};

void DesktopHabitsTest::onlyOneLocalConfigurationFileIsTaken() {
    const QUrl cnt = QUrl::fromLocalFile(QStringLiteral("/tmp/site.cnt"));
    QCOMPARE(DroppedConfiguration(Urls({cnt}).get()),
             std::optional(QStringLiteral("/tmp/site.cnt")));
    QCOMPARE(DroppedConfiguration(Urls({QUrl::fromLocalFile(QStringLiteral("/tmp/A.CNT"))}).get()),
             std::optional(QStringLiteral("/tmp/A.CNT")));
    const std::vector<QList<QUrl>> refused = {
        {},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/cnt"))},
        {QUrl(QStringLiteral("https://example.org/site.cnt"))},
        {cnt, QUrl::fromLocalFile(QStringLiteral("/tmp/other.cnt"))},
    };
    for (const QList<QUrl>& urls : refused) {
        QVERIFY2(!DroppedConfiguration(Urls(urls).get()),
                 qPrintable(urls.isEmpty() ? QStringLiteral("none") : urls.front().toString()));
    }
    QVERIFY(!DroppedConfiguration(nullptr));
}

void DesktopHabitsTest::droppedFileOpensAfterTheUnsavedEditsQuestion() {
    WorkFolder folder;
    MainWindow window;
    auto owned = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts* prompts = owned.get();
    window.SetPrompts(std::move(owned));
    window.SelectPage(2);  // connection 1: a page of text boxes
    const QString path = folder.File(QStringLiteral("dropped.cnt"));
    Images file = FreshImages();
    file.phone[0] = 0x12;
    QVERIFY(WriteConfigFile(FsPathForTest(path), file).ok());

    auto* edit = window.VisiblePage()->findChild<QLineEdit*>();
    QVERIFY(edit != nullptr);
    edit->setText(QStringLiteral("123"));  // an unsaved edit
    const QString typed = edit->text();
    // Dropped on the text box: the window asks about the edit ("Нет": discard), then opens it.
    auto data = Urls({QUrl::fromLocalFile(path)});
    QVERIFY(DragAndDrop(edit, data.get()));
    QCOMPARE(edit->text(), typed);  // the address was not typed into the box
    QTRY_COMPARE(window.StatusPanel(0), path);
    QCOMPARE(*prompts->saveAsked, 1);
    QCOMPARE(window.images().phone[0], std::uint8_t{0x12});
}

void DesktopHabitsTest::standardKeys() {
    WorkFolder folder;
    MainWindow window;
    const auto keyOf = [&](const char* name) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        return action == nullptr ? QList<QKeySequence>() : action->shortcuts();
    };
    QCOMPARE(keyOf("FileNew1"), QKeySequence::keyBindings(QKeySequence::New));
    QCOMPARE(keyOf("FileOpen1"), QKeySequence::keyBindings(QKeySequence::Open));
    QCOMPARE(keyOf("FileSave1"), QKeySequence::keyBindings(QKeySequence::Save));
    const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    QCOMPARE(keyOf("QuitAction"),
             quit.isEmpty() ? QList{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quit);
    QCOMPARE(keyOf("HelpAction"), QKeySequence::keyBindings(QKeySequence::HelpContents));
    // The controller's keys stay as they were.
    QCOMPARE(keyOf("Programm"), QList<QKeySequence>{QKeySequence(Qt::Key_F5)});

    // Quit closes the window as "Закрыть" does.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QAction*>(QStringLiteral("QuitAction"))->trigger();
    QTRY_VERIFY(!window.isVisible());
}

void DesktopHabitsTest::helpShowsTheUserGuideOnly() {
    const QString readme = QStringLiteral("# Title\nmake demo\n\n## Programs\nuse it\n\n") +
                           QLatin1String(kDevelopersMarker) + QStringLiteral("\n## Tests\nctest\n");
    QCOMPARE(UserGuide(readme), QStringLiteral("## Programs\nuse it"));
    QCOMPARE(UserGuide(QStringLiteral("## Programs\nno marker")), QString());

    // The README built into the program has both ends, so the window shows its user part.
    HelpDialog dialog;
    QVERIFY(dialog.text().startsWith(QLatin1String("## Programs")));
    QVERIFY(dialog.text().contains(QLatin1String("kvx3180-cli")));
    QVERIFY(!dialog.text().contains(QLatin1String("## Tests")));
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    QVERIFY(browser != nullptr && !browser->toPlainText().isEmpty());
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::DesktopHabitsTest)
#include "desktop_habits_test.moc"
