// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/station_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/problem_message.h"
#include "app/thread_handoff.h"
#include "app/transfer_dialog.h"
#include "files/production_log.h"
#include "files/unit_table_file.h"
#include "link/batch_station.h"

namespace kvx {

namespace {

enum Column { kPort, kImei, kRow, kProgress, kStep, kTime, kColumns };
constexpr int kProgressSteps = 1000;
// How often the working lines' times move on and the end of a run is looked for.
constexpr int kTickMs = 200;

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromFsPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QLineEdit* FileField(const QString& objectName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    return field;
}

}  // namespace

// Copies the editor's images into template_, which every run's settings and every table read start
// from; builds the widgets top to bottom and ends in the idle state (SetRunning(false)) with the
// counters showing zeros and a dash.
StationDialog::StationDialog(const Images& templateImages, const std::vector<PortChoice>& choices,
                             QWidget* parent)
    : QDialog(parent), template_(templateImages) {
    setObjectName(QStringLiteral("StationDialog"));
    setWindowTitle(tr("Пакетное программирование"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);

    auto* portBox = new QGroupBox(tr("Порты"), this);
    auto* portLayout = new QVBoxLayout(portBox);
    ports_ = new QListWidget(portBox);
    ports_->setObjectName(QStringLiteral("StationPorts"));
    // Room for a handful of ports; the lines of the units below get the rest.
    const int itemHeight = ports_->fontMetrics().height() + 2;
    // The list keeps between three and six lines of height: with a font 16 px high, itemHeight is
    // 18, so the list stays between 60 and 114 px.
    ports_->setMinimumHeight(3 * itemHeight + 6);
    ports_->setMaximumHeight(6 * itemHeight + 6);
    portLayout->addWidget(ports_);
    auto* typedRow = new QHBoxLayout;
    typedPort_ = new QLineEdit(portBox);
    typedPort_->setObjectName(QStringLiteral("StationTypedPort"));
    typedPort_->setPlaceholderText(tr("Другой порт: имя или путь"));
    addPort_ = new QPushButton(tr("Добавить"), portBox);
    addPort_->setObjectName(QStringLiteral("StationAddPort"));
    addPort_->setAutoDefault(false);
    typedRow->addWidget(typedPort_, 1);
    typedRow->addWidget(addPort_);
    portLayout->addLayout(typedRow);
    layout->addWidget(portBox);
    // Offered ports start unticked; AddPort merges any name that appears twice into one item.
    for (const PortChoice& choice : choices)
        AddPort(QString::fromStdString(choice.name), QString::fromStdString(choice.detail), false);

    auto* form = new QFormLayout;
    // fileRow puts a path field beside a "…" button that calls choose; both join settingsWidgets_,
    // so a run disables them with the other settings.
    const auto fileRow = [this](QLineEdit* field, void (StationDialog::*choose)()) {
        auto* row = new QHBoxLayout;
        auto* button = new QPushButton(QStringLiteral("…"), this);
        // Not an auto-default button, so pressing Enter in a field of the dialog does not click
        // it.
        button->setAutoDefault(false);
        button->setFixedWidth(32);
        connect(button, &QPushButton::clicked, this, choose);
        row->addWidget(field, 1);
        row->addWidget(button);
        settingsWidgets_ << field << button;
        return row;
    };
    table_ = FileField(QStringLiteral("StationTable"), this);
    table_->setPlaceholderText(tr("без таблицы: всем контроллерам одно и то же"));
    form->addRow(tr("Таблица значений:"), fileRow(table_, &StationDialog::ChooseTable));
    problems_ = new QLabel(this);
    problems_->setObjectName(QStringLiteral("StationProblems"));
    problems_->setWordWrap(true);
    problems_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = problems_->palette();
    // Problems are drawn in the colour the dialog uses for a failed unit, so they read as errors.
    red.setColor(QPalette::WindowText, ResultColour(JobOutcome::Failed));
    problems_->setPalette(red);
    problems_->hide();
    form->addRow(problems_);
    auto* modeRow = new QHBoxLayout;
    full_ = new QRadioButton(tr("Полностью"), this);
    changes_ = new QRadioButton(tr("Только изменения"), this);
    changes_->setObjectName(QStringLiteral("StationChanges"));
    full_->setChecked(true);
    modeRow->addWidget(full_);
    modeRow->addWidget(changes_);
    modeRow->addStretch(1);
    form->addRow(tr("Программировать:"), modeRow);
    watch_ = new QCheckBox(tr("Ждать следующий контроллер"), this);
    watch_->setObjectName(QStringLiteral("StationWatch"));
    form->addRow(QString(), watch_);
    log_ = FileField(QStringLiteral("StationLog"), this);
    // The log field starts filled with DefaultProductionLog(); Start refuses to run when it is
    // emptied.
    log_->setText(FromFsPath(DefaultProductionLog()));
    form->addRow(tr("Журнал:"), fileRow(log_, &StationDialog::ChooseLog));
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(tr("Старт"), this);
    start_->setObjectName(QStringLiteral("StationStart"));
    stop_ = new QPushButton(tr("Стоп"), this);
    stop_->setObjectName(QStringLiteral("StationStop"));
    retry_ = new QPushButton(tr("Повторить неудачные"), this);
    retry_->setObjectName(QStringLiteral("StationRetry"));
    for (QPushButton* button : {start_, stop_, retry_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Rows are created per run in Start, one for each ticked port.
    units_ = new QTableWidget(0, kColumns, this);
    units_->setObjectName(QStringLiteral("StationUnits"));
    units_->setHorizontalHeaderLabels(
        {tr("Порт"), QStringLiteral("IMEI"), tr("Строка"), tr("Ход"), tr("Шаг"), tr("Время")});
    units_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    units_->setSelectionMode(QAbstractItemView::NoSelection);
    units_->setFocusPolicy(Qt::NoFocus);
    units_->verticalHeader()->hide();
    units_->setWordWrap(false);
    QHeaderView* header = units_->horizontalHeader();
    header->setSectionResizeMode(kStep, QHeaderView::Stretch);
    // Wide enough for 15 digits plus 16 px, so an IMEI shows whole in the table's font.
    const int imeiWidth =
        units_->fontMetrics().horizontalAdvance(QStringLiteral("000000000000000")) + 16;
    units_->verticalHeader()->setDefaultSectionSize(units_->fontMetrics().height() + 8);
    units_->setColumnWidth(kPort, 170);
    units_->setColumnWidth(kImei, imeiWidth);
    units_->setColumnWidth(kRow, 56);
    units_->setColumnWidth(kProgress, 100);
    units_->setColumnWidth(kTime, 64);
    layout->addWidget(units_, 1);

    auto* bottom = new QHBoxLayout;
    counters_ = new QLabel(this);
    counters_->setObjectName(QStringLiteral("StationCounters"));
    close_ = new QPushButton(tr("Закрыть"), this);
    close_->setObjectName(QStringLiteral("StationClose"));
    close_->setAutoDefault(false);
    bottom->addWidget(counters_, 1);
    bottom->addWidget(close_);
    layout->addLayout(bottom);

    // Everything listed in settingsWidgets_ is disabled while a run is on and enabled again when
    // it ends; the fileRow fields and buttons were added earlier.
    settingsWidgets_ << ports_ << typedPort_ << addPort_ << full_ << changes_ << watch_;
    connect(addPort_, &QPushButton::clicked, this, &StationDialog::AddTypedPort);
    connect(typedPort_, &QLineEdit::returnPressed, this, &StationDialog::AddTypedPort);
    connect(start_, &QPushButton::clicked, this, &StationDialog::Start);
    connect(stop_, &QPushButton::clicked, this, &StationDialog::Stop);
    connect(retry_, &QPushButton::clicked, this, &StationDialog::Retry);
    // Close accepts the dialog; it is disabled while a run is on, and reject and closeEvent below
    // block the other ways out.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // The timer only runs while a run is on: SetRunning starts and stops it.
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &StationDialog::Tick);

    SetRunning(false);
    ShowCounters();
    resize(880, 600);
}

// The reset runs before any member is destroyed; otherwise board_, declared after station_, would
// be destroyed before the station that feeds it.
StationDialog::~StationDialog() {
    // The station's threads post to this dialog: they end first.
    station_.reset();
}

// A call posted from any thread runs later on the dialog's thread from its event loop.
// QueuedConnection defers it even when posted on that thread, so calls run in the order posted.
// HandOver(this) runs on the posting side and TakeOver(this) on the dialog's thread, just before
// the call.
template <typename Call>
void StationDialog::Post(Call call) {
    HandOver(this);
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)]() mutable {
            TakeOver(this);
            call();
        },
        Qt::QueuedConnection);
}

// Ports are matched by the name kept in Qt::UserRole, not by the shown text, which may carry the
// detail. A name already listed adds nothing: checked=true ticks the item that is there, and
// checked=false leaves its tick as it was.
void StationDialog::AddPort(const QString& name, const QString& detail, bool checked) {
    for (int i = 0; i < ports_->count(); ++i) {
        QListWidgetItem* item = ports_->item(i);
        if (item->data(Qt::UserRole).toString() == name) {
            if (checked) item->setCheckState(Qt::Checked);
            return;
        }
    }
    // Shown as "name   (detail)" when there is a detail; the tooltip gives the detail, or else the
    // name.
    auto* item = new QListWidgetItem(
        detail.isEmpty() ? name : name + QStringLiteral("   (") + detail + QLatin1Char(')'),
        ports_);
    item->setData(Qt::UserRole, name);
    item->setToolTip(detail.isEmpty() ? name : detail);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A typed port is added ticked; blank or spaces-only text is ignored and left in the field.
void StationDialog::AddTypedPort() {
    const QString name = typedPort_->text().trimmed();
    if (name.isEmpty()) return;
    AddPort(name, {}, true);
    typedPort_->clear();
}

// Collects the UserRole names of ticked items, so the detail text never reaches the station.
std::vector<std::string> StationDialog::CheckedPorts() const {
    std::vector<std::string> names;
    for (int i = 0; i < ports_->count(); ++i) {
        const QListWidgetItem* item = ports_->item(i);
        if (item->checkState() == Qt::Checked)
            names.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return names;
}

// A station kept after its run has finished counts as not running; Retry relies on this to reuse
// it.
bool StationDialog::Running() const {
    return station_ != nullptr && !station_->Finished();
}

void StationDialog::ChooseTable() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Таблица значений"), table_->text(),
                                                      tr("Таблицы CSV (*.csv);;Все файлы (*)"));
    // A cancelled dialog returns an empty path, and the field keeps its old text.
    if (!path.isEmpty()) table_->setText(path);
}

void StationDialog::ChooseLog() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Журнал"), log_->text(),
                                                      tr("Таблицы CSV (*.csv);;Все файлы (*)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty()) log_->setText(path);
}

// An empty list hides the label, so ShowProblems({}) clears earlier problems.
void StationDialog::ShowProblems(const QStringList& lines) {
    problems_->setText(lines.join(QLatin1Char('\n')));
    problems_->setVisible(!lines.isEmpty());
}

// Every check runs and all problems are shown together; if there are any, the function returns
// before the board, the table rows or the station change. A click while running does nothing.
void StationDialog::Start() {
    if (Running()) return;
    StationSettings settings;
    settings.ports = CheckedPorts();
    settings.templateImages = template_;
    QStringList problems;
    if (settings.ports.empty()) problems << tr("Не отмечен ни один порт");
    // Two names of one device would have the station open it twice.
    for (std::size_t a = 0; a < settings.ports.size(); ++a) {
        for (std::size_t b = a + 1; b < settings.ports.size(); ++b) {
            if (SamePort(settings.ports[a], settings.ports[b])) {
                problems << tr("%1 и %2 — один и тот же порт")
                                .arg(QString::fromStdString(settings.ports[a]),
                                     QString::fromStdString(settings.ports[b]));
            }
        }
    }
    // The whole table is checked before any controller is touched, as the command-line tool
    // checks it; each problem names its row and column.
    const QString tablePath = table_->text().trimmed();
    if (!tablePath.isEmpty()) {
        std::vector<std::string> tableProblems;
        // Each table problem is prefixed with the table's path. settings.table is set even when
        // problems are found, but those problems stop the start below.
        settings.table = ReadUnitTableFile(FsPath(tablePath), template_, tableProblems);
        for (const std::string& problem : tableProblems)
            problems << tablePath + QStringLiteral(": ") + QString::fromStdString(problem);
        // Errors from weakly_canonical are ignored; when it yields an empty path, the name falls
        // back to the path as typed.
        std::error_code ignored;
        settings.tableName = std::filesystem::weakly_canonical(FsPath(tablePath), ignored).string();
        if (settings.tableName.empty()) settings.tableName = FsPath(tablePath).string();
    }
    const QString logPath = log_->text().trimmed();
    if (logPath.isEmpty()) problems << tr("Не указан файл журнала");
    if (!problems.isEmpty()) {
        ShowProblems(problems);
        return;
    }
    // Clears the problems a failed earlier attempt left on screen.
    ShowProblems({});
    settings.log = FsPath(logPath);
    settings.changes = changes_->isChecked();
    settings.watch = watch_->isChecked();
    // Kept here because settings is moved into the station below; ShowCounters uses it to choose
    // between a count and a dash.
    hasTable_ = settings.table.has_value();

    // BeforeRun runs before the previous station is dropped and before any port is opened by the
    // new one.
    if (BeforeRun) BeforeRun(settings.ports);
    // The old station goes before board_ is replaced, so its callbacks never reach a board that
    // has been freed.
    station_.reset();
    board_ = std::make_unique<StationBoard>(settings.ports);
    // Setting the count to 0 first drops the previous run's items and progress bars, so every line
    // starts fresh.
    units_->setRowCount(0);
    units_->setRowCount(static_cast<int>(settings.ports.size()));
    for (int line = 0; line < units_->rowCount(); ++line) {
        for (int column = 0; column < kColumns; ++column) {
            // The progress column holds a QProgressBar cell widget instead of an item.
            if (column == kProgress) continue;
            auto* item = new QTableWidgetItem;
            if (column == kRow || column == kTime)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            units_->setItem(line, column, item);
        }
        auto* bar = new QProgressBar(units_);
        bar->setRange(0, kProgressSteps);
        bar->setValue(0);
        bar->setTextVisible(false);
        units_->setCellWidget(line, kProgress, bar);
        ShowLine(line);
    }

    station_ = std::make_unique<BatchStation>(std::move(settings));
    // These callbacks are called from the station's threads. They touch no widget and only post a
    // copy of the report; the board is updated on the dialog's thread, and the line index it
    // returns is redrawn.
    station_->OnProgress = [this](const PortProgress& progress) {
        Post([this, progress] { ShowLine(board_->Progress(progress)); });
    };
    station_->OnUnit = [this](const UnitReport& unit) {
        Post([this, unit] {
            ShowLine(board_->Unit(unit));
            ShowCounters();
        });
    };
    // On failure the new station is dropped and the problem is shown with the log's label;
    // SetRunning is not called, so the dialog stays idle with the fresh lines shown.
    if (const Problem problem = station_->Start(); !problem.ok()) {
        station_.reset();
        ShowProblems({ProblemMessage(tr("Журнал"), problem)});
        return;
    }
    SetRunning(true);
    ShowCounters();
}

// Only after a run that has ended, and only when the board lists failed ports; otherwise the click
// does nothing. The board marks those ports before their lines are redrawn and the station is
// asked to serve them again.
void StationDialog::Retry() {
    if (station_ == nullptr || Running()) return;
    const std::vector<std::string> ports = board_->FailedPorts();
    if (ports.empty()) return;
    if (BeforeRun) BeforeRun(ports);
    board_->Retrying(ports);
    for (const std::string& port : ports) {
        // Every line whose port matches is redrawn, checking all lines for each retried port.
        for (int line = 0; line < static_cast<int>(board_->Lines().size()); ++line) {
            if (board_->Lines()[static_cast<std::size_t>(line)].port == port) ShowLine(line);
        }
    }
    // On failure the problem is shown and the dialog stays idle; the board keeps the ports marked
    // as retrying.
    if (const Problem problem = station_->Retry(ports); !problem.ok()) {
        ShowProblems({ProblemMessage(problem)});
        return;
    }
    SetRunning(true);
}

// Stop only asks the station to stop: Running() stays true and closing stays blocked until Tick
// sees Finished(). The button is greyed out so it is pressed once.
void StationDialog::Stop() {
    if (station_ != nullptr) station_->Stop();
    stop_->setEnabled(false);
}

// Out-of-range indexes, such as -1, and any call made before the first Start are ignored.
void StationDialog::ShowLine(int index) {
    if (index < 0 || board_ == nullptr || index >= units_->rowCount()) return;
    const PortLine& line = board_->Lines()[static_cast<std::size_t>(index)];
    units_->item(index, kPort)->setText(QString::fromStdString(line.port));
    units_->item(index, kPort)->setToolTip(QString::fromStdString(line.port));
    units_->item(index, kImei)->setText(QString::fromStdString(line.imei));
    // A row number of 0 or less leaves the cell blank.
    units_->item(index, kRow)->setText(line.row > 0 ? QString::number(line.row) : QString());
    QTableWidgetItem* step = units_->item(index, kStep);
    step->setText(QString::fromStdString(line.text));
    step->setToolTip(step->text());
    // The transfer dialog's colours: its steps in the text colour, the end in blue or red.
    switch (line.state) {
        case PortState::Succeeded:
            step->setForeground(ResultColour(JobOutcome::Success));
            break;
        case PortState::Failed:
            step->setForeground(ResultColour(JobOutcome::Failed));
            break;
        case PortState::Waiting:
        case PortState::Working:
            step->setForeground(palette().color(QPalette::Text));
            break;
    }
    // A fraction of 0.4567 sets the bar to 456 of its 1000 steps; the static_cast truncates.
    if (auto* bar = qobject_cast<QProgressBar*>(units_->cellWidget(index, kProgress)))
        bar->setValue(static_cast<int>(line.fraction * kProgressSteps));
    // Waiting lines show no time; the others show seconds to one decimal, so 12.34 shows as "12.3
    // с".
    units_->item(index, kTime)
        ->setText(line.state == PortState::Waiting
                      ? QString()
                      : tr("%1 с").arg(board_->Seconds(index), 0, 'f', 1));
}

// Before the first run both counts are 0. The rows left are shown only when there is a station and
// a table was given; otherwise a dash is shown.
void StationDialog::ShowCounters() {
    const int done = board_ != nullptr ? board_->Done() : 0;
    const int failed = board_ != nullptr ? board_->Failed() : 0;
    const QString left = station_ != nullptr && hasTable_ ? QString::number(station_->RowsLeft())
                                                          : QStringLiteral("—");
    counters_->setText(
        tr("Готово: %1     Ошибок: %2     Осталось строк: %3").arg(done).arg(failed).arg(left));
}

// Every 200 ms the Working lines are redrawn so their times move on between reports; Waiting and
// finished lines are left as they are.
void StationDialog::Tick() {
    if (board_ != nullptr) {
        for (int line = 0; line < static_cast<int>(board_->Lines().size()); ++line) {
            if (board_->Lines()[static_cast<std::size_t>(line)].state == PortState::Working)
                ShowLine(line);
        }
    }
    // Once the station reports Finished, the timer stops so the end is handled only once.
    if (station_ == nullptr || !station_->Finished()) return;
    timer_->stop();
    // After the news the ports posted before they ended.
    Post([this] {
        station_->Wait();
        SetRunning(false);
        ShowCounters();
        emit runEnded();
    });
}

// Retry is enabled only while idle and only when the board lists failed ports.
void StationDialog::SetRunning(bool running) {
    for (QWidget* widget : settingsWidgets_) widget->setEnabled(!running);
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    close_->setEnabled(!running);
    retry_->setEnabled(!running && board_ != nullptr && !board_->FailedPorts().empty());
    if (running) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

// Escape and any other reject are ignored while a run is on.
void StationDialog::reject() {
    if (!Running()) QDialog::reject();
}

// Closing the window is refused while a run is on; Stop has to end the run first.
void StationDialog::closeEvent(QCloseEvent* event) {
    if (Running()) {
        event->ignore();
    } else {
        QDialog::closeEvent(event);
    }
}

}  // namespace kvx
