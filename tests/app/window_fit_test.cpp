// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it fits the screen and its texts: on a screen too low for it the page area
// scrolls and the window fits; status panels show a text whole or shorten it in the middle with
// the whole text as tooltip.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "app/page_tree.h"
#include "app/screen_fit.h"
#include "window_test_support.h"

namespace kvx::test {

class WindowFitTest : public QObject {
    Q_OBJECT
  private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void everyPageFitsItsAreaWithoutSqueezing();
    void statusPanelsShowWholeTextOrShortenIt_data();
    void statusPanelsShowWholeTextOrShortenIt();
};

// A page whose layout needs more than the area squeezes its controls into each other.
void WindowFitTest::everyPageFitsItsAreaWithoutSqueezing() {
    WorkFolder folder;
    MainWindow window;
    const QSize area(MainWindow::kClientWidth - 209 - 3, MainWindow::kClientHeight - 33 - 19);
    for (const int pageType : {1, 2, 10, 11, 12, 13, 15, 24}) {
        window.SelectPage(pageType);
        const QSize need = window.VisiblePage()->minimumSizeHint();
        QVERIFY2(need.height() <= area.height() && need.width() <= area.width(),
                 qPrintable(QStringLiteral("page %1 needs %2x%3")
                                .arg(pageType)
                                .arg(need.width())
                                .arg(need.height())));
    }
}

void WindowFitTest::windowFitsTheScreen_data() {
    QTest::addColumn<QRect>("available");  // the screen's free area, frame of the window included
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << false;
    QTest::newRow("1366x768 at 120 dpi, with a panel") << QRect(0, 24, 1092, 590) << true;
    QTest::newRow("second screen, 1366x768 at 120 dpi") << QRect(1920, 0, 1092, 614) << true;
    QTest::newRow("low and narrow") << QRect(0, 0, 520, 400) << true;
}

void WindowFitTest::windowFitsTheScreen() {
    QFETCH(QRect, available);
    QFETCH(bool, scrolls);
    WorkFolder folder;
    MainWindow window;
    window.FitToScreen(available);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.SelectPage(15);  // an input page, one of the tallest

    const int natural = MainWindow::kClientHeight + window.menuBar()->height();
    const QRect frame(window.pos(), window.size().grownBy(WindowFrame(window)));
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1x%2+%3+%4")
                                                       .arg(frame.width())
                                                       .arg(frame.height())
                                                       .arg(frame.x())
                                                       .arg(frame.y())));
    const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("PageScroll"));
    QVERIFY(scroll != nullptr);
    // Every page keeps the whole area it is laid out for, scrolled or not.
    QCOMPARE(scroll->widget()->size(),
             QSize(MainWindow::kClientWidth - 209 - 3, MainWindow::kClientHeight - 33 - 19));
    QCOMPARE(scroll->verticalScrollBar()->isVisible(), scrolls);
    if (!scrolls) {
        // The window as it is laid out: nothing moved, no bars.
        QCOMPARE(window.size(), QSize(MainWindow::kClientWidth, natural));
        QCOMPARE(scroll->geometry(), QRect(209 + 3, 33, MainWindow::kClientWidth - 209 - 3,
                                           MainWindow::kClientHeight - 33 - 19));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        return;
    }
    QVERIFY(window.height() < natural);
    QCOMPARE(window.statusBar()->height(), 19);

    // The lowest control of the page is out of sight, and scrolling brings it in.
    QWidget* page = window.VisiblePage();
    int bottom = 0;
    for (const QWidget* child : page->findChildren<QWidget*>()) {
        if (child->isVisible())
            bottom = std::max(bottom, child->mapTo(page, QPoint(0, child->height())).y());
    }
    const QWidget* viewport = scroll->viewport();
    QVERIFY(page->mapTo(viewport, QPoint(0, bottom)).y() > viewport->height());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QVERIFY(page->mapTo(viewport, QPoint(0, bottom)).y() <= viewport->height());
    // A control reached with Tab comes into sight.
    scroll->verticalScrollBar()->setValue(0);
    QWidget* lowest = nullptr;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus) &&
            (lowest == nullptr ||
             child->mapTo(page, QPoint()).y() > lowest->mapTo(page, QPoint()).y())) {
            lowest = child;
        }
    }
    QVERIFY(lowest != nullptr);
    const auto inSight = [viewport](const QWidget* widget) {
        return viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint()), widget->size()));
    };
    QVERIFY(!inSight(lowest));
    window.activateWindow();
    window.pageTree()->setFocus();
    for (int i = 0; i < 80 && QApplication::focusWidget() != lowest; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), lowest);
    QVERIFY2(inSight(lowest), qPrintable(lowest->objectName()));
    // Only a screen too narrow as well scrolls sideways.
    QCOMPARE(scroll->horizontalScrollBar()->isVisible(), available.width() < 700);
}

void WindowFitTest::statusPanelsShowWholeTextOrShortenIt_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    // For a shortened text: what must still show at its start and its end.
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");

    const QString byId =
        QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString path =
        QStringLiteral("/home/installer/Документы/конфигурации/объект-17/склад-север.cnt");
    QTest::newRow("file: default.cnt") << 0 << QStringLiteral("default.cnt") << true;
    QTest::newRow("file: long path")
        << 0 << path << false << QStringLiteral("/ho") << QStringLiteral(".cnt");
    QTest::newRow("port: NC") << 1 << QStringLiteral("NC") << true;
    QTest::newRow("port: COM2") << 1 << QStringLiteral("COM2") << true;
    QTest::newRow("port: ttyUSB0") << 1 << QStringLiteral("ttyUSB0") << true;
    QTest::newRow("port: by-id path")
        << 1 << byId << false << QStringLiteral("/") << QStringLiteral("0");
    QTest::newRow("version") << 2 << QStringLiteral("G.04.06") << true;
    // Every fixed line of the poller shows whole.
    for (const char* line :
         {"Неверный PIN, карта заблокирована", "Неверный PIN, осталась 1 попытка",
          "Неверный PIN, повторите ввод", "Регистрация в сети...",
          "Зарегистрирован в сети. Ожидание...", "Дерегистрирован из сети. Ожидание...",
          "Отсутствует SIM карта", "Неизвестное состояние", "Настройка COM порта..."}) {
        QTest::newRow(line) << 3 << QString::fromUtf8(line) << true;
    }
    // A path in a line loses its middle; the words before and after it stay.
    QTest::newRow("state: controller not found")
        << 3 << QStringLiteral("Контроллер не найден на ") + byId << false
        << QStringLiteral("Контроллер не найден на /dev/") << QStringLiteral("port0");
    QTest::newRow("state: port not found")
        << 3 << QStringLiteral(" ") + byId + QStringLiteral(" не найден.") << false
        << QStringLiteral(" /dev/") << QStringLiteral(" не найден.");
    QTest::newRow("state: a long line without a path")
        << 3
        << QStringLiteral(
               "Unable to open com port (error code: 16, Device or resource busy), "
               "used by another program")
        << false << QStringLiteral("Unable") << QStringLiteral("program");
}

void WindowFitTest::statusPanelsShowWholeTextOrShortenIt() {
    QFETCH(int, panel);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    WorkFolder folder;
    QStringList log;
    MainWindow window(RecordingFactory(&log));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.SetStatusPanel(panel, text);
    QCOMPARE(window.StatusPanel(panel), text);
    const auto* label =
        window.statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel));
    QVERIFY(label != nullptr);
    const QString shown = label->text();
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
             qPrintable(QStringLiteral("\"%1\" is %2 wide in %3")
                            .arg(shown)
                            .arg(label->fontMetrics().horizontalAdvance(shown))
                            .arg(label->contentsRect().width())));
    QVERIFY(label->geometry().right() < window.statusBar()->width());
    if (whole) {
        QCOMPARE(shown, text);
        QVERIFY(label->toolTip().isEmpty());
    } else {
        QFETCH(QString, starts);
        QFETCH(QString, ends);
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY2(shown.startsWith(starts) && shown.endsWith(ends), qPrintable(shown));
        QCOMPARE(label->toolTip(), text);
    }
    // A short text after a long one shows whole again, without the old tooltip.
    window.SetStatusPanel(panel, QStringLiteral("NC"));
    QCOMPARE(label->text(), QStringLiteral("NC"));
    QVERIFY(label->toolTip().isEmpty());
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::WindowFitTest)
#include "window_fit_test.moc"
