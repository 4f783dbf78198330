// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "app/action_icons.h"

namespace kvx {

namespace {

// The banner across the top of the box: the controller's name on a dark gradient.
QPixmap Banner(QSize size) {
    // The pixmap is filled edge to edge below, so the uninitialised contents of a fresh QPixmap
    // never show.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs horizontally across the full width, from dark blue at the left edge to
    // lighter blue at the right.
    QLinearGradient fill(0, 0, size.width(), 0);
    fill.setColorAt(0, QColor(20, 50, 110));
    fill.setColorAt(1, QColor(70, 140, 200));
    p.fillRect(pixmap.rect(), fill);
    // The 24 x 24 icon sits 6 px from the left and is centred vertically; for the 36 px banner
    // used by the box, its top is at (36 - 24) / 2 = 6.
    ProgramIcon().paint(&p, QRect(6, (size.height() - 24) / 2, 24, 24));
    QFont font = p.font();
    font.setBold(true);
    // The text is half the banner's height, so 18 px for the 36 px banner.
    font.setPixelSize(size.height() / 2);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text box starts at 38, past the icon (6 + 24) plus an 8 px gap, and its width of
    // size.width() - 44 ends it 6 px before the right edge.
    p.drawText(QRect(38, 0, size.width() - 44, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("KVX3180  GSM/GPS"));
    return pixmap;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("О программе"));
    // Title bar and close button only, with the fixed-size hint matching the setFixedSize below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);

    auto* banner = new QLabel(panel);
    auto* product = new QLabel(tr("Программатор GSM/GPS контроллера KVX3180 - G"), panel);
    product->setObjectName(QStringLiteral("ProductName"));
    auto* version = new QLabel(tr("Версия 1.7.1   FW: G.02.06/04.06 (GPS Reg)"), panel);
    version->setObjectName(QStringLiteral("Version"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // 337 x 205 with lines of 305 x 20 and a 75 x 25 button; a font that needs more (a wider
    // typeface, a larger size) widens the box and spaces the lines instead of cutting the text.
    const QSize productText = product->sizeHint();
    const QSize versionText = version->sizeHint();
    // dx and dy are how far the wider and taller of the two labels exceed 305 x 20; for example, a
    // product text 340 px wide gives dx = 35 and a box 372 px wide.
    const int dx = std::max({0, productText.width() - 305, versionText.width() - 305});
    const int dy = std::max({0, productText.height() - 20, versionText.height() - 20});
    const int buttonHeight = std::max(25, ok->sizeHint().height());
    // With dy = 0 and a 25 px button, the height is 205 and the panel is 8 + 321 + 8 = 337 wide,
    // which is the base layout; every extra dy appears twice because both lines grow.
    setFixedSize(337 + dx, 180 + 2 * dy + buttonHeight);
    panel->setGeometry(8, 8, 321 + dx, 153 + 2 * dy);
    // The banner keeps its 305 px width and is centred in the widened panel by shifting it dx / 2.
    banner->setGeometry(8 + dx / 2, 8, 305, 36);
    banner->setPixmap(Banner(banner->size()));
    product->setGeometry(8, 60, 305 + dx, 20 + dy);
    // The version line moves down by dy so the product line's extra height doesn't overlap it.
    version->setGeometry(8, 88 + dy, 305 + dx, 20 + dy);
    // The button is centred, since (337 + dx - 75) / 2 = 131 + dx / 2, and sits 9 px below the
    // panel's bottom at 161 + 2 * dy.
    ok->setGeometry(131 + dx / 2, 170 + 2 * dy, 75, buttonHeight);
}

}  // namespace kvx
