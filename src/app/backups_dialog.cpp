// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/backups_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvx {

// The list is moved into backups_, and row r of the table always shows backups_[r], in the order
// given.
BackupsDialog::BackupsDialog(std::vector<BackupEntry> backups, QWidget* parent)
    : QDialog(parent), backups_(std::move(backups)) {
    setObjectName(QStringLiteral("BackupsDialog"));
    setWindowTitle(tr("Резервные копии"));
    resize(520, 360);

    auto* layout = new QVBoxLayout(this);
    // The folder path goes through QFile::decodeName so names in the local 8-bit encoding show
    // correctly, and it can be selected for copying.
    auto* folder = new QLabel(QFile::decodeName(BackupFolder().string().c_str()), this);
    folder->setObjectName(QStringLiteral("Folder"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(folder);

    // The table has one row per backup and three columns: date, IMEI and firmware.
    table_ = new QTableWidget(static_cast<int>(backups_.size()), 3, this);
    table_->setObjectName(QStringLiteral("Backups"));
    table_->setHorizontalHeaderLabels({tr("Дата"), QStringLiteral("IMEI"), tr("Прошивка")});
    // Read-only cells with whole-row single selection, so currentRow always identifies exactly one
    // backup.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(backups_.size()); ++r) {
        const BackupEntry& b = backups_[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::fromStdString(b.time), QString::fromStdString(b.imei),
                                 QString::fromStdString(b.firmware)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Every cell of a row carries the backup's file path as its tooltip.
            item->setToolTip(QFile::decodeName(b.path.string().c_str()));
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    layout->addWidget(table_, 1);

    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton(tr("Открыть"), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("Open"));
    QPushButton* close = buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Close"));
    layout->addWidget(buttons);

    // "Открыть" starts disabled and is enabled only while some row is selected.
    open_->setEnabled(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { open_->setEnabled(!table_->selectedItems().isEmpty()); });
    connect(open_, &QPushButton::clicked, this, &BackupsDialog::OpenSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on any cell opens its row, just as the button does; the click has already
    // made that row current.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OpenSelected(); });
    // The first row is preselected so "Открыть" is usable at once; with no backups the table is
    // empty and the button stays disabled.
    if (!backups_.empty()) table_->selectRow(0);
}

void BackupsDialog::OpenSelected() {
    const int row = table_->currentRow();
    // With no current row (-1), for example on an empty table, nothing happens and the dialog
    // stays open.
    if (row < 0 || row >= static_cast<int>(backups_.size())) return;
    // chosen_ is set before accept(), so ChosenPath() already holds the file when exec() returns.
    chosen_ = QFile::decodeName(backups_[static_cast<std::size_t>(row)].path.string().c_str());
    accept();
}

}  // namespace kvx
