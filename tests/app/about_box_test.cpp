// SPDX-License-Identifier: GPL-3.0-or-later
// The about box closes with OK by button and by Enter, and shows its texts whole at any font.
#include "app/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "modal_helper.h"

namespace kvx::test {

// Qt Test runs each private slot as one test, and a slot with a matching _data function runs once
// for each row that function adds.
class AboutBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void closesWithOk_data();
    void closesWithOk();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
};

// Two rows give two ways of closing the box: clicking the button named OKButton, or pressing
// Return on the box itself.
void AboutBoxTest::closesWithOk_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("OK button") << false;
    QTest::newRow("Enter key") << true;
}

void AboutBoxTest::closesWithOk() {
    QFETCH(bool, byEnter);
    AboutBox box;
    // The action is registered before exec() because exec() runs a modal loop and does not return
    // until the box closes. The lambda is handed the modal widget.
    WhenModal([byEnter](QWidget* modal) {
        if (byEnter) {
            QTest::keyClick(modal, Qt::Key_Return);
        } else {
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OKButton")),
                              Qt::LeftButton);
        }
    });
    // Accepted shows that both routes close the box with OK, not with rejection. The title and the
    // version text are read after it has closed.
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Version"))->text(),
             QStringLiteral("Версия 1.7.1   FW: G.02.06/04.06 (GPS Reg)"));
}

// The rows run from small to large point sizes, so both cramped and enlarged text are covered.
void AboutBoxTest::textsFitTheirLabels_data() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("8 pt") << 8;
    QTest::newRow("9 pt, a usual desktop font") << 9;
    QTest::newRow("14 pt") << 14;
}

void AboutBoxTest::textsFitTheirLabels() {
    QFETCH(int, pointSize);
    // The box takes the application's font, as a dialog does.
    const QFont previous = QApplication::font();
    QFont font = previous;
    font.setPointSize(pointSize);
    // The font is changed only while the box is built and is restored at once. The box keeps the
    // size it took, and later rows and tests start from the usual font.
    QApplication::setFont(font);
    AboutBox box;
    QApplication::setFont(previous);

    const auto* panel = box.findChild<QFrame*>(QStringLiteral("Panel"));
    QVERIFY(panel != nullptr);
    for (const char* name : {"ProductName", "Version"}) {
        const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY(label != nullptr);
        // sizeHint is the room the label's text needs at this font. A shorter label would clip it,
        // and the failure message shows both sizes, e.g. "Version: 200x20 for a text of 240x20".
        const QSize need = label->sizeHint();
        QVERIFY2(label->width() >= need.width() && label->height() >= need.height(),
                 qPrintable(QStringLiteral("%1: %2x%3 for a text of %4x%5")
                                .arg(QString::fromLatin1(name))
                                .arg(label->width())
                                .arg(label->height())
                                .arg(need.width())
                                .arg(need.height())));
        QVERIFY(panel->contentsRect().contains(label->geometry()));
    }
    const auto* product = box.findChild<QLabel*>(QStringLiteral("ProductName"));
    const auto* version = box.findChild<QLabel*>(QStringLiteral("Version"));
    // A larger font can push the two labels into each other, so their rectangles must stay apart.
    QVERIFY(!product->geometry().intersects(version->geometry()));

    const auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    // The OK button must be no lower than its hinted height. The panel and the button must both
    // lie inside the box and must not overlap.
    QVERIFY(ok->height() >= ok->sizeHint().height());
    QVERIFY(box.rect().contains(panel->geometry()));
    QVERIFY(box.rect().contains(ok->geometry()));
    QVERIFY(!ok->geometry().intersects(panel->geometry()));
    // The box keeps its own size wherever that is room enough.
    if (product->width() == 305 && product->height() == 20) QCOMPARE(box.size(), QSize(337, 205));
}

}  // namespace kvx::test

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot of
// the class.
QTEST_MAIN(kvx::test::AboutBoxTest)
#include "about_box_test.moc"
