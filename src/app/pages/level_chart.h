// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input page's strip chart: the level the poller read over the last five minutes, newest on
// the right, the two limits as lines, the levels that raise the alarm shaded, and the present
// value at the right edge. It paints only what it is given; the page feeds it.
#include <QString>
#include <QWidget>
#include <vector>

#include "panel/level_history.h"
#include "panel/panel_level.h"

namespace kvx {

class LevelChart : public QWidget {
    Q_OBJECT
  public:
    explicit LevelChart(QWidget* parent = nullptr);

    void SetSamples(std::vector<LevelSample> samples, LevelHistory::Clock::time_point now);
    void SetLimits(int lo, int hi, int activeItem);
    void SetValueText(const QString& text);

    QSize sizeHint() const override { return {220, 120}; }
    std::size_t SampleCount() const { return samples_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<LevelSample> samples_;
    LevelHistory::Clock::time_point now_{};
    int lo_ = 0;
    int hi_ = 255;
    std::vector<LevelBand> bands_;
    QString value_;
};

}  // namespace kvx
