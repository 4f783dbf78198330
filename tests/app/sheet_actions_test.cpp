// SPDX-License-Identifier: GPL-3.0-or-later
// The window's configuration sheet: the two commands of the file menu, the dialog that asks for
// the site and the installer, and a sheet that shows what is on screen without storing it.
#include "app/sheet_actions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>

#include "app/main_window.h"
#include "app/sheet_dialog.h"
#include "pdf_text.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

// Page index SelectPage needs to reach the page of input 3, where the CheckBoxSensEn box sits.
constexpr int kInput3Page = 17;

}  // namespace

class SheetActionsTest : public QObject {
    Q_OBJECT
  private slots:
    void printIsTheSystemsPrintKey();
    void dialogRemembersSiteAndInstallerAndWarnsOfSecrets();
    void exportShowsTheEditOnScreenWithoutStoringIt();
    void exportThatCannotWriteSaysWhy();
    void printPreviewPaintsTheSheetAndCancelShowsNone();
};

// The menu's items and their order are in main_window_test; here, the shortcut of Print.
void SheetActionsTest::printIsTheSystemsPrintKey() {
    WorkFolder folder;
    MainWindow window;
    const QAction* print = window.sheetActions()->printAction();
    // Print uses the platform's standard print key, which here must be Ctrl+P.
    QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // It is one of the window's own actions, so its shortcut is active while the window is.
    QVERIFY(window.actions().contains(const_cast<QAction*>(print)));
}

void SheetActionsTest::dialogRemembersSiteAndInstallerAndWarnsOfSecrets() {
    WorkFolder folder;
    {
        SheetDialog first(QStringLiteral("Экспорт в PDF"));
        QCOMPARE(first.site(), QString());
        // The site is given with blanks around it; the next dialog gets it back trimmed to "Склад
        // №3".
        first.siteEdit()->setText(QStringLiteral("  Склад №3 "));
        first.installerEdit()->setText(QStringLiteral("Петров П."));
        // The warning about passwords is shown only while the secrets box is ticked; a second
        // click hides it again.
        QVERIFY(!first.secretsWarning()->isVisibleTo(&first));
        first.secretsBox()->click();
        QVERIFY(first.showSecrets());
        QVERIFY(first.secretsWarning()->isVisibleTo(&first));
        QVERIFY(first.secretsWarning()->text().contains(QStringLiteral("пароли")));
        first.secretsBox()->click();
        QVERIFY(!first.secretsWarning()->isVisibleTo(&first));
        // Stores site and installer; the next dialog, under another title, reads them back.
        first.Remember();
    }
    SheetDialog next(QStringLiteral("Печать"));
    QCOMPARE(next.site(), QStringLiteral("Склад №3"));
    QCOMPARE(next.installer(), QStringLiteral("Петров П."));
    // The secrets are asked for every time, never remembered.
    QVERIFY(!next.showSecrets());
}

void SheetActionsTest::exportShowsTheEditOnScreenWithoutStoringIt() {
    WorkFolder folder;
    MainWindow window;
    auto prompts = std::make_unique<ScriptedPrompts>();
    // Kept before the prompts are moved into the window, so the test can still read what was
    // asked.
    const auto asked = prompts->asked;
    window.SetPrompts(std::move(prompts));
    window.SelectPage(kInput3Page);
    auto* enabled = window.VisiblePage()->findChild<QCheckBox*>(QStringLiteral("CheckBoxSensEn"));
    QVERIFY(enabled != nullptr);
    QVERIFY(!enabled->isChecked());
    // Images are copied before the click, so the later comparison shows the tick never reached
    // them.
    const Images before = window.images();
    enabled->click();

    SheetActions& sheet = *window.sheetActions();
    // Stands in for the dialog: fills in the site and accepts.
    sheet.askSheet = [](SheetDialog& dialog) {
        dialog.siteEdit()->setText(QStringLiteral("Гараж"));
        return true;
    };
    QString offered;
    const QString pdf = folder.File(QStringLiteral("sheet.pdf"));
    // Records the name offered and answers with a path in the work folder.
    sheet.choosePdf = [&offered, &pdf](QWidget*, const QString& initial) {
        offered = initial;
        return pdf;
    };
    sheet.exportAction()->trigger();

    // The name offered is default.pdf in the folder, after the configuration default.cnt that the
    // page footer shows.
    QCOMPARE(offered, folder.File(QStringLiteral("default.pdf")));
    // No prompt at all means the export went through without a warning.
    QVERIFY(asked->empty());
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Объект: Гараж")), qPrintable(text.left(300)));
    // Input 3 shows as enabled from the screen, and the unused inputs are folded into a single
    // line.
    QVERIFY(text.contains(QStringLiteral("Вход 3 Разрешен да")));
    QVERIFY(text.contains(QStringLiteral("Входы: 1, 2, 4–8 — не используются")));
    QVERIFY(text.contains(QStringLiteral("default.cnt Страница 1 из")));
    // The edit stays on screen only, as before the export.
    QVERIFY(CompareImages(window.images(), before));
    QVERIFY(enabled->isChecked());
}

void SheetActionsTest::exportThatCannotWriteSaysWhy() {
    WorkFolder folder;
    MainWindow window;
    auto prompts = std::make_unique<ScriptedPrompts>();
    const auto asked = prompts->asked;
    window.SetPrompts(std::move(prompts));
    SheetActions& sheet = *window.sheetActions();
    sheet.askSheet = [](SheetDialog&) { return true; };
    // The folder gone does not exist, so the file cannot be created.
    const QString pdf = folder.File(QStringLiteral("gone/sheet.pdf"));
    sheet.choosePdf = [&pdf](QWidget*, const QString&) { return pdf; };
    sheet.ExportPdf();
    QCOMPARE(int(asked->size()), 1);
    QCOMPARE(asked->at(0).kind, QStringLiteral("warn"));
    QCOMPARE(asked->at(0).caption, QStringLiteral("Экспорт в PDF"));
    // One warning under the export's caption, naming the path and then the reason.
    QVERIFY2(asked->at(0).text.startsWith(QStringLiteral("Невозможно сохранить файл: ") + pdf +
                                          QStringLiteral(": ")),
             qPrintable(asked->at(0).text));
    // A failed export leaves no file behind.
    QVERIFY(!QFile::exists(pdf));
}

void SheetActionsTest::printPreviewPaintsTheSheetAndCancelShowsNone() {
    WorkFolder folder;
    MainWindow window;
    SheetActions& sheet = *window.sheetActions();
    int previews = 0;
    int pages = 0;
    // Shows the preview, lets events run so it lays out, counts its pages and closes it, so the
    // test never waits on a modal dialog.
    sheet.showPreview = [&previews, &pages](QPrintPreviewDialog& preview) {
        ++previews;
        preview.show();
        QCoreApplication::processEvents();
        if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
        preview.close();
    };
    // A cancelled sheet dialog means no preview is shown.
    sheet.askSheet = [](SheetDialog&) { return false; };
    sheet.Print();
    QCOMPARE(previews, 0);

    sheet.askSheet = [](SheetDialog&) { return true; };
    // Through the action this time, as the menu and the shortcut reach it.
    sheet.printAction()->trigger();
    QCOMPARE(previews, 1);
    // The standard configuration: its short form fills two or three pages.
    QVERIFY2(pages >= 2 && pages <= 3, qPrintable(QString::number(pages)));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::SheetActionsTest)
#include "sheet_actions_test.moc"
