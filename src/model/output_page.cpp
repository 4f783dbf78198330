// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/output_page.h"

#include <string>

#include "model/codecs.h"
#include "model/fields.h"
#include "model/page_type.h"

namespace kvx {
std::string OutputHeading(int pageType) {
    return std::string(kOutputLabels[static_cast<std::size_t>(PageRecord(pageType))]);
}

std::string OutputEnableCaption(int pageType) {
    // The caption lives with the field, record by record.
    if (PageKindOf(pageType) != PageKind::Output) return {};
    return std::string(fields::kReleEn.OnPage(pageType).field.caption);
}

void StoreOutputPage(const OutputPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Output) return;
    const int t = pageType;
    SetFlag(images, fields::kReleEn.OnPage(t), page.releEn);
    WriteTextField(images.text, OutputNameOffset(PageRecord(t)), page.releName);
    // Level switching is 0 whatever length the disabled box still shows.
    const int switching = page.pulse ? kRelePulseLimits.Clamp(page.pulseTime) : 0;
    SetValue(images, fields::kRelePulse.OnPage(t), switching);
    SetFlag(images, fields::kSmsControlEn.OnPage(t), page.smsControlEn);
    SetFlag(images, fields::kDtmfControlEn.OnPage(t), page.dtmfControlEn);
    SetFlag(images, fields::kReleInversion.OnPage(t), page.releInversion);
}

OutputPage LoadOutputPage(Images& images, int pageType) {
    OutputPage page;
    if (PageKindOf(pageType) != PageKind::Output) return page;
    const int t = pageType;
    page.releEn = GetFlag(images, fields::kReleEn.OnPage(t));
    page.releName = ReadTextField(images.text, OutputNameOffset(PageRecord(t)));
    const auto switching = GetValue(images, fields::kRelePulse.OnPage(t));
    page.pulse = switching != 0;
    page.pulseTime = kRelePulseLimits.Clamp(switching);  // level shows the lower limit, 1
    page.smsControlEn = GetFlag(images, fields::kSmsControlEn.OnPage(t));
    page.dtmfControlEn = GetFlag(images, fields::kDtmfControlEn.OnPage(t));
    page.releInversion = GetFlag(images, fields::kReleInversion.OnPage(t));
    return page;
}

}  // namespace kvx
