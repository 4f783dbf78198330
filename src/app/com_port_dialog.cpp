// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/com_port_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app/program_application.h"
#include "link/com_port.h"

namespace kvx {

TFormCOMPortConfig::TFormCOMPortConfig(ComPort& port, const std::vector<std::string>& ports,
                                       QWidget* parent)
    : QDialog(parent), port_(port) {
    setObjectName(QStringLiteral("TFormCOMPortConfig"));
    setWindowTitle(QStringLiteral("Выбор COM порта"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont small = font();
    small.setPixelSize(11);  // the 8-point dialog font
    setFont(small);
    setFixedSize(kClientWidth, kClientHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(8, 8, 181, 81);

    comComboBox1_ = new QComboBox(panel);
    comComboBox1_->setObjectName(QStringLiteral("ComComboBox1"));
    comComboBox1_->setEditable(false);
    comComboBox1_->setGeometry(16, 24, 145, comComboBox1_->sizeHint().height());
    int current = -1;
    for (const std::string& name : ports) {
        if (name == port_.Port()) current = comComboBox1_->count();
        comComboBox1_->addItem(QString::fromStdString(name));
    }
    comComboBox1_->setCurrentIndex(current);

    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(16, 96, 75, 25);
    button1_->setDefault(true);
    button2_ = new QPushButton(QStringLiteral("Отмена"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(108, 96, 75, 25);
    button2_->setAutoDefault(false);

    connect(button1_, &QPushButton::clicked, this, &TFormCOMPortConfig::Confirm);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TFormCOMPortConfig::Confirm() {
    // No selection means an empty name, which fails to open and says so.
    const std::string name =
        comComboBox1_->currentIndex() < 0 ? std::string() : comboBox()->currentText().toStdString();
    try {
        // A new name closes the open port first; the same name leaves it open as it is.
        port_.SetPort(name);
        port_.Open();
    } catch (const EComPort& error) {
        // The program's error box, as for any error of the port layer in a handler.
        ProgramApplication::ShowError(QString::fromLocal8Bit(error.what()));
    }
    if (port_.Connected()) accept();
}

}  // namespace kvx
