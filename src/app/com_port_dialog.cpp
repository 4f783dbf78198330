// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/com_port_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/program_application.h"
#include "link/com_port.h"

namespace kvx {

namespace {

// Room around the list within the dialog: the panel's frame and margins, as laid out at 197.
constexpr int kListLeft = 24;
constexpr int kListRightMargin = PortDialog::kClientWidth - kListLeft - PortDialog::kListWidth;
// Beside the text: the box's frame and its drop-down arrow.
constexpr int kListChrome = 48;

// The open list shows each name with its detail (the device behind a by-id name, the USB
// product), which is also the item's tooltip; the box itself holds the name alone, which is
// what is opened.
class PortItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString detail = index.data(Qt::ToolTipRole).toString();
        if (!detail.isEmpty()) option->text += QStringLiteral("   (") + detail + QLatin1Char(')');
    }
};

}  // namespace

PortDialog::PortDialog(ComPort& port, std::vector<PortChoice> ports, QWidget* parent)
    : QDialog(parent), port_(port) {
    setObjectName(QStringLiteral("TFormCOMPortConfig"));
    setWindowTitle(QStringLiteral("Выбор COM порта"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont small = font();
    small.setPixelSize(11);  // the 8-point dialog font
    setFont(small);

    // Whatever its name (COM2, a by-id link, a pseudo-terminal), the current port is offered.
    const std::string current = port_.Port();
    const auto at = std::find_if(ports.begin(), ports.end(),
                                 [&current](const PortChoice& p) { return p.name == current; });
    if (at == ports.end() && !current.empty()) {
        const auto place = std::find_if(
            ports.begin(), ports.end(),
            [&current](const PortChoice& p) { return PortNameBefore(current, p.name); });
        ports.insert(place, PortChoice{current, {}});
    }

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    comComboBox1_ = new QComboBox(panel);
    comComboBox1_->setObjectName(QStringLiteral("ComComboBox1"));
    // A path can be typed: a pseudo-terminal or an adapter the list does not know.
    comComboBox1_->setEditable(true);
    comComboBox1_->setInsertPolicy(QComboBox::NoInsert);
    comComboBox1_->setItemDelegate(new PortItemDelegate(comComboBox1_));
    int selected = -1;
    int widest = 0;
    for (const PortChoice& choice : ports) {
        const QString name = QString::fromStdString(choice.name);
        if (choice.name == current) selected = comComboBox1_->count();
        comComboBox1_->addItem(name);
        const int index = comComboBox1_->count() - 1;
        if (!choice.detail.empty()) {
            comComboBox1_->setItemData(index, QString::fromStdString(choice.detail),
                                       Qt::ToolTipRole);
        }
        widest = std::max(widest, comComboBox1_->fontMetrics().horizontalAdvance(name));
    }
    comComboBox1_->setCurrentIndex(selected);

    // As laid out for short names; wider, up to the screen, for a long one.
    int listWidth = std::max(kListWidth, widest + kListChrome);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        listWidth = std::min(
            listWidth, screen->availableGeometry().width() - kListLeft - kListRightMargin - 40);
    }
    listWidth = std::max(listWidth, kListWidth);
    comComboBox1_->setGeometry(16, 24, listWidth, comComboBox1_->sizeHint().height());
    // The open list may be wider still, for the details.
    comComboBox1_->view()->setMinimumWidth(comComboBox1_->view()->sizeHintForColumn(0) + 24);
    const int width = kListLeft + listWidth + kListRightMargin;
    panel->setGeometry(8, 8, width - 16, 81);
    setFixedSize(width, kClientHeight);

    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(16, 96, 75, 25);
    button1_->setDefault(true);
    button2_ = new QPushButton(QStringLiteral("Отмена"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(108, 96, 75, 25);
    button2_->setAutoDefault(false);

    connect(button1_, &QPushButton::clicked, this, &PortDialog::Confirm);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void PortDialog::Confirm() {
    // Nothing chosen or typed: nothing to open, and the port in use is left alone.
    const std::string name = comComboBox1_->currentText().trimmed().toStdString();
    if (name.empty()) return;
    // A new name closes the open port first; the same name leaves it open as it is.
    if (name != port_.Port()) {
        port_.Close();
        port_.SetPort(name);
    }
    if (const Problem problem = port_.Open(); !problem.ok()) {
        // The program's error box, as for any error of the port layer in a handler; the dialog
        // stays open, also when the port opened and only raising DTR or RTS failed.
        ProgramApplication::ShowError(problem);
        return;
    }
    if (port_.Connected()) accept();
}

}  // namespace kvx
