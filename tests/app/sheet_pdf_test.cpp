// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration sheet as the client gets it: the PDF that `kvx3180-cli sheet` writes through
// its helper, read back with pdftotext and pdfinfo (poppler-utils, which `make deps` installs),
// and the layout's promise that no table row is cut by a page break.
#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/sheet_document.h"
#include "child_process.h"
#include "files/config_file.h"
#include "model/defaults.h"
#include "model/field.h"
#include "model/field_value.h"
#include "model/sheet_content.h"
#include "pdf_text.h"

namespace kvx::test {

namespace {

// A site's usual settings over the standard configuration, with its secrets.
const std::pair<const char*, const char*> kPrepared[] = {
    {"connection.1.number", "+79161234567"},
    {"connection.1.dial.input_3", "[x]"},
    {"connection.1.sms.give_up_after", "3 Мин."},
    {"general.pin", "4826"},
    {"general.sms_password", "Qx7pass"},
    {"general.dtmf_password", "9153"},
    {"key.2.code", "0123456789ABCDEF"},
    {"key.2.name", "Иван"},
    {"input.3.name", "Дверь"},
    {"input.3.enabled", "[x]"},
    {"relay.1.switching", "импульс, 5 Сек."},
};
const char* const kSecrets[] = {"4826", "Qx7pass", "9153"};

// The standard configuration: the general, clock, power, GPS, arming and output pages.
constexpr int kMostPagesOfAShortSheet = 3;
// The number of pages a full random configuration may take: every connection, input, output
// and key in use, each page's settings whole.
constexpr int kMostPagesOfAFullSheet = 20;

// Applies each kPrepared pair to the standard images through ApplyFieldValue, so every value must
// pass the same check a typed value does. The first refusal aborts the whole run with qFatal,
// naming the key and the reason, because every later check assumes these settings took effect.
Images PreparedImages() {
    Images images = StandardImages();
    for (const auto& [key, value] : kPrepared) {
        const auto refusal = ApplyFieldValue(images, key, value);
        if (refusal) qFatal("%s: %s", key, refusal->reason.c_str());
    }
    return images;
}

// Fills every byte of every image from a Mersenne Twister seeded with seed, so one seed always
// yields the same configuration. The cast keeps only the low 8 bits of each 32-bit draw. The
// full-sheet tests rely on such images bringing out sections up to Соединение 8, Вход 8 and Выход
// 5.
Images RandomImages(unsigned seed) {
    std::mt19937 random(seed);
    Images images;
    for (const ImageId id : kImageIds) {
        for (std::uint8_t& b : ImageBytes(images, id)) b = static_cast<std::uint8_t>(random());
    }
    return images;
}

// simplified() trims the ends and turns each run of whitespace, line breaks included, into one
// space, so a multi-line value is searched for as single-spaced words.
QString Words(const std::string& utf8) {
    return QString::fromStdString(utf8).simplified();
}

// Every text of the sheet's content: what the PDF must show.
QStringList ContentTexts(const SheetContent& sheet) {
    // The title comes first, then the caption and value of each header row, then each section's
    // title, summary, groups, table headings and cells.
    QStringList texts = {Words(sheet.title)};
    for (const SheetRow& row : sheet.header) texts << Words(row.caption) << Words(row.value);
    for (const SheetSection& s : sheet.sections) {
        texts << Words(s.title) << Words(s.summary);
        for (const SheetGroup& g : s.groups) {
            texts << Words(g.caption);
            for (const SheetRow& row : g.rows) texts << Words(row.caption) << Words(row.value);
        }
        for (const std::string& h : s.table.headings) texts << Words(h);
        for (const auto& row : s.table.rows) {
            for (const std::string& cell : row) texts << Words(cell);
        }
    }
    // Empty strings are dropped, and so are texts that held only whitespace and became empty in
    // Words, since they say nothing about what the PDF shows.
    texts.removeAll(QString());
    return texts;
}

}  // namespace

class SheetPdfTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void preparedFileShowsItsSettingsAndHidesItsSecrets();
    void secretsAreShownOnlyWhenAskedForAndTheFileIsPrivate();
    void headerNamesTheControllerABackupCameFrom();
    void standardFileGivesTheShortForm();
    void sheetSpeaksTheToolsLanguage();
    void fullRandomConfigurationStaysWithinItsPages();
    void noTableRowIsCutByAPageBreak_data();
    void noTableRowIsCutByAPageBreak();

  private:
    QString Sheet(const Images& images, const QString& name, std::vector<std::string> options);

    // Path of the built kvx3180-cli, found once in initTestCase; every Sheet call runs it.
    std::string cli_;
    // Every sheet of the test case is written into this one folder, so each call needs its own
    // name to keep its .cnt and .pdf apart.
    QTemporaryDir dir_;
};

// Runs before the test slots. A failed QVERIFY2 here stops the rest, since each test needs the CLI
// or pdftotext and pdfinfo.
void SheetPdfTest::initTestCase() {
    cli_ = BuiltProgram("kvx3180-cli");
    QVERIFY2(!cli_.empty(), "kvx3180-cli is not built");
    QVERIFY2(!PdfTool("pdftotext").empty() && !PdfTool("pdfinfo").empty(),
             "pdftotext and pdfinfo are missing: install poppler-utils (make deps)");
}

// Writes the images as NAME.cnt and its sheet with `kvx3180-cli sheet`; the PDF's path.
QString SheetPdfTest::Sheet(const Images& images, const QString& name,
                            std::vector<std::string> options) {
    const std::string cnt = dir_.filePath(name + QStringLiteral(".cnt")).toStdString();
    const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
    // A configuration file that cannot be written aborts the run, as there would be nothing to
    // draw.
    if (!WriteConfigFile(cnt, images).ok()) qFatal("cannot write %s", cnt.c_str());
    // The arguments are the program, the subcommand, the input file, then -o and the output path;
    // the caller's options follow them.
    std::vector<std::string> argv = {cli_, "sheet", cnt, "-o", pdf.toStdString()};
    argv.insert(argv.end(), options.begin(), options.end());
    const ChildRun run = RunBounded(argv);
    // The child counts as failed on a non-zero exit code or on a non-empty failure text from
    // RunBounded. Either aborts the run, printing the child's stderr.
    if (run.code != 0 || !run.failure.empty()) {
        qFatal("kvx3180-cli sheet: %d %s %s", run.code, run.failure.c_str(), run.err.c_str());
    }
    return pdf;
}

// Builds the expected content in-process with the SheetInfo that the --site and --installer
// options and the file name site.cnt give. Every text of that content must then appear in the PDF,
// followed by hand-picked prepared values. None of the three secrets may appear.
void SheetPdfTest::preparedFileShowsItsSettingsAndHidesItsSecrets() {
    const Images images = PreparedImages();
    const QString pdf =
        Sheet(images, QStringLiteral("site"), {"--site", "Склад №3", "--installer", "Петров П."});
    const QString text = PdfText(pdf);

    SheetInfo info;
    info.fileName = "site.cnt";
    info.site = "Склад №3";
    info.installer = "Петров П.";
    for (const QString& expected : ContentTexts(BuildSheet(images, info))) {
        QVERIFY2(text.contains(expected), qPrintable(expected));
    }
    for (const QString& shown : {QStringLiteral("+79161234567"), QStringLiteral("Иван"),
                                 QStringLiteral("0123456789ABCDEF"), QStringLiteral("Дверь"),
                                 QStringLiteral("импульс, 5 Сек."), QStringLiteral("####")}) {
        QVERIFY2(text.contains(shown), qPrintable(shown));
    }
    for (const char* secret : kSecrets) {
        QVERIFY2(!text.contains(QString::fromUtf8(secret)), secret);
    }
    const int pages = PdfPages(pdf);
    QVERIFY(pages >= 1);
    // The first page's footer must carry the total page count from pdfinfo. It may appear with or
    // without the file name before it; with 4 pages, for example, "Страница 1 из 4".
    QVERIFY(text.contains(QStringLiteral("site.cnt Страница 1 из %1").arg(pages)) ||
            text.contains(QStringLiteral("Страница 1 из %1").arg(pages)));
}

void SheetPdfTest::secretsAreShownOnlyWhenAskedForAndTheFileIsPrivate() {
    const QString pdf = Sheet(PreparedImages(), QStringLiteral("open"), {"--secrets"});
    const QString text = PdfText(pdf);
    for (const char* secret : kSecrets) {
        QVERIFY2(text.contains(QString::fromUtf8(secret)), secret);
    }
    // With --secrets, the sheet must both show the passwords and carry this warning.
    QVERIFY(text.contains(QStringLiteral("Лист содержит пароли")));
    // The permission bits must be exactly 0600 (read and write for the owner, nothing for group or
    // others) once the sheet holds passwords.
    struct stat info {};
    QCOMPARE(::stat(pdf.toLocal8Bit().constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
}

void SheetPdfTest::headerNamesTheControllerABackupCameFrom() {
    // The name follows a backup's pattern. The header must show the firmware version and the IMEI
    // it carries, and the plain name "site" must show neither label.
    const QString backup =
        Sheet(StandardImages(), QStringLiteral("20261213-043012_G.04.06_353012345678901"), {});
    const QString text = PdfText(backup);
    QVERIFY2(text.contains(QStringLiteral("IMEI: 353012345678901 Версия прошивки: G.04.06")),
             qPrintable(text.left(300)));
    const QString plain = PdfText(Sheet(StandardImages(), QStringLiteral("site"), {}));
    QVERIFY(!plain.contains(QStringLiteral("IMEI")));
    QVERIFY(!plain.contains(QStringLiteral("Версия прошивки")));
}

// An all-standard configuration must collapse connections, inputs and keys into one summary line
// each, print no per-item section titles, and fit in kMostPagesOfAShortSheet pages.
void SheetPdfTest::standardFileGivesTheShortForm() {
    const QString pdf = Sheet(StandardImages(), QStringLiteral("standard"), {});
    const QString text = PdfText(pdf);
    for (const QString& line :
         {QStringLiteral("Соединения: 1–8 — не используются (стандартные настройки)"),
          QStringLiteral("Входы: 1–8 — не используются (стандартные настройки)"),
          QStringLiteral("Ключи: 1–8 — не заданы")}) {
        QVERIFY2(text.contains(line), qPrintable(line));
    }
    for (const QString& absent : {QStringLiteral("Соединение 1"), QStringLiteral("Вход 1"),
                                  QStringLiteral("Код ключа TOUCH")}) {
        QVERIFY2(!text.contains(absent), qPrintable(absent));
    }
    const int pages = PdfPages(pdf);
    QVERIFY2(pages >= 1 && pages <= kMostPagesOfAShortSheet, qPrintable(QString::number(pages)));
}

// The helper that draws the sheet gets the tool's language, --lang included.
void SheetPdfTest::sheetSpeaksTheToolsLanguage() {
    const QString english =
        PdfText(Sheet(StandardImages(), QStringLiteral("en"), {"--lang", "en"}));
    QVERIFY2(english.contains(QStringLiteral("Page 1 of")), qPrintable(english));
    // Matches any character of the Unicode Cyrillic block, U+0400 to U+04FF. On a failure, the
    // message shows 80 characters starting 40 before the first match, clamped to the start of the
    // text.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    const QRegularExpressionMatch russian = cyrillic.match(english);
    QVERIFY2(!russian.hasMatch(),
             qPrintable(english.mid(std::max<qsizetype>(0, russian.capturedStart() - 40), 80)));
    const QString russianSheet =
        PdfText(Sheet(StandardImages(), QStringLiteral("ru"), {"--lang", "ru"}));
    QVERIFY(russianSheet.contains(QStringLiteral("Страница 1 из")));
}

void SheetPdfTest::fullRandomConfigurationStaysWithinItsPages() {
    // Each seed gives a different random configuration. Each must span more than two pages and at
    // most kMostPagesOfAFullSheet. Its last page's footer must name itself as the total; with 7
    // pages, for example, "Страница 7 из 7".
    for (const unsigned seed : {3180u, 19u}) {
        const Images images = RandomImages(seed);
        const QString pdf = Sheet(images, QStringLiteral("random%1").arg(seed), {});
        const int pages = PdfPages(pdf);
        QVERIFY2(pages > 2 && pages <= kMostPagesOfAFullSheet, qPrintable(QString::number(pages)));
        const QString text = PdfText(pdf);
        for (const QString& title : {QStringLiteral("Соединение 8"), QStringLiteral("Вход 8"),
                                     QStringLiteral("Выход 5")}) {
            QVERIFY2(text.contains(title), qPrintable(title));
        }
        QVERIFY(text.contains(QStringLiteral("Страница %1 из %1").arg(pages)));
    }
}

// Every row of every table lies on one page: its cells' first line and last line on the same.
// Random texts and items wrap in many places, so rows of two lines meet page boundaries.
void SheetPdfTest::noTableRowIsCutByAPageBreak_data() {
    QTest::addColumn<unsigned>("seed");
    // Each data row is named by its seed, so a failure report names the configuration that broke.
    for (const unsigned seed : {3180u, 19u, 7u, 2026u})
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

// Lays the sheet out in-process on a QPdfWriter that writes to memory, at 300 dpi, with
// SheetPageLayout. Block rectangles are then read in document coordinates, where page k covers
// heights k*page up to (k+1)*page.
void SheetPdfTest::noTableRowIsCutByAPageBreak() {
    QFETCH(unsigned, seed);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(SheetPageLayout());
    const SheetLayout layout = LayOutSheet(BuildSheet(RandomImages(seed), SheetInfo{}), writer);
    QTextDocument& document = *layout.document;
    QAbstractTextDocumentLayout* lay = document.documentLayout();
    const double page = layout.body.height();
    // At least three pages, so the tables have page boundaries to meet.
    QVERIFY(document.pageCount() > 2);
    int rows = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr) continue;
        for (int r = 0; r < table->rows(); ++r) {
            // The starting values let the first valid cell set both top and bottom.
            double top = 1e18;
            double bottom = -1;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Skips invalid cells and cells of a span that began in an earlier row. Counting
                // such a cell would stretch this row's extent upward.
                if (!cell.isValid() || cell.row() != r) continue;
                top =
                    std::min(top, lay->blockBoundingRect(cell.firstCursorPosition().block()).top());
                bottom = std::max(
                    bottom, lay->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
            }
            QVERIFY(bottom > top);
            // The bottom is moved up half a unit so a row ending exactly on a boundary belongs to
            // the page above. With page = 1000, top = 900 and bottom = 1000: first = 0 and last =
            // int(999.5 / 1000) = 0, so the row passes.
            const int first = static_cast<int>(top / page);
            const int last = static_cast<int>((bottom - 0.5) / page);
            QVERIFY2(first == last,
                     qPrintable(QStringLiteral("row %1 (%2): %3..%4, a page %5")
                                    .arg(r)
                                    .arg(table->cellAt(r, 0).firstCursorPosition().block().text())
                                    .arg(top)
                                    .arg(bottom)
                                    .arg(page)));
            ++rows;
        }
    }
    // Over 300 rows checked, so many rows have met page boundaries.
    QVERIFY(rows > 300);
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::SheetPdfTest)
#include "sheet_pdf_test.moc"
