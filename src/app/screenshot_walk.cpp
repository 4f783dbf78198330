// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenshot_walk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>

#include "app/about_box.h"
#include "app/com_port_dialog.h"
#include "app/main_window.h"
#include "app/station_dialog.h"
#include "app/system_check_dialog.h"
#include "link/port_choices.h"
#include "model/page_type.h"

namespace kvx {

namespace {

// Plain ASCII names, so the pictures travel well: 02-connection-1.png, 24-relay-1.png.
QString FileNameOf(int pageType) {
    // PageRecord plus one is the number that goes into the connection, input, relay and output
    // names.
    const int record = PageRecord(pageType) + 1;
    QString name;
    switch (PageKindOf(pageType)) {
        case PageKind::Picture:
            // Of the picture pages, type 0 is named controller, type 14 inputs and every other one
            // outputs.
            name = pageType == 0    ? QStringLiteral("controller")
                   : pageType == 14 ? QStringLiteral("inputs")
                                    : QStringLiteral("outputs");
            break;
        case PageKind::General:
            name = QStringLiteral("general");
            break;
        case PageKind::Connection:
            name = QStringLiteral("connection-%1").arg(record);
            break;
        case PageKind::Clock:
            name = QStringLiteral("clock");
            break;
        case PageKind::Power:
            name = QStringLiteral("power");
            break;
        case PageKind::Gps:
            name = QStringLiteral("gps");
            break;
        case PageKind::Arming:
            name = QStringLiteral("arming");
            break;
        case PageKind::Input:
            name = QStringLiteral("input-%1").arg(record);
            break;
        case PageKind::Output:
            // Output records 1 and 2 are named as relays; from record 3 the count starts again, so
            // record 3 gives output-1 and record 4 gives output-2.
            name = record <= 2 ? QStringLiteral("relay-%1").arg(record)
                               : QStringLiteral("output-%1").arg(record - 2);
            break;
        case PageKind::None:
            name = QStringLiteral("page");
            break;
    }
    // The page type is padded to two digits with zeros, so type 5 becomes "05-" and the files sort
    // in page order up to type 99.
    return QStringLiteral("%1-%2.png").arg(pageType, 2, 10, QLatin1Char('0')).arg(name);
}

// Runs a fixed five rounds of pending events, so that a page just selected or a dialog just shown
// has laid itself out and painted before it is grabbed.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

QStringList WriteScreenshots(MainWindow& window, const QString& folder) {
    QStringList written;
    QDir dir(folder);
    // When the folder cannot be made, nothing is grabbed and the empty list is returned.
    if (!dir.mkpath(QStringLiteral("."))) return written;
    // Every page type from 0 up to kLastPageType inclusive gets a picture.
    for (int type = 0; type <= kLastPageType; ++type) {
        window.SelectPage(type);
        Settle();
        const QString path = dir.filePath(FileNameOf(type));
        // A save that fails only leaves the path out of the result; the walk goes on.
        if (window.grab().save(path)) written << path;
    }
    AboutBox about(&window);
    about.show();
    Settle();
    const QString path = dir.filePath(QStringLiteral("about.png"));
    if (about.grab().save(path)) written << path;
    about.close();
    // The system check is opened on the port the window is set to.
    SystemCheckDialog check(window.port().Port(), &window);
    check.show();
    Settle();
    const QString checkPath = dir.filePath(QStringLiteral("system-check.png"));
    if (check.grab().save(checkPath)) written << checkPath;
    check.close();
    // The port dialog after "Найти контроллер", over the candidates `kvx3180-cli find` asks (the
    // screenshot script puts a simulator among them).
    PortDialog ports(window.port(), ListPortChoices().choices, &window);
    ports.show();
    Settle();
    const QString plainPath = dir.filePath(QStringLiteral("port-dialog.png"));
    if (ports.grab().save(plainPath)) written << plainPath;
    // The find runs in the background of the event loop; events are processed until it ends or ten
    // seconds pass, and the picture is taken in either case.
    ports.findButton()->click();
    QElapsedTimer clock;
    clock.start();
    while (ports.Finding() && clock.elapsed() < 10000) QApplication::processEvents();
    Settle();
    const QString portsPath = dir.filePath(QStringLiteral("port-dialog-find.png"));
    if (ports.grab().save(portsPath)) written << portsPath;
    ports.close();
    // The station dialog gets the same port choices, with the stable names first.
    StationDialog station(window.images(), StableNamesFirst(ListPortChoices().choices), &window);
    station.show();
    Settle();
    const QString stationPath = dir.filePath(QStringLiteral("station.png"));
    if (station.grab().save(stationPath)) written << stationPath;
    station.close();
    // Page 0 is selected again, so the window is left on the first page.
    window.SelectPage(0);
    return written;
}

}  // namespace kvx
