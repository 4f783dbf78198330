// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Файл → Печать…" (Ctrl+P) and "Файл → Экспорт в PDF…": the configuration sheet of what the
// window holds, the page on screen's edits included, through a print preview or into a PDF.
// Both ask the sheet dialog first (site, installer, "Показать пароли").
#include <QObject>
#include <QString>
#include <functional>

#include "model/sheet_content.h"

class QAction;
class QPrintPreviewDialog;
class QWidget;

namespace kvx {

class ConfigurationDocument;
class SheetDialog;

class SheetActions : public QObject {
    Q_OBJECT
  public:
    SheetActions(QWidget& window, ConfigurationDocument& document);

    QAction* printAction() const { return print_; }
    QAction* exportAction() const { return export_; }

    void Print();
    void ExportPdf();

    // The sheet of the configuration as it stands, with the dialog's answers.
    SheetContent CurrentSheet(const SheetDialog& dialog);

    // Where the user answers; tests answer in place of a person.
    std::function<bool(SheetDialog&)> askSheet;                  // true: go on
    std::function<QString(QWidget*, const QString&)> choosePdf;  // empty: cancelled
    std::function<void(QPrintPreviewDialog&)> showPreview;

  private:
    QWidget& window_;
    ConfigurationDocument& document_;
    QAction* print_ = nullptr;
    QAction* export_ = nullptr;
};

}  // namespace kvx
