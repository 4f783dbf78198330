// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transfer_dialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <algorithm>

#include "app/model_text.h"
#include "app/problem_message.h"
#include "app/termination_signals.h"
#include "app/thread_handoff.h"

namespace kvx {

QColor ResultColour(JobOutcome outcome) {
    return outcome == JobOutcome::Success ? QColor(0, 0, 255) : QColor(255, 0, 0);
}

TransferDialog::TransferDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormReadWriteAtion"));
    setWindowTitle(tr("Передача данных"));
    // A title and nothing else: no close box, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The worker ends the dialog; a termination signal waits for that.
    TerminationSignals::WaitFor(this);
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

    button2_ = new QPushButton(tr("Скопировать в буфер"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(144, 80, 131, 25);
    button2_->hide();

    button1_ = new QPushButton(tr("Закрыть"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(288, 80, 75, 25);
    // Both buttons keep Qt's auto-default, so Enter presses the one that has the focus, as Space
    // does; a disabled "Закрыть" takes no key at all.
    button1_->setEnabled(false);

    connect(button1_, &QPushButton::clicked, this, [this] { closeRequested_ = true; });
    connect(button2_, &QPushButton::clicked, this, &TransferDialog::CopyToClipboard);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

template <typename Call>
void TransferDialog::OnDialogThread(Call call, bool wait) {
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

void TransferDialog::SetLabelText(const std::string& text) {
    OnDialogThread([this, shown = ModelText(text)] { actionName_->setText(shown); }, false);
}

void TransferDialog::ShowResult(const JobResult& result) {
    // The one place the window words a job's result: what was done in blue, a problem in red.
    const bool success = result.outcome == JobOutcome::Success;
    const QString text = success ? ModelText(result.done) : ProblemMessage(result.problem);
    OnDialogThread(
        [this, colour = ResultColour(result.outcome), text] {
            QPalette palette = actionName_->palette();
            palette.setColor(QPalette::WindowText, colour);
            actionName_->setPalette(palette);
            actionName_->setText(text);
        },
        false);
}

void TransferDialog::SetProgressMax(int maximum) {
    OnDialogThread([this, maximum] { progressBar_->setMaximum(maximum); }, false);
}

void TransferDialog::SetProgressPosition(int position) {
    OnDialogThread([this, position] { progressBar_->setValue(position); }, false);
}

void TransferDialog::SetVersionText(const std::string& text) {
    OnDialogThread([this, shown = QString::fromStdString(text)] { emit versionText(shown); },
                   false);
}

void TransferDialog::ShowCopyButton() {
    OnDialogThread([this] { button2_->show(); }, true);
}

void TransferDialog::EnableClose() {
    OnDialogThread(
        [this] {
            button1_->setEnabled(true);
            button1_->setFocus();
        },
        true);
}

void TransferDialog::CloseDialog() {
    OnDialogThread(
        [this] {
            closing_ = true;
            done(QDialog::Accepted);
        },
        false);
}

void TransferDialog::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(copyText_.isEmpty() ? actionName_->text() : copyText_);
    closeRequested_ = true;
}

void TransferDialog::AddArea(QWidget* area, int width, int height) {
    constexpr int kButtonsTop = 80;  // where the buttons are while nothing was added
    const int top = kButtonsTop + extraHeight_;
    extraHeight_ += height + 6;
    area->setGeometry(16, top, width - 32, height);
    area->show();
    const QPoint centre = geometry().center();
    setFixedSize(width, kClientHeight + extraHeight_);
    // Grown about its centre, as it was placed, so that it stays on the screen.
    move(centre - rect().center());
    // The buttons keep their places against the bottom right corner.
    button1_->move(width - (kClientWidth - 288), kButtonsTop + extraHeight_);
    button2_->move(width - (kClientWidth - 144), kButtonsTop + extraHeight_);
}

void TransferDialog::ShowDifferences(const std::vector<DifferenceRow>& rows) {
    OnDialogThread(
        [this, rows] {
            constexpr int kWidth = 640;
            constexpr int kListHeight = 240;
            differences_ = new QTableWidget(static_cast<int>(rows.size()), 4, this);
            differences_->setObjectName(QStringLiteral("Differences"));
            differences_->setHorizontalHeaderLabels(
                {tr("Страница"), tr("Поле"), tr("В контроллере"), tr("В редакторе")});
            differences_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            differences_->setSelectionBehavior(QAbstractItemView::SelectRows);
            differences_->setSelectionMode(QAbstractItemView::SingleSelection);
            differences_->verticalHeader()->hide();
            differences_->setWordWrap(false);
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const DifferenceRow& row = rows[static_cast<std::size_t>(r)];
                const QString cells[] = {ModelText(row.page), ModelText(row.field),
                                         ModelText(row.a), ModelText(row.b)};
                for (int c = 0; c < 4; ++c) {
                    auto* item = new QTableWidgetItem(cells[c]);
                    item->setData(Qt::UserRole, row.pageType);
                    item->setToolTip(cells[c]);
                    differences_->setItem(r, c, item);
                }
            }
            differences_->resizeColumnsToContents();
            differences_->horizontalHeader()->setStretchLastSection(true);
            for (int c = 0; c < 4; ++c)
                differences_->setColumnWidth(c, std::min(differences_->columnWidth(c), 220));
            connect(differences_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
                const int page = differences_->item(row, 0)->data(Qt::UserRole).toInt();
                if (page < 0) return;  // a byte no field owns is on no page
                chosenPage_ = page;
                closeRequested_ = true;
            });
            copyText_ = QString::fromStdString(DifferenceText(rows));
            button2_->show();
            AddArea(differences_, kWidth, kListHeight);
        },
        true);
}

void TransferDialog::ReportBackup(const BackupReport& backup) {
    QStringList lines;
    if (!backup.note.empty()) lines << ModelText(backup.note);
    if (!backup.error.empty())
        lines << ModelText(kBackupNotSaved) + QString::fromStdString(backup.error);
    if (lines.isEmpty()) return;
    OnDialogThread(
        [this, shown = lines.join(QLatin1Char('\n'))] {
            // Under the progress bar, in the window's text colour: the job itself went well.
            auto* note = new QLabel(shown, this);
            note->setObjectName(QStringLiteral("BackupNote"));
            note->setWordWrap(true);
            note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            AddArea(note, width(), 30);
        },
        false);
}

void TransferDialog::closeEvent(QCloseEvent* event) {
    // QDialog's own handler would call reject(), which does nothing here.
    if (closing_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kvx
