// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet_actions.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/configuration_document.h"
#include "app/page_host.h"
#include "app/sheet_dialog.h"
#include "app/sheet_document.h"
#include "app/window_prompts.h"

namespace kvx {

// Parented to the window, so the actions and this object are deleted with it.
SheetActions::SheetActions(QWidget& window, ConfigurationDocument& document)
    : QObject(&window), window_(window), document_(document) {
    print_ = new QAction(tr("Печать…"), this);
    print_->setObjectName(QStringLiteral("SheetPrint"));
    print_->setShortcut(QKeySequence::Print);
    // Added to the window below, the Print shortcut works while that window is active even when no
    // menu holds the action.
    print_->setShortcutContext(Qt::WindowShortcut);
    export_ = new QAction(tr("Экспорт в PDF…"), this);
    export_->setObjectName(QStringLiteral("SheetExport"));
    window.addAction(print_);
    window.addAction(export_);
    connect(print_, &QAction::triggered, this, &SheetActions::Print);
    connect(export_, &QAction::triggered, this, &SheetActions::ExportPdf);

    // The default hooks show real modal dialogs; tests replace them to answer without a person.
    askSheet = [](SheetDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    choosePdf = [](QWidget* parent, const QString& initial) {
        return QFileDialog::getSaveFileName(parent, tr("Экспорт в PDF"), initial,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    showPreview = [](QPrintPreviewDialog& preview) { preview.exec(); };
}

// Edits on the page on screen are committed and then stored into a local copy of the images, so
// they reach the sheet. With no page host, the sheet is built from the document's images alone.
SheetContent SheetActions::CurrentSheet(const SheetDialog& dialog) {
    // The page on screen may hold edits not yet in the images; the sheet shows them too.
    Images images = document_.images();
    if (PageHost* pages = document_.pages()) {
        pages->CommitEdits();
        pages->StoreScreenEdits(images);
    }
    return BuildSheet(images, SheetInfoFor(document_.Path(), dialog.site(), dialog.installer(),
                                           dialog.showSecrets()));
}

void SheetActions::Print() {
    SheetDialog dialog(tr("Печать"), &window_);
    if (!askSheet(dialog)) return;
    // The site and installer are saved only after the user accepts; a cancel leaves the settings
    // as they were.
    dialog.Remember();
    const SheetContent sheet = CurrentSheet(dialog);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetPageLayout());
    printer.setDocName(QString::fromStdString(sheet.fileName));
    QPrintPreviewDialog preview(&printer, &window_);
    preview.setWindowTitle(tr("Печать"));
    // The sheet is captured by reference; this works because the preview is a local that is shown
    // and closed before Print returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&sheet](QPrinter* device) { PaintSheet(sheet, *device); });
    showPreview(preview);
}

void SheetActions::ExportPdf() {
    SheetDialog dialog(tr("Экспорт в PDF"), &window_);
    if (!askSheet(dialog)) return;
    dialog.Remember();
    const SheetContent sheet = CurrentSheet(dialog);

    const QFileInfo file(document_.Path());
    // Same folder and base name as the document, with ".pdf": "/x/a.b.cfg" is offered as
    // "/x/a.b.pdf".
    const QString offered =
        file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
    const QString path = choosePdf(&window_, offered);
    // An empty path means the user cancelled, and nothing is written.
    if (path.isEmpty()) return;
    if (const QString error = WriteSheetPdf(sheet, path); !error.isEmpty()) {
        document_.prompts().Warn(&window_, tr("Экспорт в PDF"),
                                 tr("Невозможно сохранить файл: %1: %2").arg(path, error));
    }
}

}  // namespace kvx
