// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_drop.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace kvx {

std::optional<QString> DroppedConfiguration(const QMimeData* data) {
    // Refuses null data, anything other than exactly one URL, and URLs that are not local files.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    // The suffix is compared ignoring case: "Plan.CNT" passes, "plan.cnt.bak" does not. Whether
    // the file exists is not checked here.
    if (QFileInfo(path).suffix().compare(QLatin1String("cnt"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return path;
}

FileDrop::FileDrop(QWidget* window, std::function<void(const QString&)> open)
    : QObject(window), window_(window), open_(std::move(open)) {
    window_->setAcceptDrops(true);
    // Filtering at the application sees a drag over any child before the child does, so a text box
    // never takes the drop itself.
    qApp->installEventFilter(this);
}

FileDrop::~FileDrop() {
    qApp->removeEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drags over other top-level windows, such as a dialog, are left alone.
    if (widget == nullptr || widget->window() != window_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> path = DroppedConfiguration(drop->mimeData());
    if (!path) return false;  // anything else goes where it would have gone
    // DragEnter and DragMove are accepted as well; without that no Drop would follow.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // After the drag has ended: opening may ask about unsaved edits in a modal box.
        QTimer::singleShot(0, this, [this, file = *path] { open_(file); });
    }
    return true;
}

}  // namespace kvx
