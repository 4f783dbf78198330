// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/output_page.h"

#include <string>

#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {
std::string OutputHeading(int pageType) {
    // The label is picked by the page's record number in kOutputLabels.
    return std::string(kOutputLabels[static_cast<std::size_t>(PageRecord(pageType))]);
}

std::string OutputEnableCaption(int pageType) {
    // The caption lives with the field, record by record.
    if (PageKindOf(pageType) != PageKind::Output) return {};
    return std::string(fields::kReleEn.OnPage(pageType).field.caption);
}

// For any other page type, store writes nothing and load returns a default page, with the pulse
// time at its lower limit.
void StoreOutputPage(const OutputPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Output) return;
    // The fields are visited in kOutput order. The pulse entry is bound to the whole page, so
    // level switching stores 0.
    StoreBound(bindings::kOutput, page, images, pageType);
}

OutputPage LoadOutputPage(Images& images, int pageType) {
    OutputPage page;
    if (PageKindOf(pageType) != PageKind::Output) return page;
    LoadBound(bindings::kOutput, page, images, pageType);
    return page;
}

}  // namespace kvx
