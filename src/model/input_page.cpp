// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/input_page.h"

#include <algorithm>
#include <string>

#include "model/codecs.h"
#include "model/fields.h"
#include "model/page_type.h"

namespace kvx {
std::string InputHeading(int pageType) {
    return "Вход " + std::to_string(PageRecord(pageType) + 1);
}

void StoreInputPage(const InputPage& page, Images& images, int pageType) {
    if (PageKindOf(pageType) != PageKind::Input) return;
    const int t = pageType;
    const int s = PageRecord(t);
    SetFlag(images, fields::kSensEn.OnPage(t), page.sensEn);
    WriteTextField(images.text, InputNameOffset(s), page.sensName);
    WriteTextField(images.text, InputActiveNameOffset(s), page.sensActSt);
    WriteTextField(images.text, InputPassiveNameOffset(s), page.sensPassSt);
    SetList(images, fields::kSensType.OnPage(t), page.sensType);
    SetList(images, fields::kSensActLevel.OnPage(t), page.sensActLevel);
    SetValue(images, fields::kHiBarrier.OnPage(t), kBarrierLimits.Clamp(page.hiBarrier));
    SetValue(images, fields::kLoBarrier.OnPage(t), kBarrierLimits.Clamp(page.loBarrier));
    SetFlag(images, fields::kZone24h.OnPage(t), page.zone24h);
    SetList(images, fields::kListenNum.OnPage(t), page.listenNum);
    SetFlag(images, fields::kReleToAlarm.OnPage(t), page.releToAlarm);
    SetFlag(images, fields::kZ24hAlarmBlock.OnPage(t), page.z24hAlarmBlock);
    SetList(images, fields::kAverageTime.OnPage(t), page.averageTime);
    // Stored in units of the field's scale (2 seconds); an odd second is dropped.
    const auto delay = fields::kAlarmDelay.OnPage(t);
    SetValue(images, delay, kAlarmDelayLimits.Clamp(page.alarmDelay) / delay.field.scale);
    SetValue(images, fields::kInputRecoveryTime.OnPage(t),
             kRecoveryTimeLimits.Clamp(page.recoveryTime));
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, fields::kActReleLists[i].OnPage(t), page.actRele[i]);
    }
    SetList(images, fields::kActArmDisMode.OnPage(t), page.actArmDisMode);
    for (std::size_t i = 0; i < 7; ++i) {
        SetList(images, fields::kPassReleLists[i].OnPage(t), page.passRele[i]);
    }
    SetList(images, fields::kPassArmDisMode.OnPage(t), page.passArmDisMode);
    SetList(images, fields::kGpsAction.OnPage(t), page.gpsAction);
}

InputPage LoadInputPage(Images& images, int pageType) {
    InputPage page;
    if (PageKindOf(pageType) != PageKind::Input) return page;
    const int t = pageType;
    const int s = PageRecord(t);
    page.sensEn = GetFlag(images, fields::kSensEn.OnPage(t));
    page.sensName = ReadTextField(images.text, InputNameOffset(s));
    page.sensActSt = ReadTextField(images.text, InputActiveNameOffset(s));
    page.sensPassSt = ReadTextField(images.text, InputPassiveNameOffset(s));
    page.sensType = GetList(images, fields::kSensType.OnPage(t));
    page.sensActLevel = GetList(images, fields::kSensActLevel.OnPage(t));
    // Upper first, then lower: a lower limit above the upper drags the upper up with it.
    page.hiBarrier = GetValue(images, fields::kHiBarrier.OnPage(t));
    page.loBarrier = GetValue(images, fields::kLoBarrier.OnPage(t));
    page.hiBarrier = std::max(page.hiBarrier, page.loBarrier);
    page.zone24h = GetFlag(images, fields::kZone24h.OnPage(t));
    page.averageTime = GetList(images, fields::kAverageTime.OnPage(t));
    page.alarmDelay = kAlarmDelayLimits.Clamp(fields::kAlarmDelay.field.scale *
                                              GetValue(images, fields::kAlarmDelay.OnPage(t)));
    page.recoveryTime =
        kRecoveryTimeLimits.Clamp(GetValue(images, fields::kInputRecoveryTime.OnPage(t)));
    page.listenNum = GetList(images, fields::kListenNum.OnPage(t));
    page.releToAlarm = GetFlag(images, fields::kReleToAlarm.OnPage(t));
    page.z24hAlarmBlock = GetFlag(images, fields::kZ24hAlarmBlock.OnPage(t));
    for (std::size_t i = 0; i < 7; ++i) {
        page.actRele[i] = GetList(images, fields::kActReleLists[i].OnPage(t));
        page.passRele[i] = GetList(images, fields::kPassReleLists[i].OnPage(t));
    }
    page.actArmDisMode = GetList(images, fields::kActArmDisMode.OnPage(t));
    page.passArmDisMode = GetList(images, fields::kPassArmDisMode.OnPage(t));
    page.gpsAction = GetList(images, fields::kGpsAction.OnPage(t));
    return page;
}

}  // namespace kvx
