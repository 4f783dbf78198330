// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/input_page.h"

#include <algorithm>
#include <string>

#include "model/codecs.h"
#include "model/control_names.h"
#include "model/page_fields.h"
#include "model/page_type.h"

namespace kvx {
std::string InputHeading(int pageType) {
    return "Вход " + std::to_string(PageRecord(pageType) + 1);
}

void StoreInputPage(const InputPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Input) return;
    const int t = pageType;
    const int s = PageRecord(t);
    SetFlag(images, PageField(t, "CheckBoxSensEn"), page.sensEn);
    WriteTextField(images.text, InputNameOffset(s), page.sensName);
    WriteTextField(images.text, InputActiveNameOffset(s), page.sensActSt);
    WriteTextField(images.text, InputPassiveNameOffset(s), page.sensPassSt);
    SetList(images, PageField(t, "ComboBoxSensType"), page.sensType);
    SetList(images, PageField(t, "ComboBoxSensActLevel"), page.sensActLevel);
    SetField(images, PageField(t, "TrackBarHiBarrier"),
             static_cast<unsigned>(kBarrierLimits.Clamp(page.hiBarrier)));
    SetField(images, PageField(t, "TrackBarLoBarrier"),
             static_cast<unsigned>(kBarrierLimits.Clamp(page.loBarrier)));
    SetFlag(images, PageField(t, "CheckBox24HZone"), page.zone24h);
    SetList(images, PageField(t, "ComboBoxListenNum"), page.listenNum);
    SetFlag(images, PageField(t, "CheckBoxReleToAlarm"), page.releToAlarm);
    SetFlag(images, PageField(t, "CheckBoxZ24HAlarmBlock"), page.z24hAlarmBlock);
    SetList(images, PageField(t, "ComboBoxAverageTime"), page.averageTime);
    // Stored in 2-second units; an odd second is dropped.
    SetField(images, PageField(t, "EditAlarmDelay"),
             static_cast<unsigned>(kAlarmDelayLimits.Clamp(page.alarmDelay) / 2));
    SetField(images, PageField(t, "EditRecoveryTime"),
             static_cast<unsigned>(kRecoveryTimeLimits.Clamp(page.recoveryTime)));
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, PageField(t, kActRele[i]), page.actRele[i]);
    }
    SetList(images, PageField(t, "ComboBoxActArmDisMode"), page.actArmDisMode);
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, PageField(t, kPassRele[i]), page.passRele[i]);
    }
    SetList(images, PageField(t, "ComboBoxPassArmDisMode"), page.passArmDisMode);
    SetList(images, PageField(t, "ComboBoxGPSAction"), page.gpsAction);
}

InputPage LoadInputPage(Images& images, int pageType) {
    InputPage page;
    if (PageKindOf(pageType) != PageKind::Input) return page;
    const int t = pageType;
    const int s = PageRecord(t);
    page.sensEn = GetFlag(images, PageField(t, "CheckBoxSensEn"));
    page.sensName = ReadTextField(images.text, InputNameOffset(s));
    page.sensActSt = ReadTextField(images.text, InputActiveNameOffset(s));
    page.sensPassSt = ReadTextField(images.text, InputPassiveNameOffset(s));
    page.sensType = GetList(images, PageField(t, "ComboBoxSensType"));
    page.sensActLevel = GetList(images, PageField(t, "ComboBoxSensActLevel"));
    // Upper first, then lower: a lower limit above the upper drags the upper up with it.
    page.hiBarrier = static_cast<int>(GetField(images, PageField(t, "TrackBarHiBarrier")));
    page.loBarrier = static_cast<int>(GetField(images, PageField(t, "TrackBarLoBarrier")));
    page.hiBarrier = std::max(page.hiBarrier, page.loBarrier);
    page.zone24h = GetFlag(images, PageField(t, "CheckBox24HZone"));
    page.averageTime = GetList(images, PageField(t, "ComboBoxAverageTime"));
    page.alarmDelay = kAlarmDelayLimits.Clamp(
        2 * static_cast<int>(GetField(images, PageField(t, "EditAlarmDelay"))));
    page.recoveryTime = kRecoveryTimeLimits.Clamp(
        static_cast<int>(GetField(images, PageField(t, "EditRecoveryTime"))));
    page.listenNum = GetList(images, PageField(t, "ComboBoxListenNum"));
    page.releToAlarm = GetFlag(images, PageField(t, "CheckBoxReleToAlarm"));
    page.z24hAlarmBlock = GetFlag(images, PageField(t, "CheckBoxZ24HAlarmBlock"));
    for (std::size_t i = 0; i < 7; ++i) {
        page.actRele[i] = GetList(images, PageField(t, kActRele[i]));
        page.passRele[i] = GetList(images, PageField(t, kPassRele[i]));
    }
    page.actArmDisMode = GetList(images, PageField(t, "ComboBoxActArmDisMode"));
    page.passArmDisMode = GetList(images, PageField(t, "ComboBoxPassArmDisMode"));
    page.gpsAction = GetList(images, PageField(t, "ComboBoxGPSAction"));
    return page;
}

}  // namespace kvx
