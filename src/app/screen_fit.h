// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window of fixed size on a screen that may be too small for it.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kvx {

// The frame the window manager puts around a window (title bar, borders): the real one once the
// window is framed; before that, a usual title bar and borders.
QMargins WindowFrame(const QWidget& window);

// The size of a window that wants `natural` on a screen whose free area is `available`: its own
// size where that fits with its frame; else no larger than the free area, and wider (higher) by a
// scroll bar where its content has to scroll up and down (left and right).
QSize FittedWindowSize(QSize natural, const QRect& available, QMargins frame, int scrollBarExtent);

// Where such a window goes (the top-left corner of its frame): centred in the free area, never
// above or left of it.
QPoint FittedWindowPosition(QSize size, const QRect& available, QMargins frame);

// Gives the window its fitted size, fixed, and its place; an empty free area (no screen known)
// leaves it its natural size where it is.
void FitWindow(QWidget& window, QSize natural, const QRect& available);

}  // namespace kvx
