// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs behind the window's file commands: titles, filters, icons and buttons, and
// the answers they hand back.
#include "app/dialog_prompts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "modal_helper.h"

namespace kvx::test {

namespace {

// What the next message box showed; filled in when it comes up.
struct SeenBoxContents {
    // The message box's main text, so a test can check the wording the user was shown.
    QString text;
    // Captions of every button on the box, in the order the box lists them; the tests sort this
    // list before comparing, so the platform's button order does not matter.
    QStringList buttons;
    // Starts as NoIcon, so an icon check fails if no box was answered.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
using SeenBox = std::shared_ptr<SeenBoxContents>;

// Answers the next message box with the button captioned `press`, or with Enter ("enter") or
// Escape (anything else).
SeenBox AnswerNextBox(const QString& press) {
    // Shared so the record outlives this function: the lambda keeps one copy and fills it when the
    // box appears, and the test reads the result through the returned copy.
    auto seen = std::make_shared<SeenBoxContents>();
    WhenModal([seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a message box is closed unrecorded, so the call under test can
        // return and the checks on the empty record fail.
        if (box == nullptr) return modal->close(), void();
        seen->text = box->text();
        seen->icon = box->icon();
        QAbstractButton* chosen = nullptr;
        // Every caption is recorded, even after a match is found, so the list is complete.
        for (QAbstractButton* button : box->buttons()) {
            seen->buttons << button->text();
            if (button->text() == press) chosen = button;
        }
        if (chosen != nullptr) {
            chosen->click();
        } else {
            // No caption matched: "enter" presses Return, which answers with the box's default
            // button; any other word presses Escape, which answers with its escape button.
            QTest::keyClick(box, press == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
    });
    return seen;
}

}  // namespace

class DialogPromptsTest : public QObject {
    Q_OBJECT
  private slots:
    void saveDialogAddsExtension();
    void openDialogTakesExistingFile();
    void cancelGivesEmptyPath();
    // Each *_data slot builds a table of rows, and QtTest runs the slot of the same name once for
    // each row.
    void questionIsWarningWithYesNo_data();
    void questionIsWarningWithYesNo();
    void warningHasOkOnly();
    void saveChangesOffersYesNoCancel_data();
    void saveChangesOffersYesNoCancel();
    void programWithoutBackupDefaultsToNo_data();
    void programWithoutBackupDefaultsToNo();
};

void DialogPromptsTest::saveDialogAddsExtension() {
    QTemporaryDir dir;
    QString title;
    QStringList filters;
    QString suffix;
    bool asksItself = true;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any other modal is closed so SaveFileName returns; the captured values then keep their
        // defaults and the checks below fail.
        if (dialog == nullptr) return modal->close(), void();
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        // True would mean the dialog itself confirms replacing a file; the flag starts true, so
        // the check also fails if this handler never ran.
        asksItself = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // Chosen without an extension: the dialog's default suffix "cnt" turns "mine" into
        // mine.cnt in the temporary folder, which is the path expected below.
        dialog->selectFile(QStringLiteral("mine"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString path = DialogPrompts().SaveFileName(nullptr, dir.filePath("default.cnt"));
    QCOMPARE(title, QStringLiteral("Сохранение конфигурации"));
    QCOMPARE(filters, QStringList{QStringLiteral("Файлы конфигурации (*.cnt)")});
    QCOMPARE(suffix, QStringLiteral("cnt"));
    QVERIFY(!asksItself);  // the window asks before replacing, not the dialog
    QCOMPARE(path, dir.filePath("mine.cnt"));
}

void DialogPromptsTest::openDialogTakesExistingFile() {
    QTemporaryDir dir;
    // An empty file is made first, because in ExistingFile mode only a file that exists can be
    // chosen.
    QFile file(dir.filePath("there.cnt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString title;
    // Starts at AnyFile, so the check passes only if the dialog really reported ExistingFile.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return modal->close(), void();
        title = dialog->windowTitle();
        mode = dialog->fileMode();
        dialog->selectFile(dir.filePath("there.cnt"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString path = DialogPrompts().OpenFileName(nullptr, QString());
    QCOMPARE(title, QStringLiteral("Открытие файла конфигурации"));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(path, dir.filePath("there.cnt"));
}

void DialogPromptsTest::cancelGivesEmptyPath() {
    // Closing the dialog counts as cancelling it; a new handler is set up before the second call.
    WhenModal([](QWidget* modal) { modal->close(); });
    QVERIFY(DialogPrompts().OpenFileName(nullptr, QString()).isEmpty());
    WhenModal([](QWidget* modal) { modal->close(); });
    QVERIFY(DialogPrompts().SaveFileName(nullptr, QStringLiteral("default.cnt")).isEmpty());
}

void DialogPromptsTest::questionIsWarningWithYesNo_data() {
    // The standard button is kept as an int in the table and cast back to
    // QMessageBox::StandardButton when it is clicked.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void DialogPromptsTest::questionIsWarningWithYesNo() {
    QFETCH(int, button);
    QFETCH(bool, expected);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString caption;
    QString text;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return modal->close(), void();
        icon = box->icon();
        buttons = box->standardButtons();
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::StandardButton(button))->click();
    });
    const bool yes = DialogPrompts().AskYesNo(nullptr, QStringLiteral("Сохранение конфигурации"),
                                              QStringLiteral("Файл уже существует, заменить?"));
    QCOMPARE(yes, expected);
    QCOMPARE(icon, QMessageBox::Warning);
    // Exactly Yes and No, with no Cancel button.
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(caption, QStringLiteral("Сохранение конфигурации"));
    QCOMPARE(text, QStringLiteral("Файл уже существует, заменить?"));
}

void DialogPromptsTest::warningHasOkOnly() {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return modal->close(), void();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    DialogPrompts().Warn(nullptr, QStringLiteral("Открытие файла конфигурации"),
                         QStringLiteral("Невозможно открыть файл"));
    QCOMPARE(icon, QMessageBox::Warning);
    // Wrapped as StandardButtons so that both sides of the comparison have the same type.
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void DialogPromptsTest::saveChangesOffersYesNoCancel_data() {
    QTest::addColumn<QString>("press");  // the button's text, or "escape"
    QTest::addColumn<int>("expected");
    // Expected choices are stored as the int value of SaveChoice and compared against int(choice).
    QTest::newRow("yes") << "Да" << int(WindowPrompts::SaveChoice::Save);
    QTest::newRow("no") << "Нет" << int(WindowPrompts::SaveChoice::Discard);
    QTest::newRow("cancel") << "Отмена" << int(WindowPrompts::SaveChoice::Cancel);
    // Escape gives the same answer as the "Отмена" button.
    QTest::newRow("escape") << "escape" << int(WindowPrompts::SaveChoice::Cancel);
}

void DialogPromptsTest::saveChangesOffersYesNoCancel() {
    QFETCH(QString, press);
    QFETCH(int, expected);
    const SeenBox seen = AnswerNextBox(press);
    const auto choice = DialogPrompts().AskSaveChanges(nullptr);
    QCOMPARE(int(choice), expected);
    QCOMPARE(seen->text, QStringLiteral("Сохранить изменения в файле?"));
    // Sorting by UTF-16 code puts Д (0x0414) before Н (0x041D) and Н before О (0x041E), which
    // matches the literal list.
    seen->buttons.sort();
    QCOMPARE(seen->buttons, (QStringList{"Да", "Нет", "Отмена"}));
}

void DialogPromptsTest::programWithoutBackupDefaultsToNo_data() {
    QTest::addColumn<QString>("press");  // the button's text, or a key
    QTest::addColumn<bool>("expected");
    QTest::newRow("yes") << "Да" << true;
    QTest::newRow("no") << "Нет" << false;
    // Return answers no, so "Нет" must be the default button.
    QTest::newRow("enter") << "enter" << false;
    QTest::newRow("escape") << "escape" << false;
}

void DialogPromptsTest::programWithoutBackupDefaultsToNo() {
    QFETCH(QString, press);
    QFETCH(bool, expected);
    const SeenBox seen = AnswerNextBox(press);
    // The reason passed in is placed inside the question, after "Резервная копия не сохранена:".
    QCOMPARE(DialogPrompts().AskProgramWithoutBackup(nullptr, "/b: No space left on device"),
             expected);
    QCOMPARE(seen->text, QStringLiteral("Резервная копия не сохранена: /b: No space left on device. "
                                        "Программировать без резервной копии?"));
    QCOMPARE(seen->icon, QMessageBox::Warning);
    seen->buttons.sort();
    QCOMPARE(seen->buttons, (QStringList{"Да", "Нет"}));
}

}  // namespace kvx::test

// Creates the application and runs each private slot of the test class in turn.
QTEST_MAIN(kvx::test::DialogPromptsTest)
#include "dialog_prompts_test.moc"
