// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/com_port_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/port_error_box.h"
#include "app/port_events.h"
#include "link/com_port.h"
#include "link/port_candidates.h"

namespace kvx {

namespace {

// Room around the list within the dialog: the panel's frame and margins, as laid out at 197.
constexpr int kListLeft = 24;
constexpr int kListRightMargin = PortDialog::kClientWidth - kListLeft - PortDialog::kListWidth;
// Beside the text: the box's frame and its drop-down arrow.
constexpr int kListChrome = 48;
// Devices come in bursts (a node, its by-id link, its group set by udev): one new list for all.
constexpr int kRelistDelayMs = 150;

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

// The firmware as the controller sends it has a leading space (" G.04.06").
QString Trimmed(const std::string& text) {
    return QString::fromLatin1(QByteArray::fromStdString(text)).trimmed();
}

QString FoundLine(const ProbeResult& result) {
    const ControllerIdentity& who = result.identity;
    QString line = QString::fromStdString(result.port) + QStringLiteral(": ") +
                   Trimmed(who.firmware) + QStringLiteral(", IMEI ") +
                   (who.imei.empty() ? QStringLiteral("?") : Trimmed(who.imei));
    if (who.roundTrip) line += PortDialog::tr(", %1 мс").arg(who.roundTrip->count());
    return line;
}

int AvailableWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().width() - 40 : 1024;
}

}  // namespace

PortDialog::PortDialog(ComPort& port, std::vector<PortChoice> ports, QWidget* parent, Lister relist)
    : QDialog(parent), port_(port), relist_(std::move(relist)) {
    setObjectName(QStringLiteral("TFormCOMPortConfig"));
    setWindowTitle(tr("Выбор COM порта"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont small = font();
    small.setPixelSize(11);  // the 8-point dialog font
    setFont(small);
    FindCandidates = [] { return CandidatePorts().names; };

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);

    comComboBox1_ = new QComboBox(panel_);
    comComboBox1_->setObjectName(QStringLiteral("ComComboBox1"));
    // A path can be typed: a pseudo-terminal or an adapter the list does not know.
    comComboBox1_->setEditable(true);
    comComboBox1_->setInsertPolicy(QComboBox::NoInsert);
    comComboBox1_->setItemDelegate(new PortItemDelegate(comComboBox1_));
    Fill(std::move(ports), QString::fromStdString(port_.Port()));
    int widest = 0;
    for (int i = 0; i < comComboBox1_->count(); ++i) {
        widest = std::max(
            widest, comComboBox1_->fontMetrics().horizontalAdvance(comComboBox1_->itemText(i)));
    }

    // As laid out for short names; wider, up to the screen, for a long one.
    int listWidth = std::max(kListWidth, widest + kListChrome);
    listWidth = std::min(listWidth, AvailableWidth() - kListLeft - kListRightMargin);
    listWidth = std::max(listWidth, kListWidth);
    comComboBox1_->setGeometry(16, 24, listWidth, comComboBox1_->sizeHint().height());
    // The open list may be wider still, for the details.
    comComboBox1_->view()->setMinimumWidth(comComboBox1_->view()->sizeHintForColumn(0) + 24);
    const int width = kListLeft + listWidth + kListRightMargin;
    panel_->setGeometry(8, 8, width - 16, 81);
    setFixedSize(width, kClientHeight);

    // Below the list, within the panel: the probe of `kvx3180-cli find`.
    findButton_ = new QPushButton(tr("Найти контроллер"), panel_);
    findButton_->setObjectName(QStringLiteral("FindButton"));
    findButton_->setGeometry(16, 50, listWidth, 23);
    findButton_->setAutoDefault(false);
    // Under the buttons once there is something to say; the dialog grows for it.
    findResult_ = new QLabel(this);
    findResult_->setObjectName(QStringLiteral("FindResult"));
    findResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    findResult_->hide();

    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(16, 96, 75, 25);
    button1_->setDefault(true);
    button2_ = new QPushButton(tr("Отмена"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(108, 96, 75, 25);
    button2_->setAutoDefault(false);

    connect(button1_, &QPushButton::clicked, this, &PortDialog::Confirm);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(findButton_, &QPushButton::clicked, this, &PortDialog::Find);

    if (relist_) {
        relistTimer_ = new QTimer(this);
        relistTimer_->setSingleShot(true);
        relistTimer_->setInterval(kRelistDelayMs);
        connect(relistTimer_, &QTimer::timeout, this, &PortDialog::Relist);
        events_ = new PortEvents(this);
        connect(events_, &PortEvents::changed, relistTimer_, qOverload<>(&QTimer::start));
        namespace fs = std::filesystem;
        const PortRoots roots;
        events_->Watch(roots.dev);
        events_->Watch(roots.byId);
        const char* extra = std::getenv(kExtraPortsVariable);
        for (const std::string& path : SplitPortPaths(extra != nullptr ? extra : "")) {
            events_->Watch(fs::path(path).parent_path());
        }
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

PortDialog::~PortDialog() {
    // The probe may be using the window's port: it ends within its time-outs.
    if (probe_.joinable()) probe_.join();
}

void PortDialog::Fill(std::vector<PortChoice> ports, const QString& text) {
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
    comComboBox1_->clear();
    for (const PortChoice& choice : ports) {
        comComboBox1_->addItem(QString::fromStdString(choice.name));
        if (!choice.detail.empty()) {
            comComboBox1_->setItemData(comComboBox1_->count() - 1,
                                       QString::fromStdString(choice.detail), Qt::ToolTipRole);
        }
    }
    // What was chosen or typed stays, listed or not.
    const int index = comComboBox1_->findText(text);
    comComboBox1_->setCurrentIndex(index);
    if (index < 0) comComboBox1_->setEditText(text);
}

void PortDialog::Relist() {
    PortChoices choices = relist_();
    // A list that cannot be read now leaves the one shown.
    if (choices.problem.ok()) Fill(std::move(choices.choices), comComboBox1_->currentText());
}

void PortDialog::Find() {
    if (Finding()) return;
    std::vector<std::string> ports = FindCandidates ? FindCandidates() : std::vector<std::string>{};
    // The window's own port is asked too, whatever its name, through the port already open.
    ComPort* inUse = port_.Connected() ? &port_ : nullptr;
    if (inUse != nullptr && std::none_of(ports.begin(), ports.end(), [this](const std::string& p) {
            return SamePort(p, port_.Port());
        })) {
        ports.insert(ports.begin(), port_.Port());
    }
    findButton_->setEnabled(false);
    button1_->setEnabled(false);  // the probe may be using the port that OK would reopen
    ShowFindResult(tr("Поиск контроллера..."));
    probe_ = std::thread([this, ports = std::move(ports), inUse] {
        std::vector<ProbeResult> results = ProbeControllers(ports, inUse);
        QMetaObject::invokeMethod(
            this, [this, results = std::move(results)] { Found(results); }, Qt::QueuedConnection);
    });
}

void PortDialog::Found(const std::vector<ProbeResult>& results) {
    probe_.join();
    findButton_->setEnabled(true);
    button1_->setEnabled(true);
    QStringList lines;
    for (const ProbeResult& result : results) {
        if (result.verdict != ProbeVerdict::Controller) continue;
        if (lines.isEmpty()) {
            // The first that answered is chosen; OK opens it.
            const QString name = QString::fromStdString(result.port);
            if (comComboBox1_->findText(name) < 0) comComboBox1_->addItem(name);
            comComboBox1_->setCurrentIndex(comComboBox1_->findText(name));
        }
        lines << FoundLine(result);
    }
    if (lines.isEmpty()) {
        lines << tr("Контроллер не найден (опрошено портов: %1)").arg(results.size());
    }
    ShowFindResult(lines.join(QLatin1Char('\n')));
}

void PortDialog::ShowFindResult(const QString& text) {
    findResult_->setText(text);
    int widest = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        widest = std::max(widest, findResult_->fontMetrics().horizontalAdvance(line));
    // Wider for a long line, never narrower than the list made it; up to the screen.
    const int width = std::max(this->width(), std::min(widest + 2 * 16, AvailableWidth()));
    const int height = static_cast<int>(lines.size()) * findResult_->fontMetrics().lineSpacing();
    findResult_->setGeometry(16, kClientHeight, width - 32, height);
    findResult_->show();
    // The list and the button widen with the dialog: the name chosen is seen whole.
    if (const int grow = width - this->width(); grow > 0) {
        for (QWidget* w :
             {static_cast<QWidget*>(comComboBox1_), static_cast<QWidget*>(findButton_)})
            w->resize(w->width() + grow, w->height());
    }
    panel_->resize(width - 16, panel_->height());
    setFixedSize(width, kClientHeight + height + 8);
}

void PortDialog::Confirm() {
    // Nothing chosen or typed: nothing to open, and the port in use is left alone.
    std::string name = comComboBox1_->currentText().trimmed().toStdString();
    if (name.empty()) return;
    // A USB adapter by its by-id name: the same adapter after a replug into another socket.
    if (std::string byId = ByIdName(name, ByIdFolder); !byId.empty()) name = std::move(byId);
    // A new name closes the open port first; the same name leaves it open as it is.
    if (name != port_.Port()) {
        port_.Close();
        port_.SetPort(name);
    }
    if (const Problem problem = port_.Open(); !problem.ok()) {
        // The program's error box, as for any error of the port layer in a handler, with what
        // the system check finds first; the dialog stays open, also when the port opened and
        // only raising DTR or RTS failed.
        ShowPortError(this, problem, name);
        return;
    }
    if (port_.Connected()) accept();
}

}  // namespace kvx
