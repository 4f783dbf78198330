// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_page.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace kvx {

namespace {

// Every picture is drawn on this logical canvas and scaled to the page.
constexpr qreal kCanvasWidth = 340;
// paintEvent scales both axes by one factor, so every picture keeps this 340 by 580 shape. All
// coordinates below are in these units.
constexpr qreal kCanvasHeight = 580;

// kInk draws outlines and text, and kLabelBack fills captions. kWire is the signal wire and
// kGroundWire the common one, as the sensor legend names them.
const QColor kInk(30, 30, 30);
const QColor kCase(70, 75, 85);
const QColor kCaseLight(110, 118, 130);
const QColor kTerminal(60, 140, 70);
const QColor kWire(170, 30, 30);
const QColor kGroundWire(30, 30, 160);
const QColor kLabelBack(250, 250, 240);

void Text(QPainter& p, const QRectF& box, const QString& text, int flags = Qt::AlignCenter,
          qreal pixelSize = 10, bool bold = false) {
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(bold);
    p.setFont(font);
    p.drawText(box, flags, text);
}

// A screw terminal: a green block with a screw head; its wire end is at the right edge's middle.
void Terminal(QPainter& p, QPointF topLeft, const QString& name) {
    // The block is 26 by 18, so callers take its wire end at topLeft plus (26, 9).
    const QRectF block(topLeft, QSizeF(26, 18));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kTerminal);
    p.drawRect(block);
    p.setBrush(QColor(200, 200, 200));
    // The screw head is a grey circle of radius 5 with a slot 7 wide across it.
    p.drawEllipse(block.center(), 5, 5);
    p.drawLine(block.center() + QPointF(-3.5, 0), block.center() + QPointF(3.5, 0));
    p.setPen(kInk);
    // The name is right-aligned in a 46-wide box that ends 4 units left of the block.
    Text(p, QRectF(topLeft.x() - 50, topLeft.y(), 46, 18), name, Qt::AlignRight | Qt::AlignVCenter);
}

// points must hold at least one point, since first and last are read. A dot of radius 2 marks each
// end.
void Wire(QPainter& p, const QList<QPointF>& points, const QColor& colour) {
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
    // Brush and pen are switched for the end dots and left that way. Every drawing helper sets its
    // own before drawing.
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(points.first(), 2, 2);
    p.drawEllipse(points.last(), 2, 2);
}

// A contact drawn horizontally from a to b (same y); open: the blade lifts.
void Contact(QPainter& p, QPointF a, QPointF b, bool normallyClosed) {
    p.setPen(QPen(kInk, 1.6));
    // The blade occupies the gap between 35% and 65% of the span. From a.x = 140 to b.x = 250,
    // mid1 is 178.5 and mid2 is 211.5. Only a.y is used for both ends.
    const QPointF mid1(a.x() + (b.x() - a.x()) * 0.35, a.y());
    const QPointF mid2(a.x() + (b.x() - a.x()) * 0.65, a.y());
    p.drawLine(a, mid1);
    p.drawLine(mid2, b);
    // A closed contact lies flat, reaching 2 past mid2, with a short stop 6 high at mid2.
    if (normallyClosed) {
        p.drawLine(mid1, mid2 + QPointF(2, 0));
        p.drawLine(mid2, mid2 + QPointF(0, -6));
    } else {
        // An open contact rises from mid1 to 8 above mid2, leaving the gap.
        p.drawLine(mid1, mid2 + QPointF(0, -8));
    }
}

void Resistor(QPainter& p, QPointF a, QPointF b) {
    const qreal length = b.x() - a.x();
    // The body is the middle half of the span and 8 high. From 195 to 250 the length is 55, so the
    // body starts at 208.75 and is 27.5 wide.
    const QRectF body(a.x() + length * 0.25, a.y() - 4, length * 0.5, 8);
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(a, QPointF(body.left(), a.y()));
    p.drawLine(QPointF(body.right(), a.y()), b);
    p.setBrush(Qt::white);
    p.drawRect(body);
}

// A lamp as the example load: a circle with a cross, wires at left and right.
void Lamp(QPainter& p, QPointF centre) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(255, 240, 150));
    p.drawEllipse(centre, 9, 9);
    // 6.4 is about 9 divided by the square root of two, so the cross ends on the circle of radius
    // 9.
    p.drawLine(centre + QPointF(-6.4, -6.4), centre + QPointF(6.4, 6.4));
    p.drawLine(centre + QPointF(-6.4, 6.4), centre + QPointF(6.4, -6.4));
}

// A supply in a horizontal wire: the long plate (+) at x, the short one 6 to the right.
void Supply(QPainter& p, QPointF at, const QString& label) {
    p.setPen(QPen(kInk, 1.6));
    // The long plate is 20 high at x and the short one 10 high at x+6. A wire meets the supply at
    // x from one side and at x+6 from the other.
    p.drawLine(at + QPointF(0, -10), at + QPointF(0, 10));
    p.drawLine(at + QPointF(6, -5), at + QPointF(6, 5));
    p.setPen(kInk);
    Text(p, QRectF(at.x() - 8, at.y() - 12, 8, 10), QStringLiteral("+"), Qt::AlignCenter, 9);
    // The label is centred in a 66-wide box above the plates, starting 30 left of x.
    Text(p, QRectF(at.x() - 30, at.y() - 28, 66, 14), label, Qt::AlignCenter, 9);
}

void Caption(QPainter& p, const QRectF& box, const QString& text) {
    p.setPen(QPen(QColor(180, 180, 160), 1));
    p.setBrush(kLabelBack);
    // A rounded box whose text keeps a 4-unit margin on each side.
    p.drawRoundedRect(box, 3, 3);
    p.setPen(kInk);
    Text(p, box.adjusted(4, 0, -4, 0), text, Qt::AlignLeft | Qt::AlignVCenter, 9);
}

// The case fills x 50 to 290 and y 70 to 470 of the canvas. Every other part is placed from its
// edges.
void DrawController(QPainter& p) {
    // Antennas on top.
    const QRectF body(50, 70, 240, 400);
    // Each antenna is a base 18 high on the case top and a mast from 62 to 16 above it, so the
    // mast overlaps the base by 2. The name is bold to its right.
    for (const auto& [x, name] :
         {std::pair{110.0, QStringLiteral("GSM")}, std::pair{230.0, QStringLiteral("GPS")}}) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(215, 180, 60));
        p.drawRect(QRectF(x - 8, body.top() - 18, 16, 18));
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(x - 4, body.top() - 62, 8, 46), 3, 3);
        p.setPen(kInk);
        Text(p, QRectF(x + 8, body.top() - 50, 40, 16), name, Qt::AlignLeft | Qt::AlignVCenter, 10,
             true);
    }
    // The case.
    QLinearGradient shade(body.topLeft(), body.topRight());
    // The gradient runs left to right, from light to dark, across the case width.
    shade.setColorAt(0, kCaseLight);
    shade.setColorAt(1, kCase);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(shade);
    p.drawRoundedRect(body, 12, 12);
    // Name plate.
    const QRectF plate(body.left() + 30, body.top() + 30, body.width() - 60, 70);
    p.setBrush(QColor(235, 238, 242));
    p.setPen(QPen(kInk, 1));
    p.drawRoundedRect(plate, 6, 6);
    p.setPen(QColor(20, 50, 110));
    // The plate is 180 by 70 from (80, 100). The model name takes its top 34 units, and the
    // description its lower part from 40 down.
    Text(p, plate.adjusted(0, 6, 0, -30), QStringLiteral("KVX3180"), Qt::AlignCenter, 24, true);
    p.setPen(kInk);
    Text(p, plate.adjusted(0, 40, 0, -4),
         QCoreApplication::translate("kvx::PicturePage", "GSM/GPS контроллер"), Qt::AlignCenter,
         11);
    // Indicators.
    const QList<std::pair<QColor, QString>> leds = {
        {QColor(40, 200, 60), QCoreApplication::translate("kvx::PicturePage", "Питание")},
        {QColor(240, 190, 30), QStringLiteral("GSM")},
        {QColor(60, 130, 240), QStringLiteral("GPS")},
        {QColor(230, 40, 40), QCoreApplication::translate("kvx::PicturePage", "Тревога")},
    };
    // Four indicators start at y 200, 28 apart (200, 228, 256, 284). Each is a dot at x 100 with
    // its name in white from x 114.
    qreal y = body.top() + 130;
    for (const auto& [colour, name] : leds) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(colour);
        p.drawEllipse(QPointF(body.left() + 50, y), 6, 6);
        p.setPen(Qt::white);
        Text(p, QRectF(body.left() + 64, y - 9, 120, 18), name, Qt::AlignLeft | Qt::AlignVCenter,
             11);
        y += 28;
    }
    // SIM holder and the service port.
    const QRectF sim(body.right() - 90, body.top() + 128, 60, 40);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 190, 195));
    p.drawRect(sim);
    p.setBrush(QColor(230, 190, 60));
    // The inner card is the holder less 14 at each side and 8 at top and bottom: 32 by 24.
    p.drawRect(sim.adjusted(14, 8, -14, -8));
    p.setPen(Qt::white);
    Text(p, QRectF(sim.left() - 10, sim.bottom() + 2, sim.width() + 20, 16), QStringLiteral("SIM"),
         Qt::AlignCenter, 10, true);
    const QRectF port(body.right() - 90, body.top() + 200, 60, 28);
    // The port outline is a trapezoid that narrows by 6 at each side towards its bottom.
    QPainterPath shell;
    shell.moveTo(port.topLeft());
    shell.lineTo(port.topRight());
    shell.lineTo(port.right() - 6, port.bottom());
    shell.lineTo(port.left() + 6, port.bottom());
    shell.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawPath(shell);
    p.setPen(Qt::white);
    Text(p, QRectF(port.left() - 20, port.bottom() + 2, port.width() + 40, 16),
         QCoreApplication::translate("kvx::PicturePage", "COM порт"), Qt::AlignCenter, 10, true);
    // Terminal strip along the bottom.
    const QRectF strip(body.left() + 16, body.bottom() - 110, body.width() - 32, 90);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(50, 120, 60));
    p.drawRect(strip);
    // 12 screws in a strip 208 wide give a pitch of about 17.3. Centres sit half a pitch in, at y
    // 385 and 425 for the two rows.
    const int count = 12;
    const qreal pitch = strip.width() / count;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < count; ++i) {
            const QPointF centre(strip.left() + pitch * (i + 0.5), strip.top() + 25 + row * 40);
            p.setBrush(QColor(205, 205, 205));
            p.drawEllipse(centre, 6, 6);
            p.drawLine(centre + QPointF(-4, 0), centre + QPointF(4, 0));
        }
    }
    p.setPen(Qt::white);
    // The title goes in the 18 units above the strip, in white on the case.
    Text(p, QRectF(strip.left(), strip.top() - 20, strip.width(), 18),
         QCoreApplication::translate("kvx::PicturePage", "Входы, реле, выходы, питание"),
         Qt::AlignCenter, 10);
}

void DrawSensorWiring(QPainter& p) {
    const qreal blockX = 70;
    // Ten terminals sit 40 apart from y 20: index 0 is +12 V, 1 to 8 are the inputs, and 9 is the
    // common. So ends[i] matches input i, with its wire end at y 29 + 40i.
    qreal y = 20;
    const qreal pitch = 40;
    QList<QString> names = {QCoreApplication::translate("kvx::PicturePage", "+12 В")};
    for (int i = 1; i <= 8; ++i)
        names << QCoreApplication::translate("kvx::PicturePage", "Вход %1").arg(i);
    names << QCoreApplication::translate("kvx::PicturePage", "Общий");
    // The terminal block of the controller.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(235, 238, 242));
    // The backing plate spans all ten pitches plus 2, starting 10 above the first terminal.
    p.drawRoundedRect(QRectF(blockX - 8, y - 10, 42, pitch * names.size() + 2), 4, 4);
    QList<QPointF> ends;
    for (const QString& name : names) {
        Terminal(p, QPointF(blockX, y), name);
        ends << QPointF(blockX + 26, y + 9);
        y += pitch;
    }
    // The common terminal is the last one, at y 389.
    const QPointF common = ends.last();
    const qreal busX = 320;
    const qreal deviceLeft = 140;
    const qreal deviceRight = 250;
    // The common return runs up the right side.
    Wire(p, {common, QPointF(busX, common.y()), QPointF(busX, ends[1].y())}, kGroundWire);
    auto ToBus = [&](QPointF from) { Wire(p, {from, QPointF(busX, from.y())}, kGroundWire); };
    // Input 1: an analog sensor fed from +12 V, next to the supply terminal.
    const QRectF sensor(deviceLeft + 20, ends[1].y() - 12, 70, 24);
    Wire(p,
         {ends[0], QPointF(sensor.center().x(), ends[0].y()),
          QPointF(sensor.center().x(), sensor.top())},
         kWire);
    Wire(p, {ends[1], QPointF(sensor.left(), ends[1].y())}, kWire);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(225, 235, 250));
    p.drawRect(sensor);
    p.setPen(kInk);
    Text(p, sensor, QCoreApplication::translate("kvx::PicturePage", "Датчик"), Qt::AlignCenter, 10);
    ToBus(QPointF(sensor.right(), ends[1].y()));
    // Input 2: a normally closed contact (door, window).
    Wire(p, {ends[2], QPointF(deviceLeft, ends[2].y())}, kWire);
    Contact(p, QPointF(deviceLeft, ends[2].y()), QPointF(deviceRight, ends[2].y()), true);
    ToBus(QPointF(deviceRight, ends[2].y()));
    // Input 3: a normally open contact (button).
    Wire(p, {ends[3], QPointF(deviceLeft, ends[3].y())}, kWire);
    Contact(p, QPointF(deviceLeft, ends[3].y()), QPointF(deviceRight, ends[3].y()), false);
    ToBus(QPointF(deviceRight, ends[3].y()));
    // Input 4: a contact with an end-of-line resistor, so a cut wire is seen.
    Wire(p, {ends[4], QPointF(deviceLeft, ends[4].y())}, kWire);
    // The contact ends at 195, where the resistor takes over, so both fit between deviceLeft and
    // deviceRight.
    Contact(p, QPointF(deviceLeft, ends[4].y()), QPointF(195, ends[4].y()), true);
    Resistor(p, QPointF(195, ends[4].y()), QPointF(deviceRight, ends[4].y()));
    ToBus(QPointF(deviceRight, ends[4].y()));
    // Captions under the examples.
    const QString captions[] = {
        QCoreApplication::translate("kvx::PicturePage", "аналоговый 0 ... 12 В"),
        QCoreApplication::translate("kvx::PicturePage", "нормально замкнутый"),
        QCoreApplication::translate("kvx::PicturePage", "нормально разомкнутый"),
        QCoreApplication::translate("kvx::PicturePage", "с оконечным резистором")};
    // Captions 0 to 3 go 14 below the rows of inputs 1 to 4, in the order of the captions array.
    for (int i = 0; i < 4; ++i) {
        Caption(p, QRectF(deviceLeft - 6, ends[i + 1].y() + 14, 150, 16), captions[i]);
    }
    // Inputs 5..8 take any of the above.
    for (int i = 5; i <= 8; ++i) {
        // Dashed stubs 40 long mark inputs 5 to 8, which take any of the sensors above.
        p.setPen(QPen(kWire, 1.2, Qt::DashLine));
        p.drawLine(ends[i], QPointF(deviceLeft + 40, ends[i].y()));
    }
    Caption(p, QRectF(deviceLeft + 46, ends[6].y() + 4, 134, 30),
            QCoreApplication::translate("kvx::PicturePage", "любой из датчиков выше"));
    // Legend.
    const qreal legendY = y + 10;
    // After the terminal loop y is 420, so the legend row lies at 430, below the terminal block.
    Wire(p, {QPointF(20, legendY), QPointF(60, legendY)}, kWire);
    p.setPen(kInk);
    Text(p, QRectF(66, legendY - 9, 120, 18),
         QCoreApplication::translate("kvx::PicturePage", "сигнал"),
         Qt::AlignLeft | Qt::AlignVCenter);
    Wire(p, {QPointF(170, legendY), QPointF(210, legendY)}, kGroundWire);
    p.setPen(kInk);
    Text(p, QRectF(216, legendY - 9, 120, 18),
         QCoreApplication::translate("kvx::PicturePage", "общий провод"),
         Qt::AlignLeft | Qt::AlignVCenter);
}

// A framed group of terminals with its title in the top left corner, in ink.
void Group(QPainter& p, const QRectF& box, const QString& title, qreal titleWidth) {
    // titleWidth bounds the title's box, so the outputs' long title can get more room than a
    // relay's.
    p.setPen(QPen(QColor(180, 180, 160), 1));
    p.setBrush(QColor(246, 246, 240));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(kInk);
    Text(p, QRectF(box.left() + 8, box.top() + 2, titleWidth, 16), title,
         Qt::AlignLeft | Qt::AlignVCenter, 11, true);
}

void DrawRelayWiring(QPainter& p) {
    // Each relay group is 128 high and the next starts 140 lower, so relay 1 spans y 8 to 136 and
    // relay 2 spans 148 to 276.
    qreal y = 24;
    // Two relays with changeover contacts: the load switched from its own supply.
    for (int relay = 1; relay <= 2; ++relay) {
        Group(p, QRectF(10, y - 16, 320, 128),
              QCoreApplication::translate("kvx::PicturePage", "Реле %1").arg(relay), 120);
        const qreal blockX = 70;
        const QList<QString> names = {QCoreApplication::translate("kvx::PicturePage", "НР"),
                                      QCoreApplication::translate("kvx::PicturePage", "Общ."),
                                      QCoreApplication::translate("kvx::PicturePage", "НЗ")};
        QList<QPointF> ends;
        // Terminals NO, common and NC sit 32 apart from 16 below y. For relay 1 their wire ends
        // lie at y 49, 81 and 113.
        qreal ty = y + 16;
        for (const QString& name : names) {
            Terminal(p, QPointF(blockX, ty), name);
            ends << QPointF(blockX + 26, ty + 9);
            ty += 32;
        }
        // Common -> supply -> load -> normally open: the load runs while the relay is on.
        const qreal loopX = 320;
        // The lamp has radius 9 at x 280, so the wire stops at 271 and the return leaves at 289.
        Wire(p, {ends[0], QPointF(271, ends[0].y())}, kWire);
        Lamp(p, QPointF(280, ends[0].y()));
        // The return runs right to x 320, down to the common row and back left to 206, the short
        // plate of the supply drawn at 200.
        Wire(p,
             {QPointF(289, ends[0].y()), QPointF(loopX, ends[0].y()), QPointF(loopX, ends[1].y()),
              QPointF(206, ends[1].y())},
             kGroundWire);
        Supply(p, QPointF(200, ends[1].y()),
               QCoreApplication::translate("kvx::PicturePage", "до 30 В"));
        // The wire from the common terminal to the long plate closes the loop through supply and
        // lamp.
        Wire(p, {ends[1], QPointF(200, ends[1].y())}, kWire);
        p.setPen(kInk);
        Text(p, QRectF(240, ends[0].y() + 10, 80, 16),
             QCoreApplication::translate("kvx::PicturePage", "нагрузка"), Qt::AlignCenter, 9);
        p.setPen(QPen(kWire, 1.2, Qt::DotLine));
        // NC gets only a dotted stub 50 long, with a note beside it.
        p.drawLine(ends[2], ends[2] + QPointF(50, 0));
        p.setPen(kInk);
        Text(p, QRectF(ends[2].x() + 54, ends[2].y() - 8, 180, 16),
             QCoreApplication::translate("kvx::PicturePage", "свободен (или нагрузка при выкл.)"),
             Qt::AlignLeft | Qt::AlignVCenter, 9);
        y += 140;
    }
    // Open-collector outputs: the load between +12 V and the output.
    Group(p, QRectF(10, y - 16, 320, 290),
          QCoreApplication::translate("kvx::PicturePage", "Выходы (открытый коллектор)"), 300);
    // After two relays y is 304, so the outputs group spans 288 to 578, just inside the canvas
    // height of 580.
    const qreal blockX = 70;
    qreal ty = y + 16;
    QList<QPointF> ends;
    QList<QString> names = {QCoreApplication::translate("kvx::PicturePage", "+12 В")};
    for (int i = 1; i <= 5; ++i)
        names << QCoreApplication::translate("kvx::PicturePage", "Выход %1").arg(i);
    for (const QString& name : names) {
        Terminal(p, QPointF(blockX, ty), name);
        ends << QPointF(blockX + 26, ty + 9);
        // Six terminals, +12 V and then outputs 1 to 5, sit 40 apart. Their wire ends lie at y 329
        // to 529.
        ty += 40;
    }
    const qreal busX = 300;
    // The +12 V bus runs at x 300 from the supply terminal down to output 5's row, and every load
    // closes on it.
    Wire(p, {ends[0], QPointF(busX, ends[0].y()), QPointF(busX, ends[5].y())}, kWire);
    for (int i = 1; i <= 5; ++i) {
        const qreal wy = ends[i].y();
        Wire(p, {ends[i], QPointF(200, wy)}, kGroundWire);
        // Outputs 1 and 2 show a lamp centred at 215 (206 to 224), and outputs 3 to 5 a coil box
        // from 203 to 229. Both sit between the wire ending at 200 and the one starting at 230.
        if (i <= 2) {
            Lamp(p, QPointF(215, wy));
        } else {
            // A relay coil as the other common load, with its protection diode implied.
            p.setPen(QPen(kInk, 1.4));
            p.setBrush(QColor(225, 235, 250));
            p.drawRect(QRectF(203, wy - 8, 26, 16));
        }
        Wire(p, {QPointF(230, wy), QPointF(busX, wy)}, kWire);
    }
    p.setPen(kInk);
    // The note is word-wrapped in a 210 by 32 box 14 under output 5, ending at y 575.
    Text(p, QRectF(110, ends[5].y() + 14, 210, 32),
         QCoreApplication::translate("kvx::PicturePage", "лампа, реле, сирена: не более 0,5 А"),
         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, 9);
}

}  // namespace

// The heading label is the only child. The stretch under it leaves the rest of the widget empty
// for paintEvent to draw into.
PicturePage::PicturePage(Picture picture, const QString& heading, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    heading_ = new QLabel(heading, this);
    heading_->setObjectName(QStringLiteral("Heading"));
    heading_->setWordWrap(true);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    layout->addWidget(heading_);
    layout->addStretch(1);
}

QString PicturePage::Heading() const {
    return heading_->text();
}

PicturePage* PicturePage::ForPageType(int pageType, QWidget* parent) {
    // Only page types 0, 14 and 23 have a picture, and any other type gives nullptr.
    switch (pageType) {
        case 0:
            return new PicturePage(
                Picture::Controller,
                QCoreApplication::translate("kvx::PicturePage", "GSM/GPS контроллер KVX3180"),
                parent);
        case 14:
            return new PicturePage(
                Picture::SensorWiring,
                QCoreApplication::translate("kvx::PicturePage", "Клеммы подключения датчиков"),
                parent);
        case 23:
            return new PicturePage(
                Picture::RelayWiring,
                QCoreApplication::translate("kvx::PicturePage",
                                            "Клеммы подключения внешней нагрузки к реле"),
                parent);
        default:
            return nullptr;
    }
}

void PicturePage::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing area starts 12 below the heading's bottom edge and keeps 8 at the other sides,
    // so the picture moves down when the heading wraps.
    const QRectF area = QRectF(rect()).adjusted(8, heading_->geometry().bottom() + 12, -8, -8);
    // A widget too small for any area draws nothing, which also keeps the scale positive.
    if (area.width() <= 0 || area.height() <= 0) return;
    // One factor for both axes keeps the canvas shape. An area of 400 by 400 gives min(1.18, 0.69)
    // = 0.69, so the canvas is about 234.5 wide and is shifted (400 - 234.5) / 2 ≈ 83 to the
    // right, aligned to the top.
    const qreal scale = std::min(area.width() / kCanvasWidth, area.height() / kCanvasHeight);
    p.translate(area.left() + (area.width() - kCanvasWidth * scale) / 2, area.top());
    p.scale(scale, scale);
    switch (picture_) {
        case Picture::Controller:
            DrawController(p);
            break;
        case Picture::SensorWiring:
            DrawSensorWiring(p);
            break;
        case Picture::RelayWiring:
            DrawRelayWiring(p);
            break;
    }
}

}  // namespace kvx
