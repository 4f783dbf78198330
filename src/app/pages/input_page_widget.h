// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Вход 1" … "Вход 8": one widget, the page type picks the input record and its texts.
#include <string>

#include "app/pages/page_widget.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace kvx {

class LevelChart;

struct InputPage;

class InputPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit InputPageWidget(QWidget* parent = nullptr);
    // The level chart's height: what the window grows by for it.
    static constexpr int kLevelChartHeight = 48;

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    InputPage Values() const;
    void SetValues(const InputPage& page);

    QLabel* heading() const { return heading_; }
    // The alarm zone: the two limits keep lower <= upper by dragging each other along.
    QSlider* hiBarrier() const { return hiBarrier_; }
    QSlider* loBarrier() const { return loBarrier_; }
    // Live controls the panel fills: ProgressBarCurrentVal (0..255), the three value labels
    // LabelHiBarrier, LabelCurrentVal, LabelLoBarrier, and ButtonVoltPerc whose caption names
    // the unit a click switches to ("В" or "%"; UnitCaption, shown in the window's language).
    QProgressBar* levelBar() const { return levelBar_; }
    QLabel* hiBarrierLabel() const { return hiBarrierLabel_; }
    QLabel* currentValueLabel() const { return currentValueLabel_; }
    QLabel* loBarrierLabel() const { return loBarrierLabel_; }
    QPushButton* unitButton() const { return unitButton_; }
    std::string UnitCaption() const;
    void SetUnitCaption(const std::string& caption);
    QComboBox* activeLevelList() const { return sensActLevel_; }
    // The level over the last minutes, and the button that sets the limits from it.
    LevelChart* levelChart() const { return levelChart_; }
    QPushButton* measureButton() const { return measureButton_; }
    // Sets both limits as a user would, in the order that never drags one along with the other.
    void SetLimits(int lo, int hi);

  private:
    void OnHiBarrierChanged(int value);
    void OnLoBarrierChanged(int value);

    QLabel* heading_ = nullptr;
    // The page's values are bound controls (bindings::kInput), found by name; these few the live
    // panel uses too.
    QComboBox* sensActLevel_ = nullptr;
    QSlider* hiBarrier_ = nullptr;
    QSlider* loBarrier_ = nullptr;
    QProgressBar* levelBar_ = nullptr;
    QLabel* hiBarrierLabel_ = nullptr;
    QLabel* currentValueLabel_ = nullptr;
    QLabel* loBarrierLabel_ = nullptr;
    QPushButton* unitButton_ = nullptr;
    LevelChart* levelChart_ = nullptr;
    QPushButton* measureButton_ = nullptr;
};

}  // namespace kvx
