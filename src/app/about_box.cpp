// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/action_icons.h"

namespace kvx {

namespace {

// The banner across the top of the box: the controller's name on a dark gradient.
QPixmap Banner(QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size.width(), 0);
    fill.setColorAt(0, QColor(20, 50, 110));
    fill.setColorAt(1, QColor(70, 140, 200));
    p.fillRect(pixmap.rect(), fill);
    ProgramIcon().paint(&p, QRect(6, (size.height() - 24) / 2, 24, 24));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size.height() / 2);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(38, 0, size.width() - 44, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("KVX3180  GSM/GPS"));
    return pixmap;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(337, 205);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(8, 8, 321, 153);

    auto* banner = new QLabel(panel);
    banner->setGeometry(8, 8, 305, 36);
    banner->setPixmap(Banner(banner->size()));

    auto* product =
        new QLabel(QStringLiteral("Программатор GSM/GPS контроллера KVX3180 - G"), panel);
    product->setObjectName(QStringLiteral("ProductName"));
    product->setGeometry(8, 60, 305, 20);

    auto* version = new QLabel(QStringLiteral("Версия 1.7.1   FW: G.02.06/04.06 (GPS Reg)"), panel);
    version->setObjectName(QStringLiteral("Version"));
    version->setGeometry(8, 88, 305, 20);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(131, 170, 75, 25);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kvx
