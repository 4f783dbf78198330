// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/status_panels.h"

#include <QFontMetrics>
#include <QStatusBar>
#include <algorithm>

#include "app/model_text.h"
#include "app/status_bar_panel.h"
#include "files/config_file.h"
#include "panel/panel_state.h"

namespace kvx {

namespace {

constexpr int kPanelWidths[kStatusPanelCount] = {220, 60, 70, 250};
constexpr int kPanelMargin = 2;  // between a panel's frame and its text
constexpr int kPanelFrame = 1;

}  // namespace

StatusPanels AddStatusPanels(QStatusBar& bar, const QFont& font) {
    const Qt::Alignment alignment[kStatusPanelCount] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                        Qt::AlignHCenter, Qt::AlignLeft};
    // The window is narrower than the four widths. The poller's state lines show whole, so the
    // last panel is at least as wide as the longest of them; the file name panel gives way and
    // shortens its path instead, down to the width of "default.cnt".
    const QFontMetrics metrics(font);
    const int padding = 2 * (kPanelMargin + kPanelFrame);
    int stateLine = 0;
    // Codes 0 to 6 have texts of their own; 7 stands for every other code.
    for (int code = 0; code <= 7; ++code) {
        stateLine = std::max(stateLine, metrics.horizontalAdvance(ModelText(StateText(code))));
    }
    const int minimum[kStatusPanelCount] = {
        metrics.horizontalAdvance(QString::fromLatin1(kDefaultConfigFile)) + padding,
        kPanelWidths[1], kPanelWidths[2], stateLine + padding};
    StatusPanels panels{};
    for (int i = 0; i < kStatusPanelCount; ++i) {
        const bool last = i + 1 == kStatusPanelCount;
        auto* panel = new StatusBarPanel(last ? minimum[i] : kPanelWidths[i], minimum[i], &bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(kPanelFrame);
        panel->setAlignment(alignment[i] | Qt::AlignVCenter);
        panel->setContentsMargins(kPanelMargin, 0, kPanelMargin, 0);
        if (i == 1 || i == 2) panel->setFixedWidth(kPanelWidths[i]);
        // The last panel takes whatever is left over.
        bar.addWidget(panel, last ? 1 : 0);
        panels[static_cast<std::size_t>(i)] = panel;
    }
    panels[1]->SetFullText(QStringLiteral("NC"));
    return panels;
}

}  // namespace kvx
