// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// StringGrid1: the eight touch-memory keys, one row each, with the key code and the user name.
// Rows are moved by dragging their number; the numbers stay 1..8 from the top, so a moved key
// takes the record of its new row when the page is stored.
#include <QTableWidget>

namespace kvx {

class KeyGrid : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = 8;
    static constexpr int kGridWidth = 345;
    static constexpr int kNumberWidth = 20;

    explicit KeyGrid(QWidget* parent = nullptr);

    // Headings, row numbers and column widths; run every time the page is shown, so the user
    // can't keep a resized column.
    void Prepare();

    // Writes the text of an open cell editor into its cell and closes the editor. Until then the
    // text is only in the editor, so every store of the page runs this first.
    void CommitEdits();

    // row 0..7 is grid row 1..8.
    QString keyCode(int row) const;
    QString userName(int row) const;
    void setKey(int row, const QString& code, const QString& name);
    // Moves a row the way a drag of its number does.
    void moveRow(int from, int to);
    // The number shown beside a row.
    QString rowNumber(int row) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnRowMoved(int logical, int oldVisual, int newVisual);
    void Renumber();
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
};

}  // namespace kvx
