// SPDX-License-Identifier: GPL-3.0-or-later
// The window's compare list, program changes, automatic backups and the question before unsaved
// edits are replaced, against a simulated controller.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include "app/backups_dialog.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "link/frame.h"
#include "model/difference_list.h"
#include "transfer_test_support.h"

namespace kvx::test {

namespace {

// Deterministic images whose block patterns differ from FreshImages. main[138] is zero, so images
// equal to these need no change when a job clears that byte. The casts wrap: phone[201] = 200-201
// stores as 255.
Images Controller() {
    Images images = FreshImages();
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        images.main[i] = static_cast<std::uint8_t>(i * 5 + 3);
        images.text[i] = static_cast<std::uint8_t>(i ^ 0x33);
        images.phone[i] = static_cast<std::uint8_t>(200 - i);
        images.touch[i] = static_cast<std::uint8_t>(i * 11);
    }
    images.main[138] = 0;
    return images;
}

// Only files are listed, sorted by name, so a backup count or a file name can be checked.
QStringList BackupFiles(const SimulatedController& c) {
    return QDir(c.BackupFolder()).entryList(QDir::Files, QDir::Name);
}

// The raw pointer is taken before the move, because after std::move the unique_ptr no longer holds
// the object. From then on the window owns the prompts.
ScriptedPrompts* Scripted(MainWindow& window) {
    auto prompts = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts* raw = prompts.get();
    window.SetPrompts(std::move(prompts));
    return raw;
}

}  // namespace

class TransferSafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void compareListsEveryDifferenceAndLeadsToItsPage();
    void compareWithoutDifferenceLooksAsBefore();
    void copyPutsTheListOnTheClipboard();
    void programChangesWritesOnlyWhatDiffers();
    void readKeepsABackupAndNamesTheFileAfterTheController();
    void failedReadKeepsNoBackup();
    void backupThatCannotBeWrittenIsShownButTheReadSucceeds();
    void backupsDialogOpensTheChosenBackup();
    void programChangesAsksBeforeWritingWithoutBackup_data();
    void programChangesAsksBeforeWritingWithoutBackup();
    void unsavedEditsAreOfferedASave_data();
    void unsavedEditsAreOfferedASave();
    void titleShowsUnsavedEditsAndCloseAsksNothing();
};

void TransferSafetyTest::compareListsEveryDifferenceAndLeadsToItsPage() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    window.images() = controller;
    // The window now equals the controller except for two flipped bits, one in the first byte of
    // main and one in the last byte of touch.
    window.images().main[0] ^= 0x01;
    window.images().touch[255] ^= 0x40;  // the last block too
    // Rows are built from the same DiffImages and DifferenceRows calls, with the controller first,
    // to match the "in controller" column.
    const auto expected = DifferenceRows(DiffImages(controller, window.images()));
    QVERIFY(expected.size() >= 2);
    // A row of a field, to double-click: its page is selected once the dialog has closed.
    int fieldRow = -1;
    for (int r = 0; r < static_cast<int>(expected.size()) && fieldRow < 0; ++r)
        if (expected[static_cast<std::size_t>(r)].pageType > 0) fieldRow = r;
    QVERIFY(fieldRow >= 0);
    const int fieldPage = expected[static_cast<std::size_t>(fieldRow)].pageType;

    TransferSeen seen;
    QStringList shown;
    QSize size;
    bool copyVisible = false;
    int selectedDuringDialog = -1;
    // Returns false for anything but a TransferDialog whose Close is already enabled, so it acts
    // only after the job has finished.
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<TransferDialog*>(modal);
        if (dialog == nullptr || !dialog->closeButton()->isEnabled()) return false;
        seen.text = dialog->actionName()->text();
        seen.colour = dialog->actionName()->palette().color(QPalette::WindowText);
        QTableWidget* table = dialog->differences();
        // With no table, the function returns early; shown stays empty and the comparison below
        // fails.
        if (table == nullptr) return true;
        // First the header texts, then each row as its cells joined with " | ", in the same form
        // as wanted below.
        for (int col = 0; col < table->columnCount(); ++col)
            shown << table->horizontalHeaderItem(col)->text();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < table->columnCount(); ++col)
                cells << table->item(r, col)->text();
            shown << cells.join(QLatin1String(" | "));
        }
        size = dialog->size();
        copyVisible = dialog->copyButton()->isVisible();
        // Emits the table's signal as a double-click on column 1 of the chosen row would.
        emit table->cellDoubleClicked(fieldRow, 1);
        selectedDuringDialog = c.window->CurrentPage();
        return true;
    }});
    window.compareAction()->trigger();

    QCOMPARE(seen.text, QStringLiteral("Конфигурация контроллера отличается от текущей"));
    QCOMPARE(seen.colour, kRed);
    QVERIFY(copyVisible);
    // The table makes the dialog taller than its base client height.
    QVERIFY(size.height() > TransferDialog::kClientHeight);
    QStringList wanted = {QStringLiteral("Страница"), QStringLiteral("Поле"),
                          QStringLiteral("В контроллере"), QStringLiteral("В редакторе")};
    for (const DifferenceRow& row : expected) {
        wanted << QString::fromStdString(row.page + " | " + row.field + " | " + row.a + " | " +
                                         row.b);
    }
    QCOMPARE(shown, wanted);
    QCOMPARE(selectedDuringDialog, 0);  // the page changes only after the dialog
    QCOMPARE(window.CurrentPage(), fieldPage);
    QVERIFY(window.compareAction()->isEnabled());
}

void TransferSafetyTest::compareWithoutDifferenceLooksAsBefore() {
    SimulatedController c;
    QVERIFY(c.Ready());
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    c.window->images() = controller;
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    TransferSeen seen;
    QSize size;
    // Starts true, so a callback that never ran fails the !table check.
    bool table = true;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<TransferDialog*>(modal);
        if (dialog == nullptr || !dialog->closeButton()->isEnabled()) return false;
        seen.text = dialog->actionName()->text();
        seen.copyVisible = dialog->copyButton()->isVisible();
        size = dialog->size();
        table = dialog->differences() != nullptr;
        // Closes the dialog with its own button, the way a user would.
        dialog->closeButton()->click();
        return true;
    }});
    c.window->compareAction()->trigger();
    QCOMPARE(seen.text, QStringLiteral("Конфигурация контроллера соответствует текущей"));
    QVERIFY(!seen.copyVisible);
    QVERIFY(!table);
    // Without a table, the dialog keeps exactly its base client size.
    QCOMPARE(size, QSize(TransferDialog::kClientWidth, TransferDialog::kClientHeight));
    QCOMPARE(BackupFiles(c).size(), 1);  // a compare reads the controller: it keeps a backup
}

void TransferSafetyTest::copyPutsTheListOnTheClipboard() {
    SimulatedController c;
    QVERIFY(c.Ready());
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    c.window->images() = controller;
    // A single bit of text[40] differs. The expected text comes from the same functions the window
    // uses.
    c.window->images().text[40] ^= 0x04;
    const std::string expected =
        DifferenceText(DifferenceRows(DiffImages(controller, c.window->images())));
    // A non-empty expectation keeps the check from passing against an empty clipboard.
    QVERIFY(!expected.empty());
    QGuiApplication::clipboard()->clear();
    TransferSeen seen;
    // Press::Copy answers with the copy button. The list, not the result message, must reach the
    // clipboard.
    ModalScript script({FinishTransfer(seen, Press::Copy)});
    c.window->compareAction()->trigger();
    QVERIFY(seen.copyVisible);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(expected));
    QCOMPARE(c.window->CurrentPage(), 0);  // copying chooses no page
}

void TransferSafetyTest::programChangesWritesOnlyWhatDiffers() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    window.images() = controller;
    // Four bits of one phone byte differ between window and controller.
    window.images().phone[40] ^= 0x0F;
    // Program changes is bound to Shift+F5.
    QCOMPARE(window.programChangesAction()->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    c.sim.ClearRequests();

    TransferSeen seen;
    ModalScript script({FinishTransfer(seen)});
    window.programChangesAction()->trigger();

    QCOMPARE(seen.text, QStringLiteral("Программирование завершено успешно, записано байт: 28"));
    QCOMPARE(seen.colour, kBlue);
    // The controller must end up holding the window's images with main[138] at zero.
    Images wanted = window.images();
    wanted.main[138] = 0;
    QVERIFY(CompareImages(c.sim.ReadImages(), wanted));
    int writes = 0;
    // Each write request is counted once.
    for (const SimRequest& r : c.sim.Requests()) writes += r.command == CmdWrite;
    QCOMPARE(writes, 2);  // the phone number's piece and the piece of byte 138
    // Program changes also leaves one backup.
    QCOMPARE(BackupFiles(c).size(), 1);
}

void TransferSafetyTest::readKeepsABackupAndNamesTheFileAfterTheController() {
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    // The window's current file is set in a client folder. The name offered after the read is
    // expected in that same folder.
    const QString clientFolder = c.folder.File(QStringLiteral("clients"));
    QDir().mkpath(clientFolder);
    const QString previous = clientFolder + QStringLiteral("/previous.cnt");
    // The previous file is actually written, so it exists on disk.
    QVERIFY(WriteConfigFile(FsPathForTest(previous), window.images()).ok());
    window.SetStatusPanel(0, previous);

    TransferSeen seen;
    ModalScript script({FinishTransfer(seen)});
    window.readAction()->trigger();

    QCOMPARE(seen.text, QStringLiteral("Конфигурация считана"));
    const QStringList files = BackupFiles(c);
    QCOMPARE(files.size(), 1);
    // The backup name ends with the version with its leading space dropped, then the IMEI this
    // simulator reports.
    QVERIFY2(files[0].endsWith(QStringLiteral("_G.04.06_353012345678901.cnt")),
             qPrintable(files[0]));
    Images backup = FreshImages();
    // The backup is read back and must hold exactly what the controller held.
    QVERIFY(ReadConfigFile(FsPathForTest(c.BackupFolder() + "/" + files[0]), backup).ok());
    QVERIFY(CompareImages(backup, controller));
    // A later Save offers a name of this controller, in the previous client's folder.
    QCOMPARE(window.StatusPanel(0),
             clientFolder + QStringLiteral("/353012345678901_") +
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral(".cnt"));
    // That file does not exist yet: what was read is unsaved until it is saved.
    QVERIFY(window.HasUnsavedEdits());
    QVERIFY(window.isWindowModified());
}

// A read that fails must leave no backup and keep the current file name.
void TransferSafetyTest::failedReadKeepsNoBackup() {
    SimulatedController c;
    QVERIFY(c.Ready());
    c.sim.LoadImages(Controller());
    c.window->SetStatusPanel(0, QStringLiteral("/work/client.cnt"));
    // A bad checksum on the extended read makes the read fail.
    c.sim.InjectFault(CmdReadExt, SimFault::BadChecksum);
    TransferSeen seen;
    ModalScript script({FinishTransfer(seen)});
    c.window->readAction()->trigger();
    QCOMPARE(seen.text, QStringLiteral("Ошибка передачи данных"));
    QVERIFY(BackupFiles(c).isEmpty());
    // The current file name stays as it was before the failed read.
    QCOMPARE(c.window->StatusPanel(0), QStringLiteral("/work/client.cnt"));
}

void TransferSafetyTest::backupThatCannotBeWrittenIsShownButTheReadSucceeds() {
    SimulatedController c;
    QVERIFY(c.Ready());
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    // A file where the data folder should be: no backup folder can be made.
    QFile blocker(c.folder.File(QStringLiteral("data")));
    // An empty file is created at the data folder's path.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString note;
    TransferSeen seen;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<TransferDialog*>(modal);
        if (dialog == nullptr || !dialog->closeButton()->isEnabled()) return false;
        seen.text = dialog->actionName()->text();
        seen.colour = dialog->actionName()->palette().color(QPalette::WindowText);
        // Looked up by object name. If the label is absent, note stays empty and the startsWith
        // check fails.
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("BackupNote")))
            note = label->text();
        dialog->closeButton()->click();
        return true;
    }});
    c.window->readAction()->trigger();
    QCOMPARE(seen.text, QStringLiteral("Конфигурация считана"));
    QCOMPARE(seen.colour, kBlue);
    // The note begins with its fixed text followed by the path of the blocking file.
    QVERIFY2(
        note.startsWith(QStringLiteral("Резервная копия не сохранена: ") + c.folder.File("data")),
        qPrintable(note));
    // Even though the backup failed, the read was applied to the window.
    QVERIFY(CompareImages(c.window->images(), controller));
}

void TransferSafetyTest::programChangesAsksBeforeWritingWithoutBackup_data() {
    // One row declines to write without a backup, the other agrees.
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TransferSafetyTest::programChangesAsksBeforeWritingWithoutBackup() {
    QFETCH(bool, answer);
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    const Images controller = Controller();
    c.sim.LoadImages(controller);
    window.images() = controller;
    window.images().phone[40] ^= 0x0F;
    // A file where the data folder should be: no backup folder can be made.
    QFile blocker(c.folder.File(QStringLiteral("data")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedPrompts* prompts = Scripted(window);
    // A single scripted answer to the yes/no question.
    prompts->answers = {answer};
    c.sim.ClearRequests();

    TransferSeen seen;
    ModalScript script({FinishTransfer(seen)});
    window.programChangesAction()->trigger();

    // The reason shown is the backup folder path followed by ": not a folder".
    const QString reason = c.BackupFolder() + QStringLiteral(": not a folder");
    // Exactly one question is asked, of kind noBackup, carrying that reason.
    QCOMPARE(prompts->asked->size(), std::size_t{1});
    QCOMPARE(prompts->asked->front().kind, QStringLiteral("noBackup"));
    QCOMPARE(prompts->asked->front().text, reason);
    int writes = 0;
    for (const SimRequest& r : c.sim.Requests()) writes += r.command == CmdWrite;
    // Declined: a red message naming the reason, no writes, and the controller unchanged. The
    // early return skips the success checks.
    if (!answer) {
        QCOMPARE(seen.text, QStringLiteral("Резервная копия не сохранена: ") + reason +
                                QStringLiteral(". Контроллер не программировался"));
        QCOMPARE(seen.colour, kRed);
        QCOMPARE(writes, 0);
        QVERIFY(CompareImages(c.sim.ReadImages(), controller));
        return;
    }
    // Agreed: the same outcome as program changes with a working backup folder.
    QCOMPARE(seen.text, QStringLiteral("Программирование завершено успешно, записано байт: 28"));
    QCOMPARE(writes, 2);
    Images wanted = window.images();
    wanted.main[138] = 0;
    QVERIFY(CompareImages(c.sim.ReadImages(), wanted));
}

void TransferSafetyTest::backupsDialogOpensTheChosenBackup() {
    SimulatedController c;
    // Two backups a day apart. The newer one has another version, an empty IMEI and one changed
    // text byte.
    const auto when = std::chrono::system_clock::now();
    const auto older = SaveBackup(BackupFolder(), Controller(), " G.04.06", "353012345678901",
                                  when - std::chrono::hours(24));
    Images newer = Controller();
    newer.text[3] ^= 0x01;
    const auto newest = SaveBackup(BackupFolder(), newer, " G.02.06", "", when);
    QVERIFY(older.problem.ok() && newest.problem.ok());

    BackupsDialog dialog(ListBackups(BackupFolder()), c.window.get());
    // Row 0 is the newer backup, with its version shown without the leading space. Row 1 is the
    // older one, with its IMEI in column 1.
    QCOMPARE(dialog.table()->rowCount(), 2);
    QCOMPARE(dialog.table()->item(0, 2)->text(), QStringLiteral("G.02.06"));
    QCOMPARE(dialog.table()->item(1, 1)->text(), QStringLiteral("353012345678901"));

    // From the menu: the older one is chosen and opened like any file.
    ModalScript script({[](QWidget* modal) {
        auto* backups = qobject_cast<BackupsDialog*>(modal);
        if (backups == nullptr) return false;
        backups->table()->selectRow(1);
        backups->openButton()->click();
        return true;
    }});
    c.window->backupsAction()->trigger();
    QVERIFY(script.Done());
    // The opened file's path is the older backup's, decoded with QFile::decodeName.
    QCOMPARE(c.window->StatusPanel(0), QFile::decodeName(older.path.c_str()));
    // The images equal Controller(), not the newer backup's changed copy.
    QVERIFY(CompareImages(c.window->images(), Controller()));
}

void TransferSafetyTest::unsavedEditsAreOfferedASave_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("choice");  // WindowPrompts::SaveChoice
    QTest::addColumn<bool>("goesOn");
    // Nine rows: three commands times three choices. Only Cancel stops the command.
    for (const char* command : {"new", "open", "read"}) {
        QTest::addRow("%s, cancel", command)
            << command << int(WindowPrompts::SaveChoice::Cancel) << false;
        QTest::addRow("%s, no", command)
            << command << int(WindowPrompts::SaveChoice::Discard) << true;
        QTest::addRow("%s, yes", command)
            << command << int(WindowPrompts::SaveChoice::Save) << true;
    }
}

void TransferSafetyTest::unsavedEditsAreOfferedASave() {
    QFETCH(QString, command);
    QFETCH(int, choice);
    QFETCH(bool, goesOn);
    SimulatedController c;
    QVERIFY(c.Ready());
    MainWindow& window = *c.window;
    c.sim.LoadImages(Controller());
    const QString other = c.folder.File(QStringLiteral("other.cnt"));
    // The other file holds Controller() images, whose text[17] is 17 ^ 0x33 = 0x22, not 0x5D, so
    // opening it visibly replaces the edit.
    QVERIFY(WriteConfigFile(FsPathForTest(other), Controller()).ok());
    ScriptedPrompts* prompts = Scripted(window);
    // There are no unsaved edits before the page edit.
    QVERIFY(!window.HasUnsavedEdits());
    window.SelectPage(17);
    static_cast<RecordingPage*>(window.PageWidgetOf(17))->mark = 0x5D;  // an edit on screen
    window.SelectPage(18);                                              // now in the images
    QVERIFY(window.HasUnsavedEdits());
    const QString saved = c.folder.File(QStringLiteral("saved.cnt"));
    // One save choice is queued. Save needs a target path, and open needs the file to open; with
    // both, the save target is queued first.
    prompts->saveChoices = {WindowPrompts::SaveChoice(choice)};
    if (choice == int(WindowPrompts::SaveChoice::Save)) prompts->paths.push_back(saved);
    if (command == QLatin1String("open")) prompts->paths.push_back(other);
    c.sim.ClearRequests();

    TransferSeen seen;
    if (command == QLatin1String("new")) {
        window.FileNew();
    } else if (command == QLatin1String("open")) {
        window.FileOpen();
    } else {
        // The transfer script exists only for the read, the one command that opens a transfer
        // dialog.
        ModalScript script({FinishTransfer(seen)});
        window.readAction()->trigger();
        // After Cancel, no transfer dialog may appear.
        if (!goesOn) QVERIFY(!seen.seen);
    }

    // The save question is asked exactly once.
    QCOMPARE(*prompts->saveAsked, 1);
    if (choice == int(WindowPrompts::SaveChoice::Save)) {
        Images file = FreshImages();
        QVERIFY(ReadConfigFile(FsPathForTest(saved), file).ok());
        // The saved file carries the page edit.
        QCOMPARE(file.text[17], std::uint8_t{0x5D});
    }
    // The edit counts as replaced when text[17] no longer holds 0x5D.
    const bool replaced = window.images().text[17] != 0x5D;
    QCOMPARE(replaced, goesOn);
    // Only a read that goes on talks to the controller.
    QCOMPARE(c.sim.Requests().empty(), !(goesOn && command == QLatin1String("read")));
    // What a read brought is in no file yet: unsaved as the edit it replaced.
    QCOMPARE(window.HasUnsavedEdits(), !goesOn || command == QLatin1String("read"));
}

void TransferSafetyTest::titleShowsUnsavedEditsAndCloseAsksNothing() {
    WorkFolder folder;
    MainWindow window;  // the program's own pages: their controls report edits
    ScriptedPrompts* prompts = Scripted(window);
    // Qt replaces the [*] placeholder with an asterisk only while windowModified is true.
    QCOMPARE(window.windowTitle(), QStringLiteral("default.cnt[*] - ") + MainWindow::Title());
    QVERIFY(!window.isWindowModified());
    window.SelectPage(15);
    auto* enabled =
        window.PageWidgetOf(15)->findChild<QCheckBox*>(QStringLiteral("CheckBoxSensEn"));
    QVERIFY(enabled != nullptr);
    // Each click toggles the checkbox. Modified follows the difference from the saved state, and
    // QTRY_VERIFY waits for it.
    enabled->click();
    QTRY_VERIFY(window.isWindowModified());  // at once, before the page is left
    enabled->click();
    QTRY_VERIFY(!window.isWindowModified());  // back as it was: nothing to save
    enabled->click();
    QTRY_VERIFY(window.isWindowModified());

    prompts->paths = {folder.File(QStringLiteral("kept.cnt"))};
    // The scripted path becomes the file, and the title switches to its name.
    window.FileSave();
    QCOMPARE(window.windowTitle(), QStringLiteral("kept.cnt[*] - ") + MainWindow::Title());
    QVERIFY(!window.isWindowModified());

    enabled->click();
    QTRY_VERIFY(window.isWindowModified());
    // Closing with an unsaved edit succeeds and asks no save question.
    QVERIFY(window.close());
    QCOMPARE(*prompts->saveAsked, 0);
    Images written = FreshImages();
    // The edit was written to the default config file on close, so it differs from fresh images.
    QVERIFY(ReadConfigFile(kDefaultConfigFile, written).ok());
    QVERIFY(!CompareImages(written, FreshImages()));
}

}  // namespace kvx::test

// Creates the application object and runs each private slot of the class as a test.
QTEST_MAIN(kvx::test::TransferSafetyTest)
#include "transfer_safety_test.moc"
