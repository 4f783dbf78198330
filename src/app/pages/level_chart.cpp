// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/level_chart.h"

#include <QPainter>
#include <QPainterPath>

namespace kvx {

LevelChart::LevelChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LevelChart"));
    setMinimumSize(160, 80);
}

// now is the moment the sample ages are measured from. A sample taken at now is drawn at the right
// edge.
void LevelChart::SetSamples(std::vector<LevelSample> samples, LevelHistory::Clock::time_point now) {
    samples_ = std::move(samples);
    now_ = now;
    update();
}

void LevelChart::SetLimits(int lo, int hi, int activeItem) {
    lo_ = lo;
    hi_ = hi;
    // The shaded bands are worked out once here for the chosen item and the limits, not on each
    // paint.
    bands_ = AlarmBands(activeItem, lo, hi);
    update();
}

void LevelChart::SetValueText(const QString& text) {
    value_ = text;
    update();
}

void LevelChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.fillRect(area, palette().base());
    // Level 0 maps to the bottom edge and 255 to the top. For example, 127.5 falls at the middle.
    const auto y = [&](double level) { return area.bottom() - level / 255.0 * area.height(); };
    const double span = std::chrono::duration<double>(LevelHistory::kSpan).count();
    // A sample's age moves it left from the right edge. An age equal to LevelHistory::kSpan lands
    // on the left edge.
    const auto x = [&](LevelHistory::Clock::time_point at) {
        const double age = std::chrono::duration<double>(now_ - at).count();
        return area.right() - age / span * area.width();
    };

    // Where the value would raise the alarm.
    QColor alarm(Qt::red);
    alarm.setAlpha(40);
    for (const LevelBand& band : bands_) {
        // Each band is widened by half a level on both sides, so a band of a single level still
        // gets a visible height. The result is clipped to the plot area.
        p.fillRect(QRectF(QPointF(area.left(), y(band.to + 0.5)),
                          QPointF(area.right(), y(band.from - 0.5)))
                       .intersected(area),
                   alarm);
    }
    p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), y(hi_)), QPointF(area.right(), y(hi_)));
    p.drawLine(QPointF(area.left(), y(lo_)), QPointF(area.right(), y(lo_)));

    if (!samples_.empty()) {
        QPainterPath path;
        // The path starts at the oldest sample and joins each sample in order.
        path.moveTo(x(samples_.front().at), y(samples_.front().level));
        for (const LevelSample& s : samples_) path.lineTo(x(s.at), y(s.level));
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.drawPath(path);
    }
    if (!value_.isEmpty()) {
        // On a pale ground of its own, so the newest samples under it do not hide it.
        const QRectF label = p.fontMetrics().boundingRect(value_).toRectF().adjusted(-3, 0, 3, 0);
        // The label box sits 2 pixels in from the top right corner of the plot.
        const QRectF box(area.right() - label.width() - 2, area.top() + 2, label.width(),
                         label.height());
        QColor ground = palette().color(QPalette::Base);
        ground.setAlpha(210);
        p.fillRect(box, ground);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(box, Qt::AlignCenter, value_);
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(area);
}

}  // namespace kvx
