// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/status_bar_panel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>

namespace kvx {

namespace {

// Where a path starts in a status text ("Контроллер не найден на /dev/ttyUSB0"): a slash at the
// start of the text or of a word; -1 when the text has none.
qsizetype PathStart(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('/') && (i == 0 || text.at(i - 1).isSpace())) return i;
    }
    return -1;
}

}  // namespace

StatusBarPanel::StatusBarPanel(int preferredWidth, int minimumWidth, QWidget* parent)
    : QLabel(parent), preferredWidth_(preferredWidth), minimumWidth_(minimumWidth) {
    // The text starts at the contents margins, so the room for it is the contents rectangle.
    setIndent(0);
    // A file name may hold "<" and "&": shown as it is, and measured as it is shown.
    setTextFormat(Qt::PlainText);
}

void StatusBarPanel::SetFullText(const QString& text) {
    full_ = text;
    ShowFitted();
}

QSize StatusBarPanel::sizeHint() const {
    return {preferredWidth_, QLabel::sizeHint().height()};
}

QSize StatusBarPanel::minimumSizeHint() const {
    return {minimumWidth_, QLabel::minimumSizeHint().height()};
}

QString StatusBarPanel::ElidedText(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    if (const qsizetype start = PathStart(text); start >= 0) {
        qsizetype end = text.indexOf(QLatin1Char(' '), start);
        if (end < 0) end = text.size();
        const QString head = text.left(start);
        const QString tail = text.mid(end);
        const int room = width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
        const QString path =
            metrics.elidedText(text.mid(start, end - start), Qt::ElideMiddle, room);
        // Keep the words around the path only while some of the path itself still shows.
        if (path.size() > 1) {
            const QString shortened = head + path + tail;
            if (metrics.horizontalAdvance(shortened) <= width) return shortened;
        }
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

void StatusBarPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowFitted();
}

void StatusBarPanel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) ShowFitted();
}

void StatusBarPanel::ShowFitted() {
    const QString shown = ElidedText(full_, fontMetrics(), contentsRect().width());
    setText(shown);
    QStringList tip;
    if (shown != full_) tip << full_;
    if (!note_.isEmpty()) tip << note_;
    setToolTip(tip.join(QLatin1Char('\n')));
}

void StatusBarPanel::SetNote(const QString& note) {
    note_ = note;
    ShowFitted();
}

}  // namespace kvx
