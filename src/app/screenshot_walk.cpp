#include "app/screenshot_walk.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/page_tree.h"
#include "model/page_type.h"

namespace kvx {

namespace {

QString FileNameOf(int pageType) {
    QString name = PageTree::Caption(pageType).toLower();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    }
    return QStringLiteral("%1-%2.png").arg(pageType, 2, 10, QLatin1Char('0')).arg(name);
}

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

QStringList WriteScreenshots(MainWindow& window, const QString& folder) {
    QStringList written;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) return written;
    for (int type = 0; type <= kLastPageType; ++type) {
        window.SelectPage(type);
        Settle();
        const QString path = dir.filePath(FileNameOf(type));
        if (window.grab().save(path)) written << path;
    }
    AboutBox about(&window);
    about.show();
    Settle();
    const QString path = dir.filePath(QStringLiteral("about.png"));
    if (about.grab().save(path)) written << path;
    about.close();
    window.SelectPage(0);
    return written;
}

}  // namespace kvx
