// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/arming_page.h"

#include <string>

#include "model/codecs.h"
#include "model/fields.h"
#include "model/item_lists.h"
#include "model/page_type.h"

namespace kvx {
void StoreArmingPage(const ArmingPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Arming) return;
    const auto& mode = fields::kArmMode;
    // With no radio button checked the stored mode stays as it is.
    if (page.mode >= 0 && page.mode < static_cast<int>(kArmModeItems.size())) {
        SetValue(images, mode, page.mode);
    }
    SetValue(images, fields::kDelayArm, kDelayArmLimits.Clamp(page.delayArm));
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, fields::kArmToReleLists[i], page.armToRele[i]);
    }
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, fields::kDisarmToReleLists[i], page.disarmToRele[i]);
    }
    SetList(images, fields::kAdHint, page.adHint);
    SetFlag(images, fields::kSendGpsOnArm, page.sendGpsOnArm);
    SetFlag(images, fields::kSendGpsOnDisarm, page.sendGpsOnDisarm);
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EncodeKeyCode(images.touch, k, page.keyCode[i]);
        WriteUserName(images.touch, k, page.userName[i]);
    }
}

ArmingPage LoadArmingPage(Images& images, int pageType) {
    ArmingPage page;
    if (PageKindOf(pageType) != PageKind::Arming) return page;
    page.mode = GetValue(images, fields::kArmMode);
    page.delayArm = kDelayArmLimits.Clamp(GetValue(images, fields::kDelayArm));
    for (std::size_t i = 0; i < 7; ++i) {
        page.armToRele[i] = GetList(images, fields::kArmToReleLists[i]);
        page.disarmToRele[i] = GetList(images, fields::kDisarmToReleLists[i]);
    }
    page.adHint = GetList(images, fields::kAdHint);
    page.sendGpsOnArm = GetFlag(images, fields::kSendGpsOnArm);
    page.sendGpsOnDisarm = GetFlag(images, fields::kSendGpsOnDisarm);
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        page.keyCode[i] = DecodeKeyCode(images.touch, k);
        page.userName[i] = ReadUserName(images.touch, k);
    }
    return page;
}

}  // namespace kvx
