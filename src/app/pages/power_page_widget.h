// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Питание, индикация": external power, the backup battery and the indicators.
#include "app/pages/page_widget.h"

namespace kvx {

struct PowerPage;

class PowerPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit PowerPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    PowerPage Values() const;
    // Every control is bound (bindings::kPower) and found by its field's name.
    void SetValues(const PowerPage& page);
};

}  // namespace kvx
