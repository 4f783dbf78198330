// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/connection_page.h"

#include <string>

#include "model/codecs.h"
#include "model/control_names.h"
#include "model/item_lists.h"
#include "model/page_fields.h"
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
    SetList(images, PageField(t, "ComboBoxDialCount"), page.dialCount);
    SetList(images, PageField(t, "ComboBoxSMSCount"), page.smsCount);
    SetList(images, PageField(t, "ComboBoxTranspPrior"), page.transpPrior);
    SetFlag(images, PageField(t, "CheckBoxNotACK"), page.notAck);
    for (std::size_t i = 0; i < 8; ++i) {
        SetFlag(images, PageField(t, kMaskDInput[i]), page.maskDInput[i]);
    }
    SetFlag(images, PageField(t, "CheckBoxMaskDPower"), page.maskDPower);
    SetFlag(images, PageField(t, "CheckBoxMaskDArm"), page.maskDArm);
    SetFlag(images, PageField(t, "CheckBoxMaskDDisarm"), page.maskDDisarm);
    SetFlag(images, PageField(t, "CheckBoxMaskDTest"), page.maskDTest);
    SetFlag(images, PageField(t, "CheckBoxMaskSPower"), page.maskSPower);
    SetFlag(images, PageField(t, "CheckBoxMaskSArm"), page.maskSArm);
    SetFlag(images, PageField(t, "CheckBoxMaskSDisarm"), page.maskSDisarm);
    SetFlag(images, PageField(t, "CheckBoxMaskSTest"), page.maskSTest);
    for (std::size_t i = 0; i < 8; ++i) {
        SetFlag(images, PageField(t, kMaskSInput[i]), page.maskSInput[i]);
    }
    // Grey sends the current coordinate only; checked sends the stored track too.
    SetFlag(images, PageField(t, "CheckBoxDGPS", FieldKind::GpsBox),
            page.dGps != TriState::Unchecked);
    SetFlag(images, PageField(t, "CheckBoxDGPS", FieldKind::GpsBoxTrack),
            page.dGps == TriState::Checked);
    SetFlag(images, PageField(t, "CheckBoxSGPS"), page.sGps);
    SetList(images, PageField(t, "ComboBoxVoiceData"), page.voiceData);
    SetList(images, PageField(t, "ComboBoxGroupNum"), page.groupNum);
    SetField(images, PageField(t, "ComboBoxOnLineTime"),
             static_cast<unsigned>(OnLineTimeCode(page.onLineTime)));
    SetFlag(images, PageField(t, "CheckBoxNotRcInCall"), page.notRcInCall);
    SetList(images, PageField(t, "ComboBoxDialTranspWaitTime"), page.dialTranspWaitTime);
    SetList(images, PageField(t, "ComboBoxSMSTranspWaitTime"), page.smsTranspWaitTime);
}

ConnectionPage LoadConnectionPage(Images& images, int pageType) {
    ConnectionPage page;
    if (PageKindOf(pageType) != PageKind::Connection) return page;
    const int t = pageType;
    page.phone = PadToWidth(DecodePhoneNumber(images.phone, PageRecord(t)), kPhoneWidth);
    page.dialCount = GetList(images, PageField(t, "ComboBoxDialCount"));
    page.smsCount = GetList(images, PageField(t, "ComboBoxSMSCount"));
    page.transpPrior = GetList(images, PageField(t, "ComboBoxTranspPrior"));
    page.notAck = GetFlag(images, PageField(t, "CheckBoxNotACK"));
    for (std::size_t i = 0; i < 8; ++i) {
        page.maskDInput[i] = GetFlag(images, PageField(t, kMaskDInput[i]));
        page.maskSInput[i] = GetFlag(images, PageField(t, kMaskSInput[i]));
    }
    page.maskDPower = GetFlag(images, PageField(t, "CheckBoxMaskDPower"));
    page.maskDArm = GetFlag(images, PageField(t, "CheckBoxMaskDArm"));
    page.maskDDisarm = GetFlag(images, PageField(t, "CheckBoxMaskDDisarm"));
    page.maskDTest = GetFlag(images, PageField(t, "CheckBoxMaskDTest"));
    page.maskSPower = GetFlag(images, PageField(t, "CheckBoxMaskSPower"));
    page.maskSArm = GetFlag(images, PageField(t, "CheckBoxMaskSArm"));
    page.maskSDisarm = GetFlag(images, PageField(t, "CheckBoxMaskSDisarm"));
    page.maskSTest = GetFlag(images, PageField(t, "CheckBoxMaskSTest"));
    // The low bit decides first: off means unchecked whatever the track bit holds.
    if (!GetFlag(images, PageField(t, "CheckBoxDGPS", FieldKind::GpsBox))) {
        page.dGps = TriState::Unchecked;
    } else {
        page.dGps = GetFlag(images, PageField(t, "CheckBoxDGPS", FieldKind::GpsBoxTrack))
                        ? TriState::Checked
                        : TriState::Grey;
    }
    page.sGps = GetFlag(images, PageField(t, "CheckBoxSGPS"));
    page.voiceData = GetList(images, PageField(t, "ComboBoxVoiceData"));
    page.groupNum = GetList(images, PageField(t, "ComboBoxGroupNum"));
    page.onLineTime =
        OnLineTimeItem(static_cast<int>(GetField(images, PageField(t, "ComboBoxOnLineTime"))));
    page.notRcInCall = GetFlag(images, PageField(t, "CheckBoxNotRcInCall"));
    page.dialTranspWaitTime = GetList(images, PageField(t, "ComboBoxDialTranspWaitTime"));
    page.smsTranspWaitTime = GetList(images, PageField(t, "ComboBoxSMSTranspWaitTime"));
    return page;
}

}  // namespace kvx
