// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bound controls of the pages whose controls are plain, in the order each page shows them:
// the page's store and load and the dump all come from these lists.
#include <tuple>

#include "model/fields.h"
#include "model/general_page.h"
#include "model/input_page.h"
#include "model/page_binding.h"
#include "model/power_page.h"

namespace kvx::bindings {

using namespace fields;

// The passwords, the PIN and the SMS centre follow, with rules of their own.
inline constexpr std::tuple kGeneral{
    Bind(&GeneralPage::ack, kAck),
    Bind(&GeneralPage::controlOnlyList, kControlOnlyList),
    Bind(&GeneralPage::dtmfControlOnlyList, kDtmfControlOnlyList),
    Bind(&GeneralPage::dialPriority, kDialPriority),
    Bind(&GeneralPage::radioMute, kRadioMute),
    Bind(&GeneralPage::dataProtocol, kDataProtocol),
};

inline constexpr std::tuple kPower{
    Bind(&PowerPage::powerSignAverTime, kPowerSignAverTime),
    Bind(&PowerPage::extPowerFault, kExtPowerFault),
    Bind(&PowerPage::recoveryTime, kPowerRecoveryTime),
    Bind(&PowerPage::extPowerRec, kExtPowerRec),
    Bind(&PowerPage::sendGpsOnPowerEv, kSendGpsOnPowerEv),
    Bind(&PowerPage::accDischargeVal, kAccDischargeVal),
    Bind(&PowerPage::batteryDischargeEventEn, kBatteryDischargeEventEn),
    Bind(&PowerPage::sendGpsOnBatteryEv, kSendGpsOnBatteryEv),
    Bind(&PowerPage::in8QualLev, kIn8QualLev),
    Bind(&PowerPage::allLedsDis, kAllLedsDis),
    Bind(&PowerPage::actSvStBlinkEn, kActSvStBlinkEn),
};

// The barriers have a load rule of their own (LoadInputPage).
inline constexpr std::tuple kInput{
    Bind(&InputPage::sensEn, kSensEn),           Bind(&InputPage::sensName, kSensName),
    Bind(&InputPage::sensActSt, kSensActSt),     Bind(&InputPage::sensPassSt, kSensPassSt),
    Bind(&InputPage::sensType, kSensType),       Bind(&InputPage::sensActLevel, kSensActLevel),
    Bind(&InputPage::loBarrier, kLoBarrier),     Bind(&InputPage::hiBarrier, kHiBarrier),
    Bind(&InputPage::zone24h, kZone24h),         Bind(&InputPage::averageTime, kAverageTime),
    Bind(&InputPage::alarmDelay, kAlarmDelay),   Bind(&InputPage::recoveryTime, kInputRecoveryTime),
    Bind(&InputPage::releToAlarm, kReleToAlarm), Bind(&InputPage::z24hAlarmBlock, kZ24hAlarmBlock),
    Bind(&InputPage::actRele, kActReleLists),    Bind(&InputPage::actArmDisMode, kActArmDisMode),
    Bind(&InputPage::passRele, kPassReleLists),  Bind(&InputPage::passArmDisMode, kPassArmDisMode),
    Bind(&InputPage::gpsAction, kGpsAction),     Bind(&InputPage::listenNum, kListenNum),
};

}  // namespace kvx::bindings
