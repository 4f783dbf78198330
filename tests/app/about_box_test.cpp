// SPDX-License-Identifier: GPL-3.0-or-later
// The about box closes with OK by button and by Enter.
#include "app/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "modal_helper.h"

namespace kvx::test {

class AboutBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void closesWithOk_data();
    void closesWithOk();
};

void AboutBoxTest::closesWithOk_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("OK button") << false;
    QTest::newRow("Enter key") << true;
}

void AboutBoxTest::closesWithOk() {
    QFETCH(bool, byEnter);
    AboutBox box;
    WhenModal([byEnter](QWidget* modal) {
        if (byEnter) {
            QTest::keyClick(modal, Qt::Key_Return);
        } else {
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OKButton")),
                              Qt::LeftButton);
        }
    });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Version"))->text(),
             QStringLiteral("Версия 1.7.1   FW: G.02.06/04.06 (GPS Reg)"));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::AboutBoxTest)
#include "about_box_test.moc"
