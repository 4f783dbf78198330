// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvx {

// The guide starts after the newline before the first "## " heading, so a heading on the README's
// very first line is not found. It ends just before the marker, and the text is trimmed. The guide
// is empty when the marker comes before that heading. Example: "# T\n## Use\nx\n<!-- developers
// -->" gives "## Use\nx".
QString UserGuide(const QString& readme) {
    const qsizetype start = readme.indexOf(QLatin1String("\n## "));
    const qsizetype end = readme.indexOf(QLatin1String(kDevelopersMarker));
    if (start < 0 || end < start) return {};
    return readme.mid(start + 1, end - start - 1).trimmed();
}

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpDialog"));
    setWindowTitle(tr("Справка"));
    QFile readme(QStringLiteral(":/help/README.md"));
    // When the built-in README cannot be opened, text_ stays empty and the dialog shows a blank
    // page.
    if (readme.open(QIODevice::ReadOnly)) text_ = UserGuide(QString::fromUtf8(readme.readAll()));
    auto* browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("HelpText"));
    browser->setOpenExternalLinks(true);
    browser->setMarkdown(text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so pressing it or Escape closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    // Wide enough for the README's tables and command lines without a sideways scroll.
    resize(760, 600);
}

}  // namespace kvx
