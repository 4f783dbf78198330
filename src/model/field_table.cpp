// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_table.h"

#include <array>

#include "model/fields.h"

namespace kvx {
namespace {

using K = FieldKind;
using namespace fields;

// Collects the fields of one image at compile time: the declared constants, record by record,
// and the bits no page edits between them.
template <std::size_t Capacity>
struct FieldList {
    // Filled from the front; only the first `count` entries are real, and Shrink copies just
    // those.
    std::array<Field, Capacity> fields{};
    std::size_t count = 0;
    ImageId image = ImageId::Main;
    int base = 0;  // start of the record being declared, for the bits no page edits

    // Takes the record's copy of the field: offset moved by stride * record, page moved by
    // pageStep * record, and the record's key part set.
    template <FieldKind Kind>
    constexpr void Add(const FieldRef<Kind>& ref, int record = 0) {
        fields[count++] = ref.Record(record).field;
    }
    // Every member of a row of like fields, in the row's order, all for the same record.
    template <FieldKind Kind, std::size_t N>
    constexpr void Add(const std::array<FieldRef<Kind>, N>& row, int record = 0) {
        for (const FieldRef<Kind>& ref : row) Add(ref, record);
    }
    constexpr void Add(const Field& f) { fields[count++] = f; }
    // The second place of a field in two, where its bits lie in the image.
    template <FieldKind Kind>
    constexpr void AddHigh(const FieldRef<Kind>& ref, int record = 0) {
        // The record's second place as its own HighBits entry. Record also moves high.offset by
        // the stride, so the entry lands in the right record.
        fields[count++] = ref.Record(record).field.High();
    }
    // The offset is relative to `base`, and the image is the list's own. The entry gets no page,
    // key or caption. In the input loop, Spare(9, 7, 1) marks bit 7 of byte stride * n + 9.
    constexpr void Loose(int off, int bit, int width, K kind, int def = -1) {
        Field f{};
        f.image = image;
        f.offset = static_cast<std::uint16_t>(base + off);
        f.bit = static_cast<std::uint8_t>(bit);
        f.width = static_cast<std::uint16_t>(width);
        f.kind = kind;
        f.defaultValue = static_cast<std::int16_t>(def);
        fields[count++] = f;
    }
    constexpr void Spare(int off, int bit, int width) { Loose(off, bit, width, K::Spare); }
    // Reserved entries carry default 0, so the defaults clear them; Spare and Unused keep -1 and
    // hold what the image has.
    constexpr void Reserved(int off, int bit, int width) { Loose(off, bit, width, K::Reserved, 0); }
    // One entry of width 8 * bytes at bit 0 covers the whole run; Unused(140, 116) covers bytes
    // 140..255.
    constexpr void Unused(int off, int bytes) { Loose(off, 0, 8 * bytes, K::Unused); }
};

// N is the built list's count, known at compile time, so each table is an array of exactly its
// entries.
template <std::size_t N, std::size_t Capacity>
constexpr std::array<Field, N> Shrink(const FieldList<Capacity>& list) {
    std::array<Field, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = list.fields[i];
    return out;
}

constexpr auto BuildMain() {
    FieldList<512> l;
    l.image = ImageId::Main;
    for (int n = 0; n < kInputs.Records(); ++n) {
        // The first input record starts at byte 0; each next one is one stride further on.
        l.base = kInputs.stride * n;
        l.Add(kAverageTime, n);
        l.Add(kSensActLevel, n);
        l.Add(kZone24h, n);
        l.Add(kInputRecoveryTime, n);
        l.Add(kSensType, n);
        l.Add(kSensEn, n);
        l.Add(kAlarmDelay, n);
        l.Add(kReleToAlarm, n);
        l.Add(kZ24hAlarmBlock, n);
        l.Add(kActReleLists, n);
        l.Add(kActArmDisMode, n);
        l.Add(kPassReleLists, n);
        l.Add(kPassArmDisMode, n);
        l.Add(kLoBarrier, n);
        l.Add(kHiBarrier, n);
        l.Add(kGpsAction, n);
        l.Add(kListenNum, n);
        l.Spare(9, 7, 1);
    }
    for (int k = 0; k < kOutputs.Records(); ++k) {
        // The output records' base starts at the first pulse byte, so Spare(1, 4, 4) is bits 4..7
        // of the byte after each record's pulse byte.
        l.base = kRelePulse.field.offset + kOutputs.stride * k;
        l.Add(kRelePulse, k);
        l.Add(kReleEn, k);
        l.Add(kSmsControlEn, k);
        l.Add(kDtmfControlEn, k);
        l.Add(kReleInversion, k);
        l.Spare(1, 4, 4);
    }
    // From here the Spare, Reserved and Unused offsets are absolute. Without this reset they would
    // land relative to the last output record.
    l.base = 0;
    l.Add(kAck);
    l.Add(kControlOnlyList);
    l.Add(kDtmfControlOnlyList);
    l.Add(kDialPriority);
    l.Add(kRadioMute);
    l.Add(kDataProtocol);
    l.Spare(94, 7, 1);
    l.Add(kDtmfPassword);
    l.Add(kSmsPassword);
    l.Add(kPin);
    l.Add(kSmsCentre);
    l.Add(kPowerSignAverTime);
    l.Add(kExtPowerFault);
    l.Add(kPowerRecoveryTime);
    l.Add(kExtPowerRec);
    l.Add(kSendGpsOnPowerEv);
    l.Add(kSendGpsOnBatteryEv);
    l.Spare(119, 2, 6);
    l.Add(kAccDischargeVal);
    l.Add(kBatteryDischargeEventEn);
    l.Add(kDelayArm);
    l.Add(kArmMode);
    l.Add(kArmToReleLists);
    l.Spare(123, 6, 2);
    l.Add(kDisarmToReleLists);
    l.Spare(125, 6, 2);
    l.Add(kAdHint);
    l.Add(kSendGpsOnArm);
    l.Add(kSendGpsOnDisarm);
    l.Spare(126, 3, 5);
    l.Add(kIn8QualLev);
    l.Add(kAllLedsDis);
    l.Add(kActSvStBlinkEn);
    l.Reserved(127, 3, 5);
    // For each test point: the time's first place, bits 6..7 of that same byte as spare (base is
    // 0, so the offset is absolute), the time's second place, then the period.
    for (const TestPoint& point : kTestPoints) {
        l.Add(point.time);
        l.Spare(point.time.field.offset, 6, 2);
        l.AddHigh(point.time);
        l.Add(point.period);
    }
    l.Add(kGpsPeriodVal);
    l.Add(kGpsPeriodUnit);
    l.Add(kBbSavePeriod);
    l.Add(kBbSavePeriodUnit);
    l.Spare(137, 7, 1);
    l.Add(kJobsClearedByte);
    l.Add(kGpsTrackingOn);
    l.Add(kGpsTransport);
    l.Reserved(139, 2, 6);
    l.Unused(140, 116);
    return l;
}

// Each connection record is laid out from stride * k, with kDialGps's second place listed after
// the voice-data field; the base is reset before bytes 128..255 are marked unused.
constexpr auto BuildPhone() {
    FieldList<512> l;
    l.image = ImageId::Phone;
    for (int k = 0; k < kConnections.Records(); ++k) {
        l.base = kConnections.stride * k;
        l.Add(kPhoneNumber, k);
        l.Add(kDialCount, k);
        l.Add(kSmsCount, k);
        l.Add(kTranspPrior, k);
        l.Spare(9, 6, 1);
        l.Add(kNotAck, k);
        l.Add(kMaskDInputs, k);
        l.Add(kMaskDPower, k);
        l.Add(kMaskDArm, k);
        l.Add(kMaskDDisarm, k);
        l.Add(kMaskDTest, k);
        l.Add(kMaskSPower, k);
        l.Add(kMaskSArm, k);
        l.Add(kMaskSDisarm, k);
        l.Add(kMaskSTest, k);
        l.Add(kMaskSInputs, k);
        l.Add(kDialGps, k);
        l.Add(kSmsGps, k);
        l.Add(kVoiceData, k);
        l.AddHigh(kDialGps, k);
        l.Add(kGroupNum, k);
        l.Add(kOnLineTime, k);
        l.Add(kNotRcInCall, k);
        l.Spare(14, 7, 1);
        l.Add(kDialTranspWaitTime, k);
        l.Add(kSmsTranspWaitTime, k);
    }
    l.base = 0;
    l.Unused(128, 128);
    return l;
}

// Capacity 20 holds two entries per key plus the unused run. Base stays 0 here, so Unused(128,
// 128) is bytes 128..255.
constexpr auto BuildTouch() {
    FieldList<20> l;
    l.image = ImageId::Touch;
    for (int k = 0; k < kKeys.Records(); ++k) {
        l.Add(kKeyCode, k);
        l.Add(kUserName, k);
    }
    l.Unused(128, 128);
    return l;
}

// Capacity 40; Unused(248, 8) marks bytes 248..255.
constexpr auto BuildText() {
    FieldList<40> l;
    l.image = ImageId::Text;
    for (int s = 0; s < kInputTexts.Records(); ++s) {
        l.Add(kSensName, s);
        l.Add(kSensActSt, s);
        l.Add(kSensPassSt, s);
    }
    for (int k = 0; k < kOutputTexts.Records(); ++k) l.Add(kReleName, k);
    l.Unused(248, 8);  // after the last output name
    return l;
}

// All four lists are built once, during compilation.
constexpr auto kMainList = BuildMain();
constexpr auto kPhoneList = BuildPhone();
constexpr auto kTouchList = BuildTouch();
constexpr auto kTextList = BuildText();

// Trimmed copies; only these arrays are used at run time.
constexpr auto kMain = Shrink<kMainList.count>(kMainList);
constexpr auto kPhone = Shrink<kPhoneList.count>(kPhoneList);
constexpr auto kTouch = Shrink<kTouchList.count>(kTouchList);
constexpr auto kText = Shrink<kTextList.count>(kTextList);

}  // namespace

// Spans over static arrays, so they stay valid for the whole program.
std::span<const Field> MainFields() {
    return kMain;
}
std::span<const Field> PhoneFields() {
    return kPhone;
}
std::span<const Field> TouchFields() {
    return kTouch;
}
std::span<const Field> TextFields() {
    return kText;
}

// An empty span for a value outside the enum.
std::span<const Field> FieldsOf(ImageId image) {
    switch (image) {
        case ImageId::Main:
            return MainFields();
        case ImageId::Phone:
            return PhoneFields();
        case ImageId::Touch:
            return TouchFields();
        case ImageId::Text:
            return TextFields();
    }
    return {};
}

// A negative page gives an empty list. Otherwise the fields come in image order (kImageIds), and
// within an image in table order. They are copies, so callers may change them.
std::vector<Field> FieldsOfPage(int pageType) {
    std::vector<Field> out;
    if (pageType < 0) return out;
    for (const ImageId id : kImageIds) {
        for (const Field& f : FieldsOf(id)) {
            if (f.pageType == pageType) out.push_back(f);
        }
    }
    return out;
}

}  // namespace kvx
