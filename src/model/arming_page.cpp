// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/arming_page.h"

#include <string>

#include "model/codecs.h"
#include "model/item_lists.h"
#include "model/page_bindings.h"
#include "model/page_type.h"

namespace kvx {
void StoreArmingPage(const ArmingPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Arming) return;
    // With no radio button checked the stored mode stays as it is.
    if (page.mode >= 0 && page.mode < static_cast<int>(fields::kArmMode.field.items.size())) {
        SetValue(images, fields::kArmMode, page.mode);
    }
    StoreBound(bindings::kArming, page, images, pageType);
    // The key grid: a code and a name a row, one record a key.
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
    LoadBound(bindings::kArming, page, images, pageType);
    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        page.keyCode[i] = DecodeKeyCode(images.touch, k);
        page.userName[i] = ReadUserName(images.touch, k);
    }
    return page;
}

}  // namespace kvx
