// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/action_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace kvx {

namespace {

// Every icon is painted on a 16 x 16 pixmap; the .5 coordinates below put 1 px strokes on pixel
// centres so they stay sharp under antialiasing.
constexpr int kIconSize = 16;
const QColor kOutline(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(230, 190, 60);
const QColor kDisk(50, 80, 160);
const QColor kBoard(40, 120, 60);
const QColor kArrowGreen(20, 150, 20);
const QColor kArrowBlue(30, 80, 220);

// A paper sheet whose top-right corner is cut off by `fold` px; the two lines after the polygon
// draw the folded-down corner.
void DrawSheet(QPainter& p, QRectF r) {
    const qreal fold = 4;
    QPolygonF sheet;
    sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
          << r.bottomRight() << r.bottomLeft();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// The controller as a small board with pins, used by program, read and the window icon.
void DrawChip(QPainter& p, QRectF r) {
    p.setPen(QPen(kOutline, 1));
    // Pins are drawn every 3 px, 1.5 px long, above and below the board; for the 13 px board at x
    // 1.5 they fall at 3.5, 6.5, 9.5 and 12.5, four on each edge, because 15.5 passes right() - 1
    // = 13.5.
    for (qreal x = r.left() + 2; x < r.right() - 1; x += 3) {
        p.drawLine(QPointF(x, r.top() - 1.5), QPointF(x, r.top()));
        p.drawLine(QPointF(x, r.bottom()), QPointF(x, r.bottom() + 1.5));
    }
    // The board is drawn after the pins, and its outline closes their inner ends.
    p.setBrush(kBoard);
    p.drawRect(r);
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The length is clamped to at least 1, so an arrow whose two points coincide doesn't divide by
    // zero.
    const qreal length = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / length, d.y() / length);
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    // With u the unit direction and n its normal, the head's tip lies 1.5 px beyond `to`, covering
    // the round cap, and its base is 3.5 px back and 3.5 px to each side.
    head << to + u * 1.5 << to - u * 3.5 + n * 3.5 << to - u * 3.5 - n * 3.5;
    // The head is filled without an outline, so the 2 px pen doesn't thicken it.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void DrawNew(QPainter& p) {
    // A sheet with a small yellow star of three strokes at its top-left.
    DrawSheet(p, QRectF(3.5, 1.5, 10, 13));
    p.setPen(QPen(QColor(200, 160, 0), 1.5));
    p.drawLine(QPointF(3, 4), QPointF(7, 8));
    p.drawLine(QPointF(7, 4), QPointF(3, 8));
    p.drawLine(QPointF(5, 3), QPointF(5, 9));
}

void DrawOpen(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    // The folder's back and tab are drawn darker than the front flap, which is slanted and painted
    // over them.
    p.setBrush(kFolder.darker(115));
    p.drawRect(QRectF(1.5, 3.5, 12, 10));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    QPolygonF front;
    front << QPointF(3.5, 6.5) << QPointF(15.5, 6.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
    p.setBrush(kFolder);
    p.drawPolygon(front);
}

void DrawSave(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kDisk);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
    p.setBrush(kOutline);
    p.drawRect(QRectF(9.5, 2.5, 1, 3));
}

void DrawProgram(QPainter& p) {
    // A green arrow pointing down into the chip; DrawRead uses the same chip with a blue arrow
    // pointing up.
    DrawChip(p, QRectF(1.5, 9.5, 13, 5));
    DrawArrow(p, QPointF(8, 1), QPointF(8, 6.5), kArrowGreen);
}

// Program with a small mark: only what changed goes.
void DrawProgramChanges(QPainter& p) {
    DrawProgram(p);
    // A red plus sign at the top right, drawn over the program icon.
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawLine(QPointF(11, 2), QPointF(15, 2));
    p.drawLine(QPointF(13, 0.5), QPointF(13, 4));
}

void DrawRead(QPainter& p) {
    DrawChip(p, QRectF(1.5, 9.5, 13, 5));
    DrawArrow(p, QPointF(8, 7), QPointF(8, 1.5), kArrowBlue);
}

void DrawCompare(QPainter& p) {
    DrawSheet(p, QRectF(0.5, 1.5, 8, 11));
    DrawSheet(p, QRectF(7.5, 3.5, 8, 11));
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    // Two red bars across both overlapping sheets.
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    p.drawLine(QPointF(5, 11), QPointF(11, 11));
}

void DrawPort(QPainter& p) {
    // A nine-pin serial connector from the front.
    QPainterPath shell;
    shell.moveTo(1.5, 4.5);
    shell.lineTo(14.5, 4.5);
    shell.lineTo(12.5, 11.5);
    shell.lineTo(3.5, 11.5);
    shell.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    // Five pins on the upper row and four on the lower, 2 px apart, with the lower row shifted 1
    // px so its pins sit between the upper ones.
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(4 + 2 * i, 6.8), 0.8, 0.8);
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(5 + 2 * i, 9.3), 0.8, 0.8);
}

// The pixmap is cleared to transparent first, so only the painted shapes show on the toolbar.
QPixmap Draw(void (*paint)(QPainter&)) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}

}  // namespace

QIcon ActionIcon(int index) {
    // There is no case for 3, so it returns an empty QIcon like any index outside 0–2 and 4–8.
    switch (index) {
        case 0:
            return QIcon(Draw(DrawNew));
        case 1:
            return QIcon(Draw(DrawOpen));
        case 2:
            return QIcon(Draw(DrawSave));
        case 4:
            return QIcon(Draw(DrawProgram));
        case 5:
            return QIcon(Draw(DrawRead));
        case 6:
            return QIcon(Draw(DrawCompare));
        case 7:
            return QIcon(Draw(DrawPort));
        case 8:
            return QIcon(Draw(DrawProgramChanges));
        default:
            return {};
    }
}

QIcon ProgramIcon() {
    // The fallback icon: a larger board with a white "K" centred on it.
    const QIcon drawn(Draw([](QPainter& p) {
        DrawChip(p, QRectF(2.5, 3.5, 11, 9));
        p.setPen(QPen(Qt::white, 1));
        p.drawText(QRectF(2.5, 3.5, 11, 9), Qt::AlignCenter, QStringLiteral("K"));
    }));
    // The installed icon, as in the desktop menu; the drawn one when running from the build.
    return QIcon::fromTheme(QStringLiteral("kvx3180-programmer"), drawn);
}

}  // namespace kvx
