// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/output_page.h"

#include <string>

#include "model/codecs.h"
#include "model/control_names.h"
#include "model/page_fields.h"
#include "model/page_type.h"

namespace kvx {
std::string OutputHeading(int pageType) {
    return std::string(kOutputLabels[static_cast<std::size_t>(PageRecord(pageType))]);
}

std::string OutputEnableCaption(int pageType) {
    // The caption lives in the field table, record by record.
    return std::string(PageField(pageType, "CheckBoxReleEn").caption);
}

void StoreOutputPage(const OutputPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Output) return;
    const int t = pageType;
    SetFlag(images, PageField(t, "CheckBoxReleEn"), page.releEn);
    WriteTextField(images.text, OutputNameOffset(PageRecord(t)), page.releName);
    // Level switching is 0 whatever length the disabled box still shows.
    const int switching = page.pulse ? kRelePulseLimits.Clamp(page.pulseTime) : 0;
    SetField(images, PageField(t, "RadioButtonRelePulse"), static_cast<unsigned>(switching));
    SetFlag(images, PageField(t, "CheckBoxSMSControlEn"), page.smsControlEn);
    SetFlag(images, PageField(t, "CheckBoxDTMFControlEn"), page.dtmfControlEn);
    SetFlag(images, PageField(t, "CheckBoxReleInversion"), page.releInversion);
}

OutputPage LoadOutputPage(Images& images, int pageType) {
    OutputPage page;
    if (PageKindOf(pageType) != PageKind::Output) return page;
    const int t = pageType;
    page.releEn = GetFlag(images, PageField(t, "CheckBoxReleEn"));
    page.releName = ReadTextField(images.text, OutputNameOffset(PageRecord(t)));
    const auto switching = static_cast<int>(GetField(images, PageField(t, "RadioButtonRelePulse")));
    page.pulse = switching != 0;
    page.pulseTime = kRelePulseLimits.Clamp(switching);  // level shows the lower limit, 1
    page.smsControlEn = GetFlag(images, PageField(t, "CheckBoxSMSControlEn"));
    page.dtmfControlEn = GetFlag(images, PageField(t, "CheckBoxDTMFControlEn"));
    page.releInversion = GetFlag(images, PageField(t, "CheckBoxReleInversion"));
    return page;
}

}  // namespace kvx
