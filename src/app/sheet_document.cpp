// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet_document.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "files/backups.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

constexpr int kBodyPoints = 9;
constexpr int kFooterPoints = 8;
constexpr int kPdfResolution = 300;

QString Html(const std::string& utf8) {
    return QString::fromStdString(utf8).toHtmlEscaped();
}

QFont SheetFont(int points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}

// The sheet's tables, in order (the header's first), each with the body rows that must start a
// new page: the table is closed before such a row and opened again, title and all, on the next.
using TableBreaks = std::map<int, std::set<int>>;

// One table of the document: a piece of one of the sheet's tables.
struct TablePart {
    int table = 0;     // which of the sheet's tables
    int firstRow = 0;  // its first body row there
    int headRows = 0;  // the title or headings above the body
};

struct SheetHtmlText {
    QString html;
    std::vector<TablePart> parts;             // in document order
    std::vector<std::vector<bool>> headings;  // by table: the body rows that head a group
};

class HtmlWriter {
  public:
    explicit HtmlWriter(const TableBreaks& breaks) : breaks_(breaks) {}

    SheetHtmlText Write(const SheetContent& sheet) {
        out_.html =
            QStringLiteral("<html><body><h2>") + Html(sheet.title) + QStringLiteral("</h2>");
        std::vector<QString> header;
        for (const SheetRow& row : sheet.header) {
            header.push_back(QStringLiteral("<tr><td width=\"22%\"><b>") + Html(row.caption) +
                             QStringLiteral(":</b></td><td>") + Html(row.value) +
                             QStringLiteral("</td></tr>"));
        }
        Table(QStringLiteral("width=\"100%\" cellspacing=\"0\" cellpadding=\"2\""), {}, {}, 0,
              header, std::vector<bool>(header.size(), false));
        if (!sheet.secretsNote.empty()) {
            out_.html += QStringLiteral("<p style=\"color: #a00000;\"><b>") +
                         Html(sheet.secretsNote) + QStringLiteral("</b></p>");
        }
        for (const SheetSection& section : sheet.sections) {
            if (!section.groups.empty()) Groups(section);
            if (!section.table.rows.empty()) Keys(section.table);
            if (!section.summary.empty()) {
                out_.html += QStringLiteral("<p style=\"margin-top: 8px;\"><i>") +
                             Html(section.summary) + QStringLiteral("</i></p>");
            }
        }
        out_.html += QStringLiteral("</body></html>");
        return std::move(out_);
    }

  private:
    static constexpr const char* kRuled =
        "width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"";
    static QString RuledStyle(int spaceAbove) {
        return QStringLiteral("border-collapse: collapse; border-color: #808080; margin-top: %1px;")
            .arg(spaceAbove);
    }

    // The page's title is the table's head: it repeats above every piece of the table.
    void Groups(const SheetSection& section) {
        std::vector<QString> rows;
        std::vector<bool> heading;
        for (const SheetGroup& group : section.groups) {
            if (!group.caption.empty()) {
                rows.push_back(QStringLiteral("<tr><td colspan=\"2\" bgcolor=\"#eeeeee\"><b>") +
                               Html(group.caption) + QStringLiteral("</b></td></tr>"));
                heading.push_back(true);
            }
            for (const SheetRow& row : group.rows) {
                rows.push_back(QStringLiteral("<tr><td width=\"62%\">") + Html(row.caption) +
                               QStringLiteral("</td><td>") + Html(row.value) +
                               QStringLiteral("</td></tr>"));
                heading.push_back(false);
            }
        }
        Table(QString::fromLatin1(kRuled), RuledStyle(10),
              QStringLiteral("<tr><th colspan=\"2\" align=\"left\" bgcolor=\"#d0d8e8\">") +
                  Html(section.title) + QStringLiteral("</th></tr>"),
              1, rows, heading);
    }

    void Keys(const SheetTable& table) {
        QString head = QStringLiteral("<tr>");
        for (const std::string& heading : table.headings) {
            head += QStringLiteral("<th align=\"left\" bgcolor=\"#eeeeee\">") + Html(heading) +
                    QStringLiteral("</th>");
        }
        head += QStringLiteral("</tr>");
        std::vector<QString> rows;
        for (const auto& row : table.rows) {
            QString tr = QStringLiteral("<tr>");
            for (const std::string& cell : row) {
                tr += QStringLiteral("<td>") + Html(cell) + QStringLiteral("</td>");
            }
            rows.push_back(tr + QStringLiteral("</tr>"));
        }
        Table(QString::fromLatin1(kRuled), RuledStyle(6), head, 1, rows,
              std::vector<bool>(rows.size(), false));
    }

    // head: the rows repeated above every piece of the table, headRows of them.
    void Table(const QString& attributes, const QString& style, const QString& head, int headRows,
               const std::vector<QString>& rows, std::vector<bool> heading) {
        const int table = static_cast<int>(out_.headings.size());
        const auto found = breaks_.find(table);
        const std::set<int> none;
        const std::set<int>& breaks = found == breaks_.end() ? none : found->second;
        const auto open = [&](int firstRow) {
            QString css = style;
            if (breaks.count(firstRow) != 0) css += QStringLiteral(" page-break-before: always;");
            out_.html += QStringLiteral("<table ") + attributes + QStringLiteral(" style=\"") +
                         css + QStringLiteral("\">");
            if (!head.isEmpty()) {
                out_.html += QStringLiteral("<thead>") + head + QStringLiteral("</thead>");
            }
            out_.parts.push_back({table, firstRow, headRows});
        };
        open(0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = static_cast<int>(i);
            if (row > 0 && breaks.count(row) != 0) {
                out_.html += QStringLiteral("</table>");
                open(row);
            }
            out_.html += rows[i];
        }
        out_.html += QStringLiteral("</table>");
        out_.headings.push_back(std::move(heading));
    }

    const TableBreaks& breaks_;
    SheetHtmlText out_;
};

struct Cut {
    int table = 0;
    int row = 0;
};

// The first body row, in document order, that a page boundary runs through: its cells' first
// line on one page and their last on the next. Qt moves a row over only when none of its cells'
// first lines fits, and otherwise breaks the cells' lines one by one.
std::optional<Cut> FirstCut(const QTextDocument& document, const SheetHtmlText& text,
                            double pageHeight) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto pageOf = [pageHeight](double y) {
        return static_cast<int>(std::floor(y / pageHeight));
    };
    std::size_t part = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr || part >= text.parts.size()) continue;
        const TablePart& piece = text.parts[part++];
        const std::vector<bool>& headings = text.headings[static_cast<std::size_t>(piece.table)];
        int previousPage = -1;
        for (int r = piece.headRows; r < table->rows(); ++r) {
            double top = std::numeric_limits<double>::max();
            double bottom = 0;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
                top = std::min(top,
                               layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
                bottom = std::max(
                    bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
            }
            if (bottom <= top) continue;
            const int row = piece.firstRow + r - piece.headRows;
            // A group's heading goes over with the group's first row, rather than stay behind
            // alone at the foot of a page.
            const bool afterHeading =
                row > piece.firstRow && headings[static_cast<std::size_t>(row - 1)];
            const bool cut = pageOf(top) != pageOf(bottom - 1);
            if (cut || (afterHeading && pageOf(top) != previousPage)) {
                if (afterHeading) return Cut{piece.table, row - 1};
                if (cut) return Cut{piece.table, row};
            }
            previousPage = pageOf(top);
        }
    }
    return std::nullopt;
}

}  // namespace

QPageLayout SheetPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 12, 12, 10),
                       QPageLayout::Millimeter);
}

SheetInfo SheetInfoFor(const QString& path, const QString& site, const QString& installer,
                       bool showSecrets) {
    SheetInfo info;
    const QString name = QFileInfo(path).fileName();
    info.fileName = name.toStdString();
    const FileOrigin origin = OriginOfFileName(info.fileName);
    info.imei = origin.imei;
    info.firmware = origin.firmware;
    info.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    info.site = site.trimmed().toStdString();
    info.installer = installer.trimmed().toStdString();
    info.showSecrets = showSecrets;
    return info;
}

SheetLayout LayOutSheet(const SheetContent& sheet, QPagedPaintDevice& device) {
    SheetLayout layout;
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    layout.footerHeight = 2 * QFontMetricsF(QFont(SheetFont(kFooterPoints), &device)).height();
    layout.body = QSizeF(paint.width(), paint.height() - layout.footerHeight);

    // Laid out again with a page break before each row a page boundary cuts, the first first:
    // what comes after a break moves, so later cuts are only known once it is in.
    TableBreaks breaks;
    for (;;) {
        layout.document = std::make_unique<QTextDocument>();
        QTextDocument& document = *layout.document;
        // The device's own font metrics: what is measured is what is printed.
        document.documentLayout()->setPaintDevice(&device);
        document.setDefaultFont(SheetFont(kBodyPoints));
        document.setDocumentMargin(0);
        const SheetHtmlText text = HtmlWriter(breaks).Write(sheet);
        document.setHtml(text.html);
        document.setPageSize(layout.body);
        const std::optional<Cut> cut = FirstCut(document, text, layout.body.height());
        // A row taller than a page is cut wherever it starts.
        if (!cut || !breaks[cut->table].insert(cut->row).second) break;
    }
    return layout;
}

int PaintSheet(const SheetContent& sheet, QPagedPaintDevice& device) {
    const SheetLayout layout = LayOutSheet(sheet, device);
    QTextDocument& document = *layout.document;
    const QSizeF body = layout.body;
    const int pages = document.pageCount();
    const QFont footerFont(SheetFont(kFooterPoints), &device);

    QPainter painter(&device);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), body));
        painter.translate(0, -shown.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        const QRectF footer(0, body.height(), body.width(), layout.footerHeight);
        painter.setFont(footerFont);
        painter.setPen(QPen(Qt::gray, 0));
        const double rule = footer.top() + layout.footerHeight / 4;
        painter.drawLine(QPointF(0, rule), QPointF(body.width(), rule));
        painter.setPen(Qt::black);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom,
                         QString::fromStdString(sheet.fileName));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                         // Through the catalogue, as the rest of the sheet: kvx3180-sheet
                         // has no window translation.
                         QString::fromStdString(Tr("Страница %1 из %2")).arg(page + 1).arg(pages));
    }
    return pages;
}

QString WriteSheetPdf(const SheetContent& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!sheet.secretsNote.empty() &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return file.errorString();
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(SheetPageLayout());
        writer.setTitle(QString::fromStdString(sheet.title));
        writer.setCreator(QStringLiteral("kvx3180-programmer"));
        PaintSheet(sheet, writer);
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace kvx
