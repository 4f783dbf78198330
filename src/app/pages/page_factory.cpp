// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/page_factory.h"

#include "app/pages/arming_page_widget.h"
#include "app/pages/clock_page_widget.h"
#include "app/pages/connection_page_widget.h"
#include "app/pages/general_page_widget.h"
#include "app/pages/gps_page_widget.h"
#include "app/pages/input_page_widget.h"
#include "app/pages/output_page_widget.h"
#include "app/pages/power_page_widget.h"

namespace kvx {

// Each kind maps to one widget type, and the parent owns the new widget through Qt's parent tree.
// Picture and None share the nullptr branch.
PageWidget* CreatePageWidget(PageKind kind, QWidget* parent) {
    switch (kind) {
        case PageKind::General:
            return new GeneralPageWidget(parent);
        case PageKind::Connection:
            return new ConnectionPageWidget(parent);
        case PageKind::Clock:
            return new ClockPageWidget(parent);
        case PageKind::Power:
            return new PowerPageWidget(parent);
        case PageKind::Gps:
            return new GpsPageWidget(parent);
        case PageKind::Arming:
            return new ArmingPageWidget(parent);
        case PageKind::Input:
            return new InputPageWidget(parent);
        case PageKind::Output:
            return new OutputPageWidget(parent);
        case PageKind::Picture:
        case PageKind::None:
            return nullptr;
    }
    // Reached only for a kind value outside the listed enumerators, such as an integer cast to
    // PageKind. It also gives nullptr.
    return nullptr;
}

}  // namespace kvx
