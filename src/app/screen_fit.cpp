// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_fit.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace kvx {

QMargins WindowFrame(const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // Each margin is the distance between the frame rectangle and the client rectangle on that
    // side.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!frame.isNull()) return frame;
    // Not framed yet (or never, on a display without a window manager): allow for a usual one.
    const int title = 2 * window.fontMetrics().height() + 4;
    return {4, title, 4, 4};
}

QSize FittedWindowSize(QSize natural, const QRect& available, QMargins frame, int scrollBarExtent) {
    const QSize room = available.marginsRemoved(frame).size();
    QSize size = natural;
    // A window too tall gets a vertical scroll bar, which needs width. A window too wide gets a
    // horizontal bar, which needs height.
    if (natural.height() > room.height()) size.rwidth() += scrollBarExtent;
    if (natural.width() > room.width()) size.rheight() += scrollBarExtent;
    // Example: natural 800x1000 in a room of 1200x900 with a 16 px bar becomes 816x1000, then is
    // bounded to 816x900.
    return size.boundedTo(room);
}

QPoint FittedWindowPosition(QSize size, const QRect& available, QMargins frame) {
    // The outer size, frame included, is what gets centred in the available area. max(0, …) keeps
    // an oversized window at the area's top-left corner.
    const QSize outer = size.grownBy(frame);
    return available.topLeft() + QPoint(std::max(0, (available.width() - outer.width()) / 2),
                                        std::max(0, (available.height() - outer.height()) / 2));
}

void FitWindow(QWidget& window, QSize natural, const QRect& available) {
    // With no known screen area, the window takes its natural size and is not moved.
    if (available.isEmpty()) {
        window.setFixedSize(natural);
        return;
    }
    const QMargins frame = WindowFrame(window);
    const QSize size = FittedWindowSize(natural, available, frame,
                                        window.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // A fixed size, so the user cannot resize the window after fitting.
    window.setFixedSize(size);
    window.move(FittedWindowPosition(size, available, frame));
}

}  // namespace kvx
