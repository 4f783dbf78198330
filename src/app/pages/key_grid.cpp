// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/key_grid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <algorithm>

#include "app/pages/key_cell_delegate.h"

namespace kvx {

// Builds the eight-row, two-column grid. Each code cell starts as sixteen spaces, the free-row
// form the delegate keeps, and each name cell starts empty, so every cell has an item before
// Prepare sizes the grid.
KeyGrid::KeyGrid(QWidget* parent) : QTableWidget(kRows, 2, parent) {
    setObjectName(QStringLiteral("StringGrid1"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setItemDelegate(new KeyCellDelegate(this));
    setHorizontalHeaderLabels({tr("Код ключа TOUCH"), tr("Имя пользователя")});
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCornerButtonEnabled(false);

    QHeaderView* rows = verticalHeader();
    // Rows can be dragged by their number. OnRowMoved then moves the texts instead, so the header
    // order on screen never stays changed.
    rows->setSectionsMovable(true);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setFixedWidth(kNumberWidth);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setSectionsClickable(false);
    rows->setSectionsClickable(true);

    for (int row = 0; row < kRows; ++row) {
        SetCell(row, KeyCellDelegate::kCodeColumn, QString(16, u' '));
        SetCell(row, KeyCellDelegate::kNameColumn, QString());
    }
    // The corner cell carries the heading of the number column.
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
    // This is connected only after the cells are filled, so filling them never runs OnRowMoved.
    connect(rows, &QHeaderView::sectionMoved, this, &KeyGrid::OnRowMoved);
    Prepare();
}

void KeyGrid::Prepare() {
    Renumber();
    // A row is the font height plus 4, but never less than 17. For example, a font 15 high gives
    // rows of 19.
    const int rowHeight = std::max(17, fontMetrics().height() + 4);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // Both columns share what the number column leaves, less a margin: (345 - 20) / 2 - 12 = 162 -
    // 12 = 150.
    const int column = (kGridWidth - kNumberWidth) / 2 - 12;
    setColumnWidth(KeyCellDelegate::kCodeColumn, column);
    setColumnWidth(KeyCellDelegate::kNameColumn, column);
    setFixedWidth(kGridWidth);
    // The height fits the header, all eight rows and the frame exactly, which is why both scroll
    // bars can stay off.
    setFixedHeight(horizontalHeader()->sizeHint().height() + kRows * rowHeight + 2 * frameWidth());
}

void KeyGrid::CommitEdits() {
    for (int row = 0; row < kRows; ++row) {
        for (const int column : {KeyCellDelegate::kCodeColumn, KeyCellDelegate::kNameColumn}) {
            // The editor is committed before it is closed, so the delegate's setModelData writes
            // the typed text into the cell. NoHint leaves focus where it is.
            if (QWidget* editor = indexWidget(model()->index(row, column))) {
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
        }
    }
}

QString KeyGrid::keyCode(int row) const {
    return Cell(row, KeyCellDelegate::kCodeColumn);
}

QString KeyGrid::userName(int row) const {
    return Cell(row, KeyCellDelegate::kNameColumn);
}

void KeyGrid::setKey(int row, const QString& code, const QString& name) {
    SetCell(row, KeyCellDelegate::kCodeColumn, code);
    SetCell(row, KeyCellDelegate::kNameColumn, name);
}

void KeyGrid::moveRow(int from, int to) {
    QHeaderView* rows = verticalHeader();
    // moveSection works on visual positions, so the row's current position is looked up. The move
    // emits sectionMoved, and that runs OnRowMoved as a drag would.
    rows->moveSection(rows->visualIndex(from), to);
}

QString KeyGrid::rowNumber(int row) const {
    const QTableWidgetItem* item = verticalHeaderItem(row);
    return item ? item->text() : QString();
}

bool KeyGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    // Only the corner's paint is taken over; every other object and event goes to the table as
    // usual.
    if (!corner || event->type() != QEvent::Paint) return QTableWidget::eventFilter(watched, event);
    QStylePainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    // The corner is not a button here, but its heading must not look greyed out.
    option.state |= QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = QStringLiteral("№");
    option.textAlignment = Qt::AlignCenter;
    painter.drawControl(QStyle::CE_Header, option);
    // Returning true stops the corner button's own painting, which would otherwise paint over the
    // heading.
    return true;
}

void KeyGrid::OnRowMoved(int, int, int) {
    // The header only changed the order on screen; move the texts into the rows they are shown
    // in and put the header back in order, so row r is key r - 1 again.
    QHeaderView* rows = verticalHeader();
    QStringList codes;
    QStringList names;
    // This collects the texts in the order they are shown. For example, after row 0 is dragged to
    // position 2, the shown order is rows 1, 2, 0, and the codes list starts with key 2, key 3,
    // key 1.
    for (int visual = 0; visual < kRows; ++visual) {
        const int row = rows->logicalIndex(visual);
        codes << keyCode(row);
        names << userName(row);
    }
    {
        // Blocking the header's signals keeps the moves that restore its order from running this
        // method again.
        const QSignalBlocker block(rows);
        for (int row = 0; row < kRows; ++row) {
            if (rows->visualIndex(row) != row) rows->moveSection(rows->visualIndex(row), row);
        }
    }
    // Each text goes into the row whose position it had on screen, so row r now holds what was
    // shown at position r.
    for (int row = 0; row < kRows; ++row) setKey(row, codes[row], names[row]);
    Renumber();
}

void KeyGrid::Renumber() {
    QStringList numbers;
    for (int row = 0; row < kRows; ++row) numbers << QString::number(row + 1);
    setVerticalHeaderLabels(numbers);
}

QString KeyGrid::Cell(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void KeyGrid::SetCell(int row, int column, const QString& text) {
    // An existing item is reused. A new one is made only where the cell has none, so setting text
    // works on any cell.
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setText(text);
    } else {
        setItem(row, column, new QTableWidgetItem(text));
    }
}

}  // namespace kvx
