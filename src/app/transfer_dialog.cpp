#include "app/transfer_dialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include "app/thread_handoff.h"

namespace kvx {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

}  // namespace

TFormReadWriteAtion::TFormReadWriteAtion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormReadWriteAtion"));
    setWindowTitle(QStringLiteral("Передача данных"));
    // A title and nothing else: no close box, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    QFont small = font();
    small.setPixelSize(11);  // the 8-point dialog font
    setFont(small);
    setFixedSize(kClientWidth, kClientHeight);

    actionName_ = new QLabel(this);
    actionName_->setObjectName(QStringLiteral("ActionName"));
    QFont bold = small;
    bold.setBold(true);
    actionName_->setFont(bold);
    // Up to the progress bar: a long error text of the port layer wraps instead of being cut.
    actionName_->setGeometry(16, 20, 345, 30);
    actionName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    actionName_->setWordWrap(true);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setGeometry(16, 52, 345, 16);
    progressBar_->setRange(0, 256);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    button2_ = new QPushButton(QStringLiteral("Скопировать в буфер"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(144, 80, 131, 25);
    button2_->setAutoDefault(false);
    button2_->hide();

    button1_ = new QPushButton(QStringLiteral("Закрыть"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(288, 80, 75, 25);
    button1_->setAutoDefault(false);
    button1_->setEnabled(false);

    connect(button1_, &QPushButton::clicked, this, [this] { closeRequested_ = true; });
    connect(button2_, &QPushButton::clicked, this, &TFormReadWriteAtion::CopyToClipboard);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

template <typename Call>
void TFormReadWriteAtion::OnDialogThread(Call call, bool wait) {
    if (QThread::currentThread() == thread()) {
        call();  // already there: a blocking queued call to oneself would never return
        return;
    }
    // One queue for all reports keeps them in the order the worker issued them.
    HandOver(this);
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)]() mutable {
            TakeOver(this);
            call();
            HandOver(this);
        },
        wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    if (wait) TakeOver(this);
}

void TFormReadWriteAtion::SetLabelText(const std::string& text) {
    OnDialogThread([this, shown = QString::fromStdString(text)] { actionName_->setText(shown); },
                   false);
}

void TFormReadWriteAtion::SetLabelColour(LabelColour colour) {
    OnDialogThread(
        [this, colour] {
            QPalette palette = actionName_->palette();
            switch (colour) {
                case LabelColour::Red:
                    palette.setColor(QPalette::WindowText, kRed);
                    break;
                case LabelColour::Blue:
                    palette.setColor(QPalette::WindowText, kBlue);
                    break;
                case LabelColour::Default:
                    palette.setColor(QPalette::WindowText,
                                     this->palette().color(QPalette::WindowText));
                    break;
            }
            actionName_->setPalette(palette);
        },
        false);
}

void TFormReadWriteAtion::SetProgressMax(int maximum) {
    OnDialogThread([this, maximum] { progressBar_->setMaximum(maximum); }, false);
}

void TFormReadWriteAtion::SetProgressPosition(int position) {
    OnDialogThread([this, position] { progressBar_->setValue(position); }, false);
}

void TFormReadWriteAtion::SetVersionText(const std::string& text) {
    OnDialogThread([this, shown = QString::fromStdString(text)] { emit versionText(shown); },
                   false);
}

void TFormReadWriteAtion::ShowCopyButton() {
    OnDialogThread([this] { button2_->show(); }, true);
}

void TFormReadWriteAtion::EnableClose() {
    OnDialogThread(
        [this] {
            button1_->setEnabled(true);
            button1_->setFocus();
        },
        true);
}

void TFormReadWriteAtion::CloseDialog() {
    OnDialogThread(
        [this] {
            closing_ = true;
            done(QDialog::Accepted);
        },
        false);
}

void TFormReadWriteAtion::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(actionName_->text());
    closeRequested_ = true;
}

void TFormReadWriteAtion::closeEvent(QCloseEvent* event) {
    // QDialog's own handler would call reject(), which does nothing here.
    if (closing_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kvx
