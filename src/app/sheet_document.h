// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration sheet on paper: its content laid out as a Qt text document, page by page on
// a printer or a PDF writer, with the file name and the page number in every page's footer.
// Only Qt GUI is needed (no widgets), so the command-line tool's PDF helper uses it too.
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <memory>

#include "model/images.h"
#include "model/sheet_content.h"

class QPagedPaintDevice;

namespace kvx {

// A4, portrait, with the margins the sheet is laid out for.
QPageLayout SheetPageLayout();

// The header facts of a file: its name, the controller its name tells of, today's date.
SheetInfo SheetInfoFor(const QString& path, const QString& site, const QString& installer,
                       bool showSecrets);

// The sheet laid out for the device's pages with the device's own font metrics: the document
// paginated to the body of a page, which is the page's printable area less the footer, with no
// table row cut by a page boundary.
struct SheetLayout {
    std::unique_ptr<QTextDocument> document;
    QSizeF body;
    double footerHeight = 0;
};
SheetLayout LayOutSheet(const SheetContent& sheet, QPagedPaintDevice& device);

// Paints the sheet on the device as its page layout stands, starting on the device's current
// page. Returns the number of pages.
int PaintSheet(const SheetContent& sheet, QPagedPaintDevice& device);

// Writes the sheet as a PDF file in place of path, all or nothing. A sheet that holds the
// passwords is readable by its owner only. Empty on success, otherwise why not.
QString WriteSheetPdf(const SheetContent& sheet, const QString& path);

}  // namespace kvx
