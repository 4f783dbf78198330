// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/connection_page.h"

#include <string>

#include "model/codecs.h"
#include "model/fields.h"
#include "model/item_lists.h"
#include "model/page_type.h"

namespace kvx {
namespace {

constexpr int kCallDurationByDtmf = 61;

}  // namespace

int OnLineTimeCode(int itemIndex) {
    if (itemIndex == 0) return 0;
    if (itemIndex == 1) return kCallDurationByDtmf;
    if (itemIndex >= 2 && itemIndex < static_cast<int>(kOnLineTimeItems.size())) {
        return itemIndex - 1;
    }
    // No selection: the window has always written item index - 1, cut to 6 bits, which is 62.
    return 62;
}

int OnLineTimeItem(int code) {
    if (code == 0) return 0;
    if (code == kCallDurationByDtmf) return 1;
    const int item = code + 1;
    return item < static_cast<int>(kOnLineTimeItems.size()) ? item : -1;
}

std::string ConnectionHeading(int pageType) {
    return "Соединение " + std::to_string(PageRecord(pageType) + 1);
}

void StoreConnectionPage(const ConnectionPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Connection) return;
    const int t = pageType;
    EncodePhoneNumber(images.phone, PageRecord(t), page.phone);
    SetList(images, fields::kDialCount.OnPage(t), page.dialCount);
    SetList(images, fields::kSmsCount.OnPage(t), page.smsCount);
    SetList(images, fields::kTranspPrior.OnPage(t), page.transpPrior);
    SetFlag(images, fields::kNotAck.OnPage(t), page.notAck);
    for (std::size_t i = 0; i < 8; ++i) {
        SetFlag(images, fields::kMaskDInputs[i].OnPage(t), page.maskDInput[i]);
    }
    SetFlag(images, fields::kMaskDPower.OnPage(t), page.maskDPower);
    SetFlag(images, fields::kMaskDArm.OnPage(t), page.maskDArm);
    SetFlag(images, fields::kMaskDDisarm.OnPage(t), page.maskDDisarm);
    SetFlag(images, fields::kMaskDTest.OnPage(t), page.maskDTest);
    SetFlag(images, fields::kMaskSPower.OnPage(t), page.maskSPower);
    SetFlag(images, fields::kMaskSArm.OnPage(t), page.maskSArm);
    SetFlag(images, fields::kMaskSDisarm.OnPage(t), page.maskSDisarm);
    SetFlag(images, fields::kMaskSTest.OnPage(t), page.maskSTest);
    for (std::size_t i = 0; i < 8; ++i) {
        SetFlag(images, fields::kMaskSInputs[i].OnPage(t), page.maskSInput[i]);
    }
    // Grey sends the current coordinate only; checked sends the stored track too.
    SetValue(images, fields::kDialGps.OnPage(t), page.dGps != TriState::Unchecked ? 1 : 0);
    SetValue(images, fields::kDialGpsTrack.OnPage(t), page.dGps == TriState::Checked ? 1 : 0);
    SetFlag(images, fields::kSmsGps.OnPage(t), page.sGps);
    SetList(images, fields::kVoiceData.OnPage(t), page.voiceData);
    SetList(images, fields::kGroupNum.OnPage(t), page.groupNum);
    SetValue(images, fields::kOnLineTime.OnPage(t), OnLineTimeCode(page.onLineTime));
    SetFlag(images, fields::kNotRcInCall.OnPage(t), page.notRcInCall);
    SetList(images, fields::kDialTranspWaitTime.OnPage(t), page.dialTranspWaitTime);
    SetList(images, fields::kSmsTranspWaitTime.OnPage(t), page.smsTranspWaitTime);
}

ConnectionPage LoadConnectionPage(Images& images, int pageType) {
    ConnectionPage page;
    if (PageKindOf(pageType) != PageKind::Connection) return page;
    const int t = pageType;
    page.phone = PadToWidth(DecodePhoneNumber(images.phone, PageRecord(t)), kPhoneWidth);
    page.dialCount = GetList(images, fields::kDialCount.OnPage(t));
    page.smsCount = GetList(images, fields::kSmsCount.OnPage(t));
    page.transpPrior = GetList(images, fields::kTranspPrior.OnPage(t));
    page.notAck = GetFlag(images, fields::kNotAck.OnPage(t));
    for (std::size_t i = 0; i < 8; ++i) {
        page.maskDInput[i] = GetFlag(images, fields::kMaskDInputs[i].OnPage(t));
        page.maskSInput[i] = GetFlag(images, fields::kMaskSInputs[i].OnPage(t));
    }
    page.maskDPower = GetFlag(images, fields::kMaskDPower.OnPage(t));
    page.maskDArm = GetFlag(images, fields::kMaskDArm.OnPage(t));
    page.maskDDisarm = GetFlag(images, fields::kMaskDDisarm.OnPage(t));
    page.maskDTest = GetFlag(images, fields::kMaskDTest.OnPage(t));
    page.maskSPower = GetFlag(images, fields::kMaskSPower.OnPage(t));
    page.maskSArm = GetFlag(images, fields::kMaskSArm.OnPage(t));
    page.maskSDisarm = GetFlag(images, fields::kMaskSDisarm.OnPage(t));
    page.maskSTest = GetFlag(images, fields::kMaskSTest.OnPage(t));
    // The low bit decides first: off means unchecked whatever the track bit holds.
    if (GetValue(images, fields::kDialGps.OnPage(t)) == 0) {
        page.dGps = TriState::Unchecked;
    } else {
        page.dGps = GetValue(images, fields::kDialGpsTrack.OnPage(t)) != 0 ? TriState::Checked
                                                                           : TriState::Grey;
    }
    page.sGps = GetFlag(images, fields::kSmsGps.OnPage(t));
    page.voiceData = GetList(images, fields::kVoiceData.OnPage(t));
    page.groupNum = GetList(images, fields::kGroupNum.OnPage(t));
    page.onLineTime = OnLineTimeItem(GetValue(images, fields::kOnLineTime.OnPage(t)));
    page.notRcInCall = GetFlag(images, fields::kNotRcInCall.OnPage(t));
    page.dialTranspWaitTime = GetList(images, fields::kDialTranspWaitTime.OnPage(t));
    page.smsTranspWaitTime = GetList(images, fields::kSmsTranspWaitTime.OnPage(t));
    return page;
}

}  // namespace kvx
