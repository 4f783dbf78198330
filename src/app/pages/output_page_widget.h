// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Реле 1", "Реле 2", "Выход 1" … "Выход 5": one widget, the page type picks the record.
#include "app/pages/page_widget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace kvx {

struct OutputPage;
class NumericUpDown;

class OutputPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit OutputPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    OutputPage Values() const;
    void SetValues(const OutputPage& page);
    QLabel* heading() const { return heading_; }

  private:
    // The pulse length can be edited only while "импульс" is chosen.
    void ApplySwitchType();

    QLabel* heading_ = nullptr;
    QCheckBox* releEn_ = nullptr;  // the other check boxes and the name are bound controls
    QRadioButton* level_ = nullptr;
    QRadioButton* pulse_ = nullptr;
    NumericUpDown* pulseTime_ = nullptr;
};

}  // namespace kvx
