// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bound controls of the pages whose controls are plain, in the order each page shows them:
// the page's store and load and the dump all come from these lists.
#include <tuple>

#include "model/arming_page.h"
#include "model/clock_page.h"
#include "model/connection_page.h"
#include "model/fields.h"
#include "model/general_page.h"
#include "model/gps_page.h"
#include "model/input_page.h"
#include "model/output_page.h"
#include "model/page_binding.h"
#include "model/page_type.h"
#include "model/power_page.h"

namespace kvx {

// The three-state GPS box: grey sends the current coordinate only, checked the stored track
// too. The low bit decides first: off means unchecked whatever the track bit holds.
inline constexpr unsigned kGpsCurrent = 1;
inline constexpr unsigned kGpsTrack = 2;
inline void StoreValue(Images& images, const FieldRef<FieldKind::GpsBox>& f, TriState state) {
    SetField(images, f.field,
             state == TriState::Unchecked ? 0
             : state == TriState::Grey    ? kGpsCurrent
                                          : kGpsCurrent | kGpsTrack);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::GpsBox>& f, TriState& state) {
    const unsigned bits = GetField(images, f.field);
    if ((bits & kGpsCurrent) == 0) {
        state = TriState::Unchecked;
    } else {
        state = (bits & kGpsTrack) != 0 ? TriState::Checked : TriState::Grey;
    }
}

// A connection's number, as its masked box shows it.
inline void StoreValue(Images& images, const FieldRef<FieldKind::PhoneNumber>& f,
                       const std::string& text) {
    EncodePhoneNumber(images.phone, PageRecord(f.field.pageType), text);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::PhoneNumber>& f,
                      std::string& text) {
    text = PadToWidth(DecodePhoneNumber(images.phone, PageRecord(f.field.pageType)), kPhoneWidth);
}

// The call duration's list: its item, through the field's codes.
inline void StoreValue(Images& images, const FieldRef<FieldKind::CallDuration>& f, int item) {
    SetValue(images, f, f.field.codes->code(item));
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::CallDuration>& f, int& item) {
    item = f.field.codes->item(GetValue(images, f));
}

// The switching type and its pulse length: level is 0 whatever length the disabled box still
// shows; level shows the lower limit.
inline void StoreValue(Images& images, const FieldRef<FieldKind::PulseLength>& f,
                       const OutputPage& page) {
    SetValue(images, f, page.pulse ? f.field.limits->Clamp(page.pulseTime) : 0);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::PulseLength>& f,
                      OutputPage& page) {
    const int switching = GetValue(images, f);
    page.pulse = switching != 0;
    page.pulseTime = f.field.limits->Clamp(switching);
}

// A radio pair held as a check: the second button checked is 1.
inline void StoreValue(Images& images, const FieldRef<FieldKind::Radio>& f, bool second) {
    SetValue(images, f, second ? 1 : 0);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::Radio>& f, bool& second) {
    second = GetValue(images, f) != 0;
}

// The tracking period: its number and its unit, shown as one line.
struct TrackingPeriodRef {
    FieldRef<FieldKind::Number> value;
    FieldRef<FieldKind::List> unit;

    constexpr TrackingPeriodRef OnPage(int pageType) const {
        return {value.OnPage(pageType), unit.OnPage(pageType)};
    }
};

inline void StoreValue(Images& images, const TrackingPeriodRef& f, const GpsPage& page) {
    StoreValue(images, f.value, page.periodVal);
    StoreValue(images, f.unit, page.periodUnit);
}
inline void LoadValue(const Images& images, const TrackingPeriodRef& f, GpsPage& page) {
    LoadValue(images, f.value, page.periodVal);
    LoadValue(images, f.unit, page.periodUnit);
}

// The black box has no switch bit of its own: off is period 0 in seconds, and the period's lower
// limit depends on the unit.
struct BlackBoxRef {
    FieldRef<FieldKind::Number> period;
    FieldRef<FieldKind::List> unit;

    constexpr BlackBoxRef OnPage(int pageType) const {
        return {period.OnPage(pageType), unit.OnPage(pageType)};
    }
};

inline void StoreValue(Images& images, const BlackBoxRef& f, const GpsPage& page) {
    if (page.bbOn) {
        SetList(images, f.unit, page.bbSavePeriodUnit);
        const int unit = GetList(images, f.unit);  // as stored: one bit, two items
        SetValue(images, f.period, BbPeriodLimits(unit).Clamp(page.bbSavePeriod));
    } else {
        SetList(images, f.unit, 0);
        SetValue(images, f.period, 0);
    }
}
// An off black box (period 0 in seconds) shows 10 seconds, a minute unit with period 0 shows
// 1 minute.
inline void LoadValue(const Images& images, const BlackBoxRef& f, GpsPage& page) {
    const int period = GetValue(images, f.period);
    const int unit = GetList(images, f.unit);
    page.bbOn = period != 0 || unit != 0;
    page.bbSavePeriodUnit = unit;
    page.bbSavePeriod = BbPeriodLimits(unit).Clamp(period);
}

// A test point: its time box (minute and hour) and the period list beside it.
struct TestPointRef {
    int point = 0;

    constexpr TestPointRef OnPage(int) const { return *this; }
    constexpr const fields::TestPoint& Fields() const {
        return fields::kTestPoints[static_cast<std::size_t>(point)];
    }
};

// Period first: a blank time then switches the point off, period included.
inline void StoreValue(Images& images, const TestPointRef& f, const ClockPage& page) {
    const auto i = static_cast<std::size_t>(f.point);
    SetList(images, f.Fields().period, page.period[i]);
    EncodeTestTime(images.main, f.point, page.time[i]);
}
// The time first: an out-of-range time clears the point, period included, before it is read.
inline void LoadValue(Images& images, const TestPointRef& f, ClockPage& page) {
    const auto i = static_cast<std::size_t>(f.point);
    DecodeTestTime(images.main, f.point, page.time[i]);
    page.period[i] = GetList(images, f.Fields().period);
}

}  // namespace kvx

namespace kvx::bindings {

using namespace fields;

inline constexpr std::tuple kClock{
    BindPage<ClockPage>(TestPointRef{0}),
    BindPage<ClockPage>(TestPointRef{1}),
    BindPage<ClockPage>(TestPointRef{2}),
    BindPage<ClockPage>(TestPointRef{3}),
};

inline constexpr std::tuple kConnection{
    Bind(&ConnectionPage::phone, kPhoneNumber),
    Bind(&ConnectionPage::dialCount, kDialCount),
    Bind(&ConnectionPage::smsCount, kSmsCount),
    Bind(&ConnectionPage::transpPrior, kTranspPrior),
    Bind(&ConnectionPage::notAck, kNotAck),
    Bind(&ConnectionPage::maskDInput, kMaskDInputs),
    Bind(&ConnectionPage::maskDPower, kMaskDPower),
    Bind(&ConnectionPage::maskDArm, kMaskDArm),
    Bind(&ConnectionPage::maskDDisarm, kMaskDDisarm),
    Bind(&ConnectionPage::maskDTest, kMaskDTest),
    Bind(&ConnectionPage::dGps, kDialGps),
    Bind(&ConnectionPage::maskSPower, kMaskSPower),
    Bind(&ConnectionPage::maskSArm, kMaskSArm),
    Bind(&ConnectionPage::maskSDisarm, kMaskSDisarm),
    Bind(&ConnectionPage::maskSTest, kMaskSTest),
    Bind(&ConnectionPage::maskSInput, kMaskSInputs),
    Bind(&ConnectionPage::sGps, kSmsGps),
    Bind(&ConnectionPage::voiceData, kVoiceData),
    Bind(&ConnectionPage::groupNum, kGroupNum),
    Bind(&ConnectionPage::onLineTime, kOnLineTime),
    Bind(&ConnectionPage::notRcInCall, kNotRcInCall),
    Bind(&ConnectionPage::dialTranspWaitTime, kDialTranspWaitTime),
    Bind(&ConnectionPage::smsTranspWaitTime, kSmsTranspWaitTime),
};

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

// The arming mode before them and the key grid after them have rules of their own.
inline constexpr std::tuple kArming{
    Bind(&ArmingPage::delayArm, kDelayArm),
    Bind(&ArmingPage::armToRele, kArmToReleLists),
    Bind(&ArmingPage::sendGpsOnArm, kSendGpsOnArm),
    Bind(&ArmingPage::disarmToRele, kDisarmToReleLists),
    Bind(&ArmingPage::sendGpsOnDisarm, kSendGpsOnDisarm),
    Bind(&ArmingPage::adHint, kAdHint),
};

inline constexpr std::tuple kOutput{
    Bind(&OutputPage::releEn, kReleEn),
    Bind(&OutputPage::releName, kReleName),
    BindPage<OutputPage>(kRelePulse),
    Bind(&OutputPage::smsControlEn, kSmsControlEn),
    Bind(&OutputPage::dtmfControlEn, kDtmfControlEn),
    Bind(&OutputPage::releInversion, kReleInversion),
};

inline constexpr std::tuple kGps{
    Bind(&GpsPage::trackingOn, kGpsTrackingOn),
    BindPage<GpsPage>(TrackingPeriodRef{kGpsPeriodVal, kGpsPeriodUnit}),
    Bind(&GpsPage::transportSms, kGpsTransport),
    BindPage<GpsPage>(BlackBoxRef{kBbSavePeriod, kBbSavePeriodUnit}),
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

namespace kvx {

// The binding of a page's values, by the type of its struct.
constexpr const auto& BindingsOf(const GeneralPage&) {
    return bindings::kGeneral;
}
constexpr const auto& BindingsOf(const ConnectionPage&) {
    return bindings::kConnection;
}
constexpr const auto& BindingsOf(const ClockPage&) {
    return bindings::kClock;
}
constexpr const auto& BindingsOf(const PowerPage&) {
    return bindings::kPower;
}
constexpr const auto& BindingsOf(const GpsPage&) {
    return bindings::kGps;
}
constexpr const auto& BindingsOf(const ArmingPage&) {
    return bindings::kArming;
}
constexpr const auto& BindingsOf(const InputPage&) {
    return bindings::kInput;
}
constexpr const auto& BindingsOf(const OutputPage&) {
    return bindings::kOutput;
}

}  // namespace kvx
