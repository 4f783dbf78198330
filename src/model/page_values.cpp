// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/page_values.h"

#include "model/page_type.h"

namespace kvx {
namespace {

// Stores `values` when they hold the struct of the page's kind; anything else writes nothing.
template <typename Page, typename StoreFn>
void StoreIf(const PageValues& values, Images& images, int pageType, StoreFn store) {
    // get_if gives null when the variant holds another alternative or monostate, so a mismatch
    // writes nothing. For example, an InputPage passed with page type 11 is dropped.
    if (const auto* page = std::get_if<Page>(&values)) store(*page, images, pageType);
}

}  // namespace

// The kind of the page type, not the alternative the variant holds, picks the store routine. Each
// routine also gets the page type, which the record kinds (connection, input, output) need to tell
// which record to write.
void StorePage(const PageValues& values, Images& images, int pageType) {
    switch (PageKindOf(pageType)) {
        case PageKind::General:
            StoreIf<GeneralPage>(values, images, pageType, StoreGeneralPage);
            break;
        case PageKind::Connection:
            StoreIf<ConnectionPage>(values, images, pageType, StoreConnectionPage);
            break;
        case PageKind::Clock:
            StoreIf<ClockPage>(values, images, pageType, StoreClockPage);
            break;
        case PageKind::Power:
            StoreIf<PowerPage>(values, images, pageType, StorePowerPage);
            break;
        case PageKind::Gps:
            StoreIf<GpsPage>(values, images, pageType, StoreGpsPage);
            break;
        case PageKind::Arming:
            StoreIf<ArmingPage>(values, images, pageType, StoreArmingPage);
            break;
        case PageKind::Input:
            StoreIf<InputPage>(values, images, pageType, StoreInputPage);
            break;
        case PageKind::Output:
            StoreIf<OutputPage>(values, images, pageType, StoreOutputPage);
            break;
        case PageKind::Picture:
        case PageKind::None:
            break;
    }
}

// Returns the alternative that StorePage accepts for the same page type, so loading and then
// storing a page's values goes back through the same routine.
PageValues LoadPage(Images& images, int pageType) {
    switch (PageKindOf(pageType)) {
        case PageKind::General:
            return LoadGeneralPage(images, pageType);
        case PageKind::Connection:
            return LoadConnectionPage(images, pageType);
        case PageKind::Clock:
            return LoadClockPage(images, pageType);
        case PageKind::Power:
            return LoadPowerPage(images, pageType);
        case PageKind::Gps:
            return LoadGpsPage(images, pageType);
        case PageKind::Arming:
            return LoadArmingPage(images, pageType);
        case PageKind::Input:
            return LoadInputPage(images, pageType);
        case PageKind::Output:
            return LoadOutputPage(images, pageType);
        case PageKind::Picture:
        case PageKind::None:
            break;
    }
    // Reached only for the picture pages and for page types outside 0..30. The monostate it
    // returns is ignored by StorePage, so a load and store of such a page changes nothing.
    return std::monostate{};
}

}  // namespace kvx
