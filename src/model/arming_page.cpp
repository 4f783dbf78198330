// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/arming_page.h"

#include <string>

#include "model/codecs.h"
#include "model/control_names.h"
#include "model/item_lists.h"
#include "model/page_fields.h"
#include "model/page_type.h"

namespace kvx {
void StoreArmingPage(const ArmingPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Arming) return;
    const int t = pageType;
    const Field& mode = PageField(t, "RadioButtonPulsAD");
    // With no radio button checked the stored mode stays as it is.
    if (page.mode >= 0 && page.mode < static_cast<int>(kArmModeItems.size())) {
        SetField(images, mode, static_cast<unsigned>(page.mode));
    }
    SetField(images, PageField(t, "EditDelayARM"),
             static_cast<unsigned>(kDelayArmLimits.Clamp(page.delayArm)));
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, PageField(t, kArmToRele[i]), page.armToRele[i]);
    }
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, PageField(t, kDisarmToRele[i]), page.disarmToRele[i]);
    }
    SetList(images, PageField(t, "ComboBoxADHint"), page.adHint);
    SetFlag(images, PageField(t, "CheckBoxSendGPS_onARM"), page.sendGpsOnArm);
    SetFlag(images, PageField(t, "CheckBoxSendGPS_onDISARM"), page.sendGpsOnDisarm);
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EncodeKeyCode(images.touch, k, page.keyCode[i]);
        WriteUserName(images.touch, k, page.userName[i]);
    }
}

ArmingPage LoadArmingPage(Images& images, int pageType) {
    ArmingPage page;
    if (PageKindOf(pageType) != PageKind::Arming) return page;
    const int t = pageType;
    page.mode = static_cast<int>(GetField(images, PageField(t, "RadioButtonPulsAD")));
    page.delayArm =
        kDelayArmLimits.Clamp(static_cast<int>(GetField(images, PageField(t, "EditDelayARM"))));
    for (std::size_t i = 0; i < 7; ++i) {
        page.armToRele[i] = GetList(images, PageField(t, kArmToRele[i]));
        page.disarmToRele[i] = GetList(images, PageField(t, kDisarmToRele[i]));
    }
    page.adHint = GetList(images, PageField(t, "ComboBoxADHint"));
    page.sendGpsOnArm = GetFlag(images, PageField(t, "CheckBoxSendGPS_onARM"));
    page.sendGpsOnDisarm = GetFlag(images, PageField(t, "CheckBoxSendGPS_onDISARM"));
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        page.keyCode[i] = DecodeKeyCode(images.touch, k);
        page.userName[i] = ReadUserName(images.touch, k);
    }
    return page;
}

}  // namespace kvx
