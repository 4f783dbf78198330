// SPDX-License-Identifier: GPL-3.0-or-later
// The editing rules the page widgets own: numbers that follow the typed text, the alarm-zone
// bars, the key grid, masked boxes with blanks, the password boxes and the enabling rules.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/pages/arming_page_widget.h"
#include "app/pages/general_page_widget.h"
#include "app/pages/gps_page_widget.h"
#include "app/pages/input_page_widget.h"
#include "app/pages/key_grid.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/output_page_widget.h"
#include "app/pages/page_factory.h"
#include "app/pages/page_ui.h"
#include "model/codecs.h"
#include "model/defaults.h"
#include "model/general_page.h"
#include "model/page_values.h"

using namespace kvx;

namespace {

// Images with every page's defaults applied, so each test starts from the same record and a load
// puts every control into a defined state.
Images Defaults() {
    Images images = FreshImages();
    ApplyAllDefaults(images);
    return images;
}

// Looks a child control up by object name and class. A missing or differently typed control stops
// the whole run through qFatal with its name, instead of letting the test dereference null.
template <typename T>
T* Control(QWidget* page, const char* name) {
    T* control = page->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
}

// Replaces the whole text of a box the way a user does: select all, then type (or erase).
void Retype(QLineEdit* edit, const QString& keys) {
    // Focus comes first so the key events that follow reach this box. selectAll makes the keys
    // replace the whole text instead of inserting into it. An empty `keys` sends one Backspace,
    // which erases the selection; the rows named "erased" depend on this.
    edit->setFocus();
    edit->selectAll();
    if (keys.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edit, keys);
    }
}

// Types each character as a key press carrying it, the way a keyboard layout or a compose key
// delivers it (QTest::keyClicks passes only Latin-1).
void TypeText(QWidget* widget, const QString& text) {
    // Key_unknown with the character as the event text lets characters outside Latin-1 reach the
    // box and its input rules. Examples are Cyrillic letters, Arabic-Indic and full-width digits.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, c, {});
}

// The page's eight key codes as QStrings, so they compare directly with the expected strings.
std::array<QString, 8> Codes(const ArmingPage& page) {
    std::array<QString, 8> codes;
    for (int r = 0; r < 8; ++r) codes[r] = QString::fromStdString(page.keyCode[r]);
    return codes;
}

}  // namespace

// Each slot with a `_data` partner runs once per row of that table. QFETCH reads a row's columns
// by the names and types given to addColumn, so the two must match.
class PagesEditingTest : public QObject {
    Q_OBJECT
  private slots:
    void typedTextSetsTheLimitedValue_data();
    void typedTextSetsTheLimitedValue();
    void arrowsStepWithinTheRange_data();
    void arrowsStepWithinTheRange();
    void givenValueIsNeverCut();
    void pageNumberFieldsFollowTheirLimits_data();
    void pageNumberFieldsFollowTheirLimits();
    void barriersKeepLowerAtOrBelowUpper_data();
    void barriersKeepLowerAtOrBelowUpper();
    void barriersOfAReversedRecordShowTheLower();
    void keyRowMoveIsStoredAsTheNewOrder_data();
    void keyRowMoveIsStoredAsTheNewOrder();
    void keyCodeColumnTypesUpperCase_data();
    void keyCodeColumnTypesUpperCase();
    void keyGridIsPreparedOnEveryLoad();
    void maskedBoxesKeepBlanks_data();
    void maskedBoxesKeepBlanks();
    void boxesTakeOnlyWhatTheyStore_data();
    void boxesTakeOnlyWhatTheyStore();
    void clickPastTheTextPutsTheCursorAfterIt_data();
    void clickPastTheTextPutsTheCursorAfterIt();
    void secretsShowHashesUntilRevealed_data();
    void secretsShowHashesUntilRevealed();
    void passwordLeftAsLoadedKeepsItsBytes();
    void nameBoxesTakeOnlyWhatTheyStore_data();
    void nameBoxesTakeOnlyWhatTheyStore();
    void pinEchoesHashes();
    void blackBoxSwitchAndUnit_data();
    void blackBoxSwitchAndUnit();
    void pulseLengthOnlyForPulse();
    void continuationLabelChoosesItsButton();
    void controlsCarryTheirHints_data();
    void controlsCarryTheirHints();
};

void PagesEditingTest::typedTextSetsTheLimitedValue_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // The value is the number typed, clamped into the range. The text stays as typed unless
    // clamping changed the number. For example, "95" at 1..80 gives 80 and shows "80", but " 7"
    // gives 7 and keeps " 7". Only leading digits are read, so "ab" is 0 and stays "ab" when 0 is
    // the bottom. "-5" falls below 0 and is replaced by "0".
    QTest::newRow("in range") << 1 << 80 << "55" << 55 << "55";
    QTest::newRow("above the range shows the top") << 1 << 80 << "95" << 80 << "80";
    QTest::newRow("erased shows the bottom") << 1 << 80 << "" << 1 << "1";
    QTest::newRow("zero below the range") << 1 << 80 << "0" << 1 << "1";
    QTest::newRow("erased at a zero bottom stays blank") << 0 << 60 << "" << 0 << "";
    QTest::newRow("leading blanks skipped") << 0 << 60 << " 7" << 7 << " 7";
    QTest::newRow("text after the digits kept") << 0 << 60 << "5x" << 5 << "5x";
    QTest::newRow("no digits is zero") << 0 << 60 << "ab" << 0 << "ab";
    QTest::newRow("minus sign below the range") << 0 << 60 << "-5" << 0 << "0";
    QTest::newRow("plus sign") << 0 << 60 << "+9" << 9 << "+9";
    QTest::newRow("three digits over 126") << 0 << 126 << "999" << 126 << "126";
    QTest::newRow("huge number saturates") << 0 << 126 << "99999999999999" << 126 << "126";
}

void PagesEditingTest::typedTextSetsTheLimitedValue() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, keys);
    QFETCH(int, value);
    QFETCH(QString, shown);
    // The length limit of 20 lets the 14-digit row reach the parser whole, so it tests saturation
    // and not the length cut. The start is one above the minimum, so even a result at the bottom
    // has to change the value.
    NumericUpDown field(QStringLiteral("Edit"), QStringLiteral("UpDown"));
    field.setRange(minimum, maximum);
    field.setMaxLength(20);
    field.setValue(minimum + 1);
    field.show();
    // Retype selects all before typing, so the result depends only on the keys and not on the
    // starting text.
    Retype(field.lineEdit(), keys);
    QCOMPARE(field.value(), value);
    QCOMPARE(field.lineEdit()->text(), shown);
}

void PagesEditingTest::arrowsStepWithinTheRange_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("clicks");  // positive: up, negative: down
    QTest::addColumn<int>("value");
    // Each click moves the value by the step, and it stops at the range ends. Five clicks up by 2
    // from 124 reach 126 and stay there; four clicks down by 1 from 2 stop at 1.
    QTest::newRow("up by one") << 1 << 80 << 1 << 20 << 3 << 23;
    QTest::newRow("down by two") << 0 << 126 << 2 << 10 << -2 << 6;
    QTest::newRow("stops at the top") << 0 << 126 << 2 << 124 << 5 << 126;
    QTest::newRow("stops at the bottom") << 1 << 250 << 1 << 2 << -4 << 1;
}

// A value the box is given is never cut by the typed-length limit.
void PagesEditingTest::givenValueIsNeverCut() {
    NumericUpDown field(QStringLiteral("Edit"), QStringLiteral("UpDown"));
    // The limit of two characters is set before the value of 124, which has three digits. The box
    // must still show all three, so the limit applies only to typing.
    field.setMaxLength(2);
    field.setRange(0, 126);
    field.setValue(124);
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("124"));
    QCOMPARE(field.value(), 124);
}

void PagesEditingTest::arrowsStepWithinTheRange() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, start);
    QFETCH(int, clicks);
    QFETCH(int, value);
    NumericUpDown field(QStringLiteral("Edit"), QStringLiteral("UpDown"));
    field.setRange(minimum, maximum);
    field.setStep(step);
    field.setValue(start);
    field.show();
    // The sign of `clicks` picks the arrow and its absolute value gives the count. The text is
    // compared too, so the box must show the stepped value and not only hold it.
    QToolButton* arrow = clicks > 0 ? field.upButton() : field.downButton();
    for (int i = 0; i < std::abs(clicks); ++i) QTest::mouseClick(arrow, Qt::LeftButton);
    QCOMPARE(field.value(), value);
    QCOMPARE(field.lineEdit()->text(), QString::number(value));
}

// The real fields of the pages: typing past a limit stores the limit.
void PagesEditingTest::pageNumberFieldsFollowTheirLimits_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    // Columns are the page type, the edit box's name, the keys, the text shown and the number the
    // store writes. The "alarm delay odd" row shows that the box can keep 33 while the store
    // writes 32.
    QTest::newRow("discharge 95") << 11 << "EditAccDischargeVal"
                                  << "95"
                                  << "80" << 80;
    QTest::newRow("discharge erased") << 11 << "EditAccDischargeVal"
                                      << ""
                                      << "1" << 1;
    QTest::newRow("arming delay 61") << 13 << "EditDelayARM"
                                     << "61"
                                     << "60" << 60;
    QTest::newRow("alarm delay 127") << 15 << "EditAlarmDelay"
                                     << "127"
                                     << "126" << 126;
    QTest::newRow("alarm delay odd") << 15 << "EditAlarmDelay"
                                     << "33"
                                     << "33" << 32;
    QTest::newRow("recovery 64") << 16 << "EditRecoveryTime"
                                 << "64"
                                 << "63" << 63;
    QTest::newRow("gps period 0") << 12 << "EditGPSPeriodVal"
                                  << "0"
                                  << "1" << 1;
    QTest::newRow("pulse 300 is cut to 3 characters") << 24 << "EditRelePulseTime"
                                                      << "300"
                                                      << "250" << 250;
}

void PagesEditingTest::pageNumberFieldsFollowTheirLimits() {
    QFETCH(int, pageType);
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    Images images = Defaults();
    page->LoadPage(images, pageType);
    page->show();
    // Page 24's pulse length box is enabled only while the pulse button is chosen (see
    // pulseLengthOnlyForPulse), so the button is clicked before typing.
    if (pageType == 24) Control<QRadioButton>(page.get(), "RadioButtonRelePulse")->click();
    auto* box = Control<QLineEdit>(page.get(), qPrintable(edit));
    Retype(box, keys);
    QCOMPARE(box->text(), shown);
    page->StorePage(images, pageType);
    // The stored image is read back through the model, and the tested field is picked by the
    // variant the page type yields. `actual` stays -1 when no branch matches, which fails the
    // comparison. The input page has two tested fields, chosen by the edit box's name.
    const PageValues values = LoadPage(images, pageType);
    int actual = -1;
    if (const auto* p = std::get_if<PowerPage>(&values)) actual = p->accDischargeVal;
    if (const auto* p = std::get_if<ArmingPage>(&values)) actual = p->delayArm;
    if (const auto* p = std::get_if<GpsPage>(&values)) actual = p->periodVal;
    if (const auto* p = std::get_if<OutputPage>(&values)) actual = p->pulseTime;
    if (const auto* p = std::get_if<InputPage>(&values)) {
        actual = edit == "EditAlarmDelay" ? p->alarmDelay : p->recoveryTime;
    }
    QCOMPARE(actual, stored);
}

void PagesEditingTest::barriersKeepLowerAtOrBelowUpper_data() {
    QTest::addColumn<QString>("moved");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    // Both start at the defaults, lower 85 and upper 170.
    QTest::newRow("upper below lower drags it down") << "TrackBarHiBarrier" << 50 << 50 << 50;
    QTest::newRow("lower above upper drags it up") << "TrackBarLoBarrier" << 200 << 200 << 200;
    QTest::newRow("upper onto lower") << "TrackBarHiBarrier" << 85 << 85 << 85;
    QTest::newRow("upper still above") << "TrackBarHiBarrier" << 100 << 100 << 85;
    QTest::newRow("lower still below") << "TrackBarLoBarrier" << 0 << 170 << 0;
    QTest::newRow("lower to the top") << "TrackBarLoBarrier" << 255 << 255 << 255;
}

void PagesEditingTest::barriersKeepLowerAtOrBelowUpper() {
    QFETCH(QString, moved);
    QFETCH(int, to);
    QFETCH(int, upper);
    QFETCH(int, lower);
    InputPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 15);
    // The value is set in code rather than by a drag. The coupling therefore has to follow value
    // changes, not mouse handling.
    Control<QSlider>(&page, qPrintable(moved))->setValue(to);
    QCOMPARE(page.hiBarrier()->value(), upper);
    QCOMPARE(page.loBarrier()->value(), lower);
    page.StorePage(images, 15);
    // After the store, byte 8 of the main image must hold the upper bar's value and byte 7 the
    // lower one's, for page 15.
    QCOMPARE(int(images.main[8]), upper);
    QCOMPARE(int(images.main[7]), lower);
}

void PagesEditingTest::barriersOfAReversedRecordShowTheLower() {
    InputPageWidget page;
    Images images = Defaults();
    // The record is 10 bytes further on for each input, so 10 * 2 reaches the third input's record
    // (page 17). Its lower and upper bytes sit at 7 and 8, as in the barrier test.
    images.main[10 * 2 + 7] = 200;  // input 3: lower above upper
    images.main[10 * 2 + 8] = 100;
    page.LoadPage(images, 17);
    // A record with lower 200 above upper 100 loads with both bars at 200. The stored upper value
    // is not shown.
    QCOMPARE(page.hiBarrier()->value(), 200);
    QCOMPARE(page.loBarrier()->value(), 200);
}

void PagesEditingTest::keyRowMoveIsStoredAsTheNewOrder_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");  // the keys' last digits from row 1 to row 8
    // The order is read top to bottom after the move. Moving row 2 to the top gives 3, 1, 2, 4...;
    // moving row 0 to the bottom gives 2...8, 1.
    QTest::newRow("third to the top") << 2 << 0 << "31245678";
    QTest::newRow("top to the bottom") << 0 << 7 << "23456781";
    QTest::newRow("one down") << 4 << 5 << "12346578";
}

void PagesEditingTest::keyRowMoveIsStoredAsTheNewOrder() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    Images images = Defaults();
    ArmingPage keys = LoadArmingPage(images, 13);
    for (int r = 0; r < 8; ++r) {
        // Each code is fifteen zeros and the row's digit, and each name is USER plus that digit.
        // After the move, the last character tells which original row ended where.
        keys.keyCode[r] = std::string(15, '0') + char('1' + r);
        keys.userName[r] = std::string("USER") + char('1' + r);
    }
    StoreArmingPage(keys, images, 13);

    ArmingPageWidget page;
    page.LoadPage(images, 13);
    page.show();
    KeyGrid* grid = page.keyGrid();
    // What a drag of the row's number does.
    grid->verticalHeader()->moveSection(from, to);
    // After the drag, the row numbers still read 1 to 8 down the grid, while codes and names
    // follow the new visual order. The store then writes that order into the image.
    for (int r = 0; r < 8; ++r) {
        QCOMPARE(grid->rowNumber(r), QString::number(r + 1));
        QCOMPARE(grid->keyCode(r).right(1), order.mid(r, 1));
        QCOMPARE(grid->userName(r), QStringLiteral("USER") + order[r]);
    }
    page.StorePage(images, 13);
    const ArmingPage stored = LoadArmingPage(images, 13);
    for (int r = 0; r < 8; ++r) {
        QCOMPARE(Codes(stored)[r], QString(15, u'0') + order[r]);
        QCOMPARE(QString::fromStdString(stored.userName[r]), QStringLiteral("USER") + order[r]);
    }
}

void PagesEditingTest::keyCodeColumnTypesUpperCase_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cell");
    // Column 0 is the key code: letters are upper-cased and a short code keeps blank padding to
    // 16. Column 1 is the name: it keeps its case, is cut at 8 and loses its trailing blanks.
    QTest::newRow("code letters to upper case") << 0 << "0a1b2c3d4e5f6071"
                                                << "0A1B2C3D4E5F6071";
    QTest::newRow("short code keeps its blanks") << 0 << "ab"
                                                 << "AB              ";
    QTest::newRow("name keeps its case") << 1 << "Petr"
                                         << "Petr";
    QTest::newRow("name stops at 8") << 1 << "abcdefghij"
                                     << "abcdefgh";
    QTest::newRow("name keeps a blank inside") << 1 << "AB CD"
                                               << "AB CD";
    QTest::newRow("name loses its trailing blanks") << 1 << "AB  "
                                                    << "AB";
}

void PagesEditingTest::keyCodeColumnTypesUpperCase() {
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, cell);
    ArmingPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 13);
    page.show();
    KeyGrid* grid = page.keyGrid();
    // Row 1 is made current and its editor opened. The view places that editor, a QLineEdit, under
    // the viewport, which is where the next line finds it.
    grid->setCurrentCell(1, column);
    grid->editItem(grid->item(1, column));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    // Moving the cursor to 0 after selecting all puts the first typed key at the first character
    // of the cell.
    editor->setCursorPosition(0);
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);  // the view commits a moment later
    // QTRY_COMPARE polls until the committed value arrives, because the commit is not immediate.
    QTRY_COMPARE(column == 0 ? grid->keyCode(1) : grid->userName(1), cell);
    page.StorePage(images, 13);
    const ArmingPage stored = LoadArmingPage(images, 13);
    const std::string& field = column == 0 ? stored.keyCode[1] : stored.userName[1];
    // A stored key code is the cell trimmed and right-padded with '0' to 16, so "AB" plus blanks
    // is stored as "AB" and fourteen zeros. A name is stored as shown.
    QCOMPARE(QString::fromStdString(field),
             column == 0 ? cell.trimmed().leftJustified(16, u'0') : cell);
}

void PagesEditingTest::keyGridIsPreparedOnEveryLoad() {
    ArmingPageWidget page;
    Images images = Defaults();
    KeyGrid* grid = page.keyGrid();
    // The grid is disturbed before the load, with a column width of 40 and two stray header
    // labels. This shows that the load itself sets widths, headers and row numbers, not only the
    // grid's construction.
    grid->setColumnWidth(0, 40);
    grid->setVerticalHeaderLabels({"x", "y"});
    page.LoadPage(images, 13);
    QCOMPARE(grid->columnWidth(0), 150);
    QCOMPARE(grid->columnWidth(1), 150);
    QCOMPARE(grid->verticalHeader()->width(), 20);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Код ключа TOUCH"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Имя пользователя"));
    for (int r = 0; r < 8; ++r) {
        QCOMPARE(grid->rowNumber(r), QString::number(r + 1));
        QCOMPARE(grid->keyCode(r), QString(16, u' '));  // no key enrolled
    }
}

void PagesEditingTest::maskedBoxesKeepBlanks_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");  // with blanks between the characters
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("stored");  // as the model loads it back, blanks packed out
    // A box's text is padded with blanks to the mask's length. After a store and a load, the inner
    // blanks are packed to the end: "1 2  3" shows "1 2  3  " and comes back as "123     ". An
    // empty phone box is eighteen blanks both times.
    QTest::newRow("pin with gaps") << 1 << "MaskEditPIN"
                                   << "1 2  3"
                                   << "1 2  3  "
                                   << "123     ";
    QTest::newRow("sms centre groups") << 1 << "MaskEditSMSCA"
                                       << "+7 98 76 5"
                                       << "+7 98 76 5        "
                                       << "+798765           ";
    QTest::newRow("dtmf gap") << 1 << "MaskEditDTMFPass"
                              << "1 3"
                              << "1 3 "
                              << "13  ";
    QTest::newRow("phone groups") << 2 << "MaskEditPhone"
                                  << "+7 98 76 5"
                                  << "+7 98 76 5        "
                                  << "+798765           ";
    QTest::newRow("phone empty") << 2 << "MaskEditPhone"
                                 << "" << QString(18, u' ') << QString(18, u' ');
}

void PagesEditingTest::maskedBoxesKeepBlanks() {
    QFETCH(int, pageType);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, boxText);
    QFETCH(QString, stored);
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    Images images = Defaults();
    page->LoadPage(images, pageType);
    auto* box = Control<QLineEdit>(page.get(), qPrintable(edit));
    // setText places the blanks literally, with no key handling in between.
    box->setText(typed);
    QCOMPARE(MaskedText(box), boxText);
    page->StorePage(images, pageType);
    // Storing and reloading the same widget makes the box show what the model kept.
    page->LoadPage(images, pageType);
    QCOMPARE(MaskedText(box), stored);
}

void PagesEditingTest::boxesTakeOnlyWhatTheyStore_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("paste");  // one insert of the whole text instead of key presses
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");  // as the page shows it after a store and a load; empty
                                          // for a box the page does not store
    // Digits a mask's digit position takes besides 0-9: superscript, vulgar fraction,
    // Arabic-Indic, extended Arabic-Indic and full-width digits.
    QTest::newRow("pin") << 1 << "MaskEditPIN" << false << QString::fromUtf8("1²2½3٣4３")
                         << "1234    "
                         << "1234    ";
    // A paste is taken whole or not at all.
    QTest::newRow("pin pasted") << 1 << "MaskEditPIN" << true << QString::fromUtf8("1²2")
                                << "        "
                                << "        ";
    QTest::newRow("dtmf password")
        << 1 << "MaskEditDTMFPass" << false << QString::fromUtf8("٣1２2") << "12  "
        << "12  ";
    QTest::newRow("sms centre") << 1 << "MaskEditSMSCA" << false << QString::fromUtf8("+٧7۹9")
                                << "+79               "
                                << "+79               ";
    QTest::newRow("phone") << 2 << "MaskEditPhone" << false << QString::fromUtf8("+۵5６6")
                           << "+56               "
                           << "+56               ";
    // The colon belongs to the mask, so the typed digits 1234 fill the two time groups as "12:34".
    QTest::newRow("test time") << 10 << "MaskEditTestTime1" << false
                               << QString::fromUtf8("１1٢2３3¾4") << "12:34"
                               << "12:34";
    // The clock box shows its mask's fixed characters around the digits. The stored column is
    // empty because this box is not checked after a store.
    QTest::newRow("controller clock")
        << 10 << "MaskEditContrCurTime" << false << QString::fromUtf8("٠1½2") << "12.  .     :  :00"
        << "";
    // Letters of other scripts than Windows-1251 holds, and digits other than 0-9, are refused;
    // Cyrillic letters are kept, as the file and the controller hold them.
    QTest::newRow("sms password") << 1 << "MaskEditPassword" << false
                                  << QString::fromUtf8("ＡaΩ²яＢ1") << QString::fromUtf8("aя1     ")
                                  << QString::fromUtf8("aя1     ");
}

void PagesEditingTest::boxesTakeOnlyWhatTheyStore() {
    QFETCH(int, pageType);
    QFETCH(QString, edit);
    QFETCH(bool, paste);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    Images images = Defaults();
    page->LoadPage(images, pageType);
    page->show();
    auto* box = Control<QLineEdit>(page.get(), qPrintable(edit));
    // The box is erased first, so typing starts from empty at position 0 whatever the defaults
    // loaded.
    Retype(box, QString());
    box->setCursorPosition(0);
    if (paste) {
        // insert puts the whole text in as one edit; the "pasted" row relies on this to test a
        // paste.
        box->insert(keys);
    } else {
        TypeText(box, keys);
    }
    QCOMPARE(MaskedText(box), shown);
    // An empty `stored` means the box has no stored value to check, so only the shown text is
    // compared.
    if (stored.isEmpty()) return;
    page->StorePage(images, pageType);
    page->LoadPage(images, pageType);
    QCOMPARE(MaskedText(box), stored);
}

void PagesEditingTest::clickPastTheTextPutsTheCursorAfterIt_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("end");  // the End key instead of a click into the blank part
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // The cursor is placed after the set text, either by End or by a click in the blank part of
    // the mask. The keys then continue the text: "12" and "3" give "123     ", and test time "1"
    // and "2" give "12:--".
    QTest::newRow("pin, click") << 1 << "MaskEditPIN"
                                << "12" << false << "3"
                                << "123     ";
    QTest::newRow("pin, End") << 1 << "MaskEditPIN"
                              << "12" << true << "3"
                              << "123     ";
    QTest::newRow("empty pin, click") << 1 << "MaskEditPIN"
                                      << "" << false << "5"
                                      << "5       ";
    QTest::newRow("dtmf password, click") << 1 << "MaskEditDTMFPass"
                                          << "1" << false << "2"
                                          << "12  ";
    QTest::newRow("sms centre, click") << 1 << "MaskEditSMSCA"
                                       << "+79" << false << "1"
                                       << "+791              ";
    QTest::newRow("phone, End") << 2 << "MaskEditPhone"
                                << "+7" << true << "9"
                                << "+79               ";
    QTest::newRow("phone with a gap, click") << 2 << "MaskEditPhone"
                                             << "1 3" << false << "4"
                                             << "1 34              ";
    QTest::newRow("test time, End") << 10 << "MaskEditTestTime1"
                                    << "1" << true << "2"
                                    << "12:--";
    QTest::newRow("sms password, click") << 1 << "MaskEditPassword"
                                         << "ab" << false << "c"
                                         << "abc     ";
}

void PagesEditingTest::clickPastTheTextPutsTheCursorAfterIt() {
    QFETCH(int, pageType);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, end);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    Images images = Defaults();
    page->LoadPage(images, pageType);
    page->show();
    // The test waits for the window to be exposed, so the click at a pixel position lands on a
    // visible, laid-out box.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* box = Control<QLineEdit>(page.get(), qPrintable(edit));
    box->setText(text);
    if (end) {
        box->setFocus();
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_End);
    } else {
        // The click is 4 pixels inside the right edge at half height, past the end of every short
        // text in the rows.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    }
    QTest::keyClicks(box, keys);
    QCOMPARE(MaskedText(box), shown);
}

void PagesEditingTest::secretsShowHashesUntilRevealed_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("secret");
    // The SMS password keeps its trailing blanks, so its hidden form has eight '#' characters; the
    // DTMF secret has four.
    QTest::newRow("sms password") << "MaskEditPassword"
                                  << "Ab12    ";
    QTest::newRow("dtmf password") << "MaskEditDTMFPass"
                                   << "4711";
}

void PagesEditingTest::secretsShowHashesUntilRevealed() {
    QFETCH(QString, edit);
    QFETCH(QString, secret);
    GeneralPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 1);
    page.show();
    auto* box = Control<QLineEdit>(&page, qPrintable(edit));
    auto* toggle = Control<QToolButton>(&page, qPrintable(edit + "Show"));
    box->setText(secret);
    // The hidden form is one '#' per character of the secret, blanks included.
    const QString hidden(secret.size(), u'#');
    QCOMPARE(box->displayText(), hidden);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isChecked());
    QCOMPARE(box->displayText(), secret);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(box->displayText(), hidden);
    // Left revealed, it is hidden again when the page is shown anew.
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Storing into and loading from a copy resets the reveal toggle while leaving `images`
    // untouched, so the final store starts from the defaults.
    Images again = images;
    page.StorePage(again, 1);
    page.LoadPage(again, 1);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(box->displayText(), hidden);
    // Hidden or not, the same secret is stored.
    page.StorePage(images, 1);
    const GeneralPage stored = LoadGeneralPage(images, 1);
    const std::string& field =
        edit == "MaskEditPassword" ? stored.smsPassword : stored.dtmfPassword;
    QCOMPARE(QString::fromStdString(field), secret);
}

// A stored password the mask cannot show ("@" and "_" are no letters or digits) goes back as it
// came, whatever else on the page was touched and whether it was revealed; typing replaces it
// under the mask's rules.
void PagesEditingTest::passwordLeftAsLoadedKeepsItsBytes() {
    GeneralPageWidget page;
    Images images = Defaults();
    // The stored SMS password "P@SS_1" is written into the main image before the load, so the box
    // gets a value its mask cannot show.
    EncodeSmsPassword(images.main, "P@SS_1");
    const Images loaded = images;
    page.LoadPage(images, 1);
    page.show();
    // Another control is changed and the password is revealed, so the page is not stored
    // unchanged.
    Control<QCheckBox>(&page, "CheckBoxACK")->click();
    QTest::mouseClick(Control<QToolButton>(&page, "MaskEditPasswordShow"), Qt::LeftButton);
    page.StorePage(images, 1);
    // The eight bytes from offset 97 of the main image must match the image as it was loaded.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(images.main.data()) + 97, 8),
             QByteArray(reinterpret_cast<const char*>(loaded.main.data()) + 97, 8));
    auto* box = Control<QLineEdit>(&page, "MaskEditPassword");
    // When "Q@7" is typed, "@" is refused, and the stored password is "Q7" padded with blanks to
    // eight.
    Retype(box, QStringLiteral("Q@7"));
    page.StorePage(images, 1);
    QCOMPARE(QString::fromStdString(LoadGeneralPage(images, 1).smsPassword),
             QStringLiteral("Q7      "));
}

// The name boxes take only what Windows-1251 holds, as the key grid does: "é" and "ü" are
// refused, "€" is kept.
void PagesEditingTest::nameBoxesTakeOnlyWhatTheyStore_data() {
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("box");
    QTest::newRow("input name") << 15 << "ComboBoxSensName";
    QTest::newRow("active state") << 16 << "ComboBoxSensActSt";
    QTest::newRow("passive state") << 22 << "ComboBoxSensPassSt";
    // Pages 24 and 30 both name their box ComboBoxReleName, so one name serves both pages.
    QTest::newRow("relay name") << 24 << "ComboBoxReleName";
    QTest::newRow("output name") << 30 << "ComboBoxReleName";
}

void PagesEditingTest::nameBoxesTakeOnlyWhatTheyStore() {
    QFETCH(int, pageType);
    QFETCH(QString, box);
    std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
    Images images = Defaults();
    page->LoadPage(images, pageType);
    page->show();
    QLineEdit* edit = Control<QComboBox>(page.get(), qPrintable(box))->lineEdit();
    Retype(edit, QString());
    // TypeText delivers each character as key text. "é" and "ü" are refused, while "€" and "я" are
    // kept, and they survive the store and reload as well.
    TypeText(edit, QString::fromUtf8("Zé€üя"));
    QCOMPARE(edit->text(), QString::fromUtf8("Z€я"));
    page->StorePage(images, pageType);
    page->LoadPage(images, pageType);
    QCOMPARE(edit->text(), QString::fromUtf8("Z€я"));
}

void PagesEditingTest::pinEchoesHashes() {
    GeneralPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 1);
    QLineEdit* pin = page.pinEdit();
    // The PIN box shows only '#' characters. MaskedText still gives the digits padded to eight.
    // Unlike the password boxes, it has no reveal button, and its button is named Button1.
    pin->setText(QStringLiteral("1234"));
    QVERIFY(!pin->displayText().contains(u'1'));
    QVERIFY(pin->displayText().count(u'#') == pin->displayText().size());
    QCOMPARE(MaskedText(pin), QStringLiteral("1234    "));
    QVERIFY(!page.findChild<QToolButton*>(QStringLiteral("MaskEditPINShow")));
    QCOMPARE(page.pinButton()->objectName(), QStringLiteral("Button1"));
}

void PagesEditingTest::blackBoxSwitchAndUnit_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("minimum");
    // Choosing the seconds unit raises the minimum from 1 to 10, so a 5 typed in minutes becomes
    // 10 after the switch. With the black box off, the defaults' 10 and minimum 10 stay, in a
    // disabled box.
    QTest::newRow("minutes allow 5") << true << 1 << "5" << 5 << 1;
    QTest::newRow("seconds raise 5 to 10") << true << 0 << "5" << 10 << 10;
    QTest::newRow("off keeps the box disabled") << false << 0 << "" << 10 << 10;
}

void PagesEditingTest::blackBoxSwitchAndUnit() {
    QFETCH(bool, on);
    QFETCH(int, unit);
    QFETCH(QString, keys);
    QFETCH(int, shown);
    QFETCH(int, minimum);
    GpsPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 12);
    page.show();
    auto* bb = Control<QCheckBox>(&page, "CheckBoxBBOnOff");
    auto* period = Control<NumericUpDown>(&page, "UpDownBBSavePeriod");
    auto* units = Control<QComboBox>(&page, "BBSavePeriodUnit");
    QVERIFY(!period->isEnabled());  // the defaults have the black box off
    // Checking the switch enables both the period box and its unit list, and unchecking disables
    // them.
    bb->setChecked(on);
    QCOMPARE(period->isEnabled(), on);
    QCOMPARE(units->isEnabled(), on);
    if (on) {
        // Typed in minutes, then the unit is chosen.
        units->setCurrentIndex(1);
        Retype(period->lineEdit(), keys);
        units->setCurrentIndex(unit);
    }
    QCOMPARE(period->value(), shown);
    QCOMPARE(period->lineEdit()->text(), QString::number(shown));
    QCOMPARE(period->minimum(), minimum);
}

void PagesEditingTest::pulseLengthOnlyForPulse() {
    OutputPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 24);
    page.show();
    auto* length = Control<QLineEdit>(&page, "EditRelePulseTime");
    // At load the box is disabled and shows the defaults' 1.
    QVERIFY(!length->isEnabled());
    QCOMPARE(length->text(), QStringLiteral("1"));
    Control<QRadioButton>(&page, "RadioButtonRelePulse")->click();
    QVERIFY(length->isEnabled());
    // The 9 is typed while the box is enabled. Choosing level then disables the box, and the store
    // must ignore its text.
    Retype(length, QStringLiteral("9"));
    Control<QRadioButton>(&page, "RadioButtonReleLevel")->click();
    QVERIFY(!length->isEnabled());
    page.StorePage(images, 24);
    QCOMPARE(int(images.main[80]), 0);  // level: 0 whatever the disabled box shows
}

void PagesEditingTest::continuationLabelChoosesItsButton() {
    ArmingPageWidget page;
    Images images = Defaults();
    page.LoadPage(images, 13);
    page.show();
    auto* button = Control<QRadioButton>(&page, "RadioButtonPulsARM");
    QVERIFY(!button->isChecked());
    // Clicking the label checks the radio button. The store then writes 2 into the top two bits of
    // byte 121.
    QTest::mouseClick(Control<QLabel>(&page, "Label22"), Qt::LeftButton);
    QVERIFY(button->isChecked());
    page.StorePage(images, 13);
    QCOMPARE(images.main[121] >> 6, 2);
}

void PagesEditingTest::controlsCarryTheirHints_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    // The page kind is stored in the column as an int and cast back to PageKind in the test.
    QTest::newRow("PIN button") << static_cast<int>(PageKind::General) << "Button1"
                                << "Установить PIN-код и попытаться зарегистрироваться в сети";
    QTest::newRow("GPS with the report")
        << static_cast<int>(PageKind::Connection) << "CheckBoxDGPS"
        << "Во время автотрекинга передавать:\nСерый - текущую координату\nЧерный - "
           "предысторию включая текущую координату";
}

void PagesEditingTest::controlsCarryTheirHints() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, hint);
    // The page is created without a load, so the tips must be set when the page is built.
    std::unique_ptr<PageWidget> page(CreatePageWidget(static_cast<PageKind>(kind), nullptr));
    QVERIFY(page != nullptr);
    // The control is looked up as a plain QWidget, so only its name and tip are checked, not its
    // class.
    const auto* control = page->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->toolTip(), hint);
}

// QTEST_MAIN creates the application object that widgets need and runs every private slot. The moc
// include supplies the meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(PagesEditingTest)
#include "pages_editing_test.moc"
