// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every field a page edits, declared once as a typed constant: where its bits are, the control
// that edits it (the window binds widgets by that name), its caption, items or unit, its default
// and its stable key. The field table (field_table.h) is assembled from these constants; the
// pages, the codecs and the dump name fields only through them.
#include <array>
#include <string_view>

#include "model/control_names.h"
#include "model/field_ref.h"
#include "model/item_lists.h"
#include "model/page_type.h"

namespace kvx::fields {

using K = FieldKind;
using Names = std::array<std::string_view, 8>;

// ---- Where the records lie ----------------------------------------------------------------

inline constexpr std::array<std::string_view, 1> kGeneralKey{"general"};
// A single-record page has a one-name key array. make::At takes keys[0] as the record part of each
// key it builds, so "power" becomes the first part of every key on the power page.
inline constexpr std::array<std::string_view, 1> kPowerKey{"power"};
inline constexpr std::array<std::string_view, 1> kArmingKey{"arming"};
inline constexpr std::array<std::string_view, 1> kClockKey{"clock"};
inline constexpr std::array<std::string_view, 1> kGpsKey{"gps"};
// The entry at index n names connection record n. make::At only ever takes entry 0, and the
// record's own name replaces it per record, as the comment on make::Key says.
inline constexpr Names kConnectionKeys{"connection.1", "connection.2", "connection.3",
                                       "connection.4", "connection.5", "connection.6",
                                       "connection.7", "connection.8"};
inline constexpr Names kInputKeys{"input.1", "input.2", "input.3", "input.4",
                                  "input.5", "input.6", "input.7", "input.8"};
// There are seven output records: the two relays first, then the five outputs. kOutputMembers,
// kReleEnCaptions and the seven lists of make::Actions use the same order.
inline constexpr std::array<std::string_view, 7> kOutputKeys{
    "relay.1", "relay.2", "output.1", "output.2", "output.3", "output.4", "output.5"};
inline constexpr Names kKeyKeys{"key.1", "key.2", "key.3", "key.4",
                                "key.5", "key.6", "key.7", "key.8"};

// For a single-record page, the third argument (the stride, as KeyRecord in field_value.cpp reads
// it from kKeys) is 0. Each field's offset is then its absolute byte in the main image.
inline constexpr RecordPlace kGeneral{ImageId::Main, kGeneralPage, 0, 0, kGeneralKey};
inline constexpr RecordPlace kClock{ImageId::Main, kClockPage, 0, 0, kClockKey};
inline constexpr RecordPlace kPower{ImageId::Main, kPowerPage, 0, 0, kPowerKey};
inline constexpr RecordPlace kGps{ImageId::Main, kGpsPage, 0, 0, kGpsKey};
inline constexpr RecordPlace kArming{ImageId::Main, kArmingPage, 0, 0, kArmingKey};
// With a 16-byte stride, a connection field at offset o lies at o + 16n for record n. For example,
// the phone number of connection 3 (n = 2) starts at byte 32 of the phone image. Eight records
// fill bytes 0..127.
inline constexpr RecordPlace kConnections{ImageId::Phone, kFirstConnectionPage, 16, 1,
                                          kConnectionKeys};
// Each touch-key record is 16 bytes: the 8-byte code at 0 and the 8-byte name at 8. KeyRecord
// divides a field's offset, less the code's offset, by this stride. A name at offset 40 gives (40
// - 0) / 16 = record 2.
inline constexpr RecordPlace kKeys{ImageId::Touch, kArmingPage, 16, 0, kKeyKeys};
// Ten bytes a record for eight inputs fill main-image bytes 0..79. The three 8-byte input texts at
// 0, 8 and 16 make up the 24-byte record in the text image, which runs 0..191.
inline constexpr RecordPlace kInputs{ImageId::Main, kFirstInputPage, 10, 1, kInputKeys};
inline constexpr RecordPlace kInputTexts{ImageId::Text, kFirstInputPage, 24, 1, kInputKeys};
// Output records are 2 bytes from offset 80, so seven of them take bytes 80..93, just below the
// general page's byte 94. Their 8-byte names in the text image start at 192, after the input
// texts.
inline constexpr RecordPlace kOutputs{ImageId::Main, kFirstOutputPage, 2, 1, kOutputKeys};
inline constexpr RecordPlace kOutputTexts{ImageId::Text, kFirstOutputPage, 8, 1, kOutputKeys};

// ---- Captions and key parts shared by rows of like fields ---------------------------------

inline constexpr Names kInputLabels{"Вх.1", "Вх.2", "Вх.3", "Вх.4", "Вх.5", "Вх.6", "Вх.7", "Вх.8"};
// Entry i is the member part of the key for input i + 1. make::InputFlags pairs it with
// kInputLabels[i] and with bit i of the flag byte.
inline constexpr Names kInputMembers{"input_1", "input_2", "input_3", "input_4",
                                     "input_5", "input_6", "input_7", "input_8"};
// make::Actions uses these as the member part of each action list's key, index for index with
// kOutputLabels and the seven controls it is given.
inline constexpr std::array<std::string_view, 7> kOutputMembers{
    "relay_1", "relay_2", "output_1", "output_2", "output_3", "output_4", "output_5"};
// Index n serves test point n in kTestPoints, both as the caption of its time and period fields
// and as their key name.
inline constexpr std::array<std::string_view, 4> kPointLabels{"Точка 1", "Точка 2", "Точка 3",
                                                              "Точка 4"};
inline constexpr std::array<std::string_view, 4> kPointKeys{"test_1", "test_2", "test_3", "test_4"};
// These are the row captions of the touch-key grid. The code and name fields take entry 0 as their
// group and the whole array as recordGroups.
inline constexpr Names kKeyRows{"Ключ 1", "Ключ 2", "Ключ 3", "Ключ 4",
                                "Ключ 5", "Ключ 6", "Ключ 7", "Ключ 8"};
// There is one caption per output record, in kOutputKeys order. kReleEn takes them as its
// recordCaptions.
inline constexpr std::array<std::string_view, 7> kReleEnCaptions{
    "Разрешено", "Разрешено", "Разрешен", "Разрешен", "Разрешен", "Разрешен", "Разрешен"};

// These are group captions shared by fields that are declared apart. A field passes one of them as
// its group, or {} for none.
inline constexpr std::string_view kActGroup = "При переходе в акт. сост.";
inline constexpr std::string_view kPassGroup = "При переходе в пасс. сост.";
inline constexpr std::string_view kArmGroup = "При переходе в реж. ОХРАНА";
inline constexpr std::string_view kDisarmGroup = "Переход в НАБЛЮДЕНИЕ";
inline constexpr std::string_view kDialGroup = "Дозвон";
inline constexpr std::string_view kSmsGroup = "SMS";
inline constexpr std::string_view kPowerGroup = "Внешнее питание";
inline constexpr std::string_view kBatteryGroup = "Аккумулятор";
inline constexpr std::string_view kIndicationGroup = "Индикация";
inline constexpr std::string_view kSecurityGroup = "Безопасность";
inline constexpr std::string_view kTestGroup = "Точки выдачи тестового SMS,  ЧЧ:ММ - Ч";
inline constexpr std::string_view kBlackBoxGroup = "Регистратор координат - \"Черный ящик\"";

// ---- Makers, one per shape of declaration -------------------------------------------------

namespace make {

// The key's record part is the first record's; FieldRef::Record puts in each record's own.
struct Key {
    // name is the key part after the record, and member the optional part after it. For example,
    // kMaskDPower of the first connection gets the key {"connection.1", "dial", "power"}.
    std::string_view name;
    std::string_view member{};
};

// Fills only where the field lies and how it is shown. Offset and width are narrowed to 16 bits
// and bit to 8 bits, so the values passed must fit them. The page type is the place's first page.
// Items, unit, limits and default stay as the value-initialised Field left them, for the makers
// below to set.
constexpr Field At(const RecordPlace& p, int off, int bit, int width, K kind,
                   std::string_view control, std::string_view caption, std::string_view group,
                   Key key) {
    Field f{};
    f.image = p.image;
    f.offset = static_cast<std::uint16_t>(off);
    f.bit = static_cast<std::uint8_t>(bit);
    f.width = static_cast<std::uint16_t>(width);
    f.kind = kind;
    f.control = control;
    f.caption = caption;
    f.group = group;
    f.pageType = p.firstPage;
    f.key = {p.keys[0], key.name, key.member};
    return f;
}

// A flag is one bit wide. def becomes defaultValue as a 16-bit number; it is 0 or 1 in every flag
// declared here.
constexpr FieldRef<K::Flag> Flag(const RecordPlace& p, int off, int bit, std::string_view control,
                                 std::string_view caption, std::string_view group, int def,
                                 Key key) {
    Field f = At(p, off, bit, 1, K::Flag, control, caption, group, key);
    f.defaultValue = static_cast<std::int16_t>(def);
    return {f, p};
}

// This maker also builds the GpsBox, Radio, CallDuration and PulseLength fields by passing another
// Kind. Items, width and default are stored the same way for each. Settings a kind needs beyond
// these (high, codes, limits) are assigned afterwards.
template <K Kind = K::List>
constexpr FieldRef<Kind> List(const RecordPlace& p, int off, int bit, int width,
                              std::string_view control, std::string_view caption,
                              std::string_view group, ItemList items, int def, Key key) {
    Field f = At(p, off, bit, width, Kind, control, caption, group, key);
    f.items = items;
    f.defaultValue = static_cast<std::int16_t>(def);
    return {f, p};
}

// limits is kept as a pointer and may be null; the black-box period and the test times pass
// nullptr. scale defaults to 1, and the alarm delay passes 2. TestTime fields reuse this maker
// with no unit.
template <K Kind = K::Number>
constexpr FieldRef<Kind> Number(const RecordPlace& p, int off, int bit, int width,
                                std::string_view control, std::string_view caption,
                                std::string_view group, std::string_view unit, int def, Key key,
                                const UpDownLimits* limits, int scale = 1) {
    Field f = At(p, off, bit, width, Kind, control, caption, group, key);
    f.unit = unit;
    f.scale = static_cast<std::uint8_t>(scale);
    f.limits = limits;
    f.defaultValue = static_cast<std::int16_t>(def);
    return {f, p};
}

// A byte run starts at bit 0 and is 8 * bytes bits wide. For example, the 9-byte phone number is
// 72 bits. No items or default are set.
template <K Kind>
constexpr FieldRef<Kind> Bytes(const RecordPlace& p, int off, int bytes, std::string_view control,
                               std::string_view caption, std::string_view group, Key key) {
    return {At(p, off, 0, 8 * bytes, Kind, control, caption, group, key), p};
}

// Seven 2-bit action lists (relays, then outputs): four from bit 0 of one byte, three in the next.
constexpr std::array<FieldRef<K::List>, 7> Actions(const RecordPlace& p, int off,
                                                   const std::array<std::string_view, 7>& controls,
                                                   std::string_view group, std::string_view name) {
    std::array<FieldRef<K::List>, 7> row{};
    for (std::size_t i = 0; i < 7; ++i) {
        // List i lies in byte off + i / 4 at bit 2 * (i % 4). For i = 5 that gives byte off + 1,
        // bit 2. The seven lists therefore cover all of the first byte and bits 0..5 of the
        // second, each defaulting to item 0.
        row[i] =
            List(p, off + static_cast<int>(i / 4), static_cast<int>(2 * (i % 4)), 2, controls[i],
                 kOutputLabels[i], group, kActionItems, 0, {name, kOutputMembers[i]});
    }
    return row;
}

// Eight flags in one byte, one an input.
constexpr std::array<FieldRef<K::Flag>, 8> InputFlags(const RecordPlace& p, int off,
                                                      const Names& controls, std::string_view group,
                                                      std::string_view name) {
    std::array<FieldRef<K::Flag>, 8> row{};
    for (std::size_t i = 0; i < 8; ++i) {
        // Input i + 1 is bit i of the byte, and every flag defaults to 0.
        row[i] = Flag(p, off, static_cast<int>(i), controls[i], kInputLabels[i], group, 0,
                      {name, kInputMembers[i]});
    }
    return row;
}

}  // namespace make

// ---- General page -------------------------------------------------------------------------

inline constexpr auto kAck =
    make::Flag(kGeneral, 94, 0, "CheckBoxACK", "Всегда пдтверждать выполнение SMS команды",
               kSecurityGroup, 1, {"confirm_sms"});
// Byte 94 holds the security flags in bits 0..2, the dial priority in bits 3..4, radio silence in
// bit 5 and the data protocol in bit 6.
inline constexpr auto kControlOnlyList = make::Flag(kGeneral, 94, 1, "CheckBoxControlOnlyList",
                                                    "SMS управление только с телефонов из списка",
                                                    kSecurityGroup, 1, {"sms_only_listed"});
inline constexpr auto kDtmfControlOnlyList = make::Flag(
    kGeneral, 94, 2, "CheckBoxDTMFControlOnlyList", "DTMF управление только с телефонов из списка",
    kSecurityGroup, 1, {"dtmf_only_listed"});
inline constexpr auto kDialPriority = make::List(kGeneral, 94, 3, 2, "ComboBoxDialPriority",
                                                 "Принцип чередования соединений при дозвоне", {},
                                                 kDialPriorityItems, 0, {"dial_priority"});
// Here the group carries the function and the caption only the check box's own text, "Включен".
inline constexpr auto kRadioMute = make::Flag(kGeneral, 94, 5, "CheckBoxRadioMute", "Включен",
                                              "Режим радиомолчания", 0, {"radio_silence"});
inline constexpr auto kDataProtocol = make::List(kGeneral, 94, 6, 1, "ComboBoxDATAProtocol",
                                                 "Тип модемного соединения для исходящих вызовов",
                                                 {}, kDataProtocolItems, 0, {"data_protocol"});
// The security texts lie end to end: the DTMF password in 95..96, the SMS password in 97..104, the
// PIN in 105..108 and the SMS centre in 109..117. The power page's byte 118 follows them.
inline constexpr auto kDtmfPassword = make::Bytes<K::DtmfPassword>(
    kGeneral, 95, 2, "MaskEditDTMFPass", "Пароль доступа для DTMF управления", kSecurityGroup,
    {"dtmf_password"});
inline constexpr auto kSmsPassword = make::Bytes<K::SmsPassword>(
    kGeneral, 97, 8, "MaskEditPassword", "Пароль доступа для SMS управления", kSecurityGroup,
    {"sms_password"});
inline constexpr auto kPin =
    make::Bytes<K::Pin>(kGeneral, 105, 4, "MaskEditPIN", "PIN код", kSecurityGroup, {"pin"});
inline constexpr auto kSmsCentre = make::Bytes<K::SmsCentre>(
    kGeneral, 109, 9, "MaskEditSMSCA", "Номер телефона SMS центра", kSecurityGroup, {"sms_centre"});

// ---- Connection pages (phone image, 16 bytes a record) ------------------------------------

inline constexpr auto kPhoneNumber =
    make::Bytes<K::PhoneNumber>(kConnections, 0, 9, "MaskEditPhone", "Номер", {}, {"number"});
// Byte 9 of a connection record holds the dial attempts in bits 0..1, the SMS attempts in 2..3,
// the transport priority in 4..5 and the delivered-on-answer flag in bit 7.
inline constexpr auto kDialCount =
    make::List(kConnections, 9, 0, 2, "ComboBoxDialCount", "Количество", kDialGroup,
               kAttemptCountItems, 0, {"dial", "attempts"});
inline constexpr auto kSmsCount =
    make::List(kConnections, 9, 2, 2, "ComboBoxSMSCount", "Количество", kSmsGroup,
               kAttemptCountItems, 0, {"sms", "attempts"});
inline constexpr auto kTranspPrior =
    make::List(kConnections, 9, 4, 2, "ComboBoxTranspPrior", "Приоритет транспорта", {},
               kTranspPriorItems, 0, {"transport_priority"});
inline constexpr auto kNotAck =
    make::Flag(kConnections, 9, 7, "CheckBoxNotACK", "Для доставки достаточно дозвониться", {}, 0,
               {"delivered_on_answer"});
// Byte 10 is the dial mask with one bit per input. Byte 11 holds the dial event bits 0..3 and the
// SMS event bits 4..7. Byte 12 is the SMS input mask. The control names come from the enclosing
// kvx namespace.
inline constexpr auto kMaskDInputs =
    make::InputFlags(kConnections, 10, ::kvx::kMaskDInput, kDialGroup, "dial");
inline constexpr auto kMaskDPower =
    make::Flag(kConnections, 11, 0, "CheckBoxMaskDPower", "Неисправность питания", kDialGroup, 0,
               {"dial", "power"});
inline constexpr auto kMaskDArm =
    make::Flag(kConnections, 11, 1, "CheckBoxMaskDArm", "ОХРАНА", kDialGroup, 0, {"dial", "arm"});
inline constexpr auto kMaskDDisarm = make::Flag(kConnections, 11, 2, "CheckBoxMaskDDisarm",
                                                "НАБЛЮДЕНИЕ", kDialGroup, 0, {"dial", "disarm"});
inline constexpr auto kMaskDTest =
    make::Flag(kConnections, 11, 3, "CheckBoxMaskDTest", "Тестовое сообщение", kDialGroup, 0,
               {"dial", "test"});
inline constexpr auto kMaskSPower =
    make::Flag(kConnections, 11, 4, "CheckBoxMaskSPower", "Неисправность питания", kSmsGroup, 0,
               {"sms", "power"});
inline constexpr auto kMaskSArm =
    make::Flag(kConnections, 11, 5, "CheckBoxMaskSArm", "ОХРАНА", kSmsGroup, 0, {"sms", "arm"});
inline constexpr auto kMaskSDisarm = make::Flag(kConnections, 11, 6, "CheckBoxMaskSDisarm",
                                                "НАБЛЮДЕНИЕ", kSmsGroup, 0, {"sms", "disarm"});
inline constexpr auto kMaskSTest = make::Flag(kConnections, 11, 7, "CheckBoxMaskSTest",
                                              "Тестовое сообщение", kSmsGroup, 0, {"sms", "test"});
inline constexpr auto kMaskSInputs =
    make::InputFlags(kConnections, 12, ::kvx::kMaskSInput, kSmsGroup, "sms");
// The three-state GPS box: bit 0 sends the current coordinate, bit 4 the stored track too.
inline constexpr auto kDialGps = [] {
    auto f = make::List<K::GpsBox>(kConnections, 13, 0, 1, "CheckBoxDGPS", "GPS", kDialGroup, {}, 0,
                                   {"dial", "gps"});
    // high names the second bit as {offset, bit, width} in the same record-relative terms as the
    // field itself. Bit 4 of byte 13 lies between the call type in bits 2..3 and the group in bits
    // 5..7.
    f.field.high = {13, 4, 1};
    return f;
}();
// The SMS side's GPS box is a plain two-state flag at bit 1. Only the dial side has the
// three-state box.
inline constexpr auto kSmsGps =
    make::Flag(kConnections, 13, 1, "CheckBoxSGPS", "GPS", kSmsGroup, 0, {"sms", "gps"});
inline constexpr auto kVoiceData =
    make::List(kConnections, 13, 2, 2, "ComboBoxVoiceData", "Тип соединения", {}, kVoiceDataItems,
               0, {"call_type"});
// The default group of connection N is N.
inline constexpr auto kGroupNum = [] {
    auto f = make::List(kConnections, 13, 5, 3, "ComboBoxGroupNum", "принадлежит группе", {},
                        kGroupNumItems, 0, {"group"});
    // defaultIsRecord makes the default follow the record, so defaultValue 0 here does not give
    // connection 1 its default on its own.
    f.defaultIsRecord = true;
    return f;
}();
// Item 0 is 0, item 1 (set by DTMF) 61, item N >= 2 is N - 1 seconds.
constexpr int kCallDurationByDtmf = 61;
// Worked numbers: item 0 gives code 0, item 1 gives 61, and item 5 gives 4. An index of -1, or one
// at or past the list's end, gives 62, which still fits the 6-bit field, since its largest value
// is 63.
constexpr int OnLineTimeCode(int item) {
    if (item == 0) return 0;
    if (item == 1) return kCallDurationByDtmf;
    if (item >= 2 && item < static_cast<int>(kOnLineTimeItems.size())) return item - 1;
    // No selection: the window has always written item index - 1, cut to 6 bits, which is 62.
    return 62;
}
// This is the inverse of OnLineTimeCode: code 4 gives item 5 and code 61 gives item 1. A code
// whose item would fall at or past the list's end, such as the 62 written for no selection when
// the list is that short, gives -1.
constexpr int OnLineTimeItem(int code) {
    if (code == 0) return 0;
    if (code == kCallDurationByDtmf) return 1;
    const int item = code + 1;
    return item < static_cast<int>(kOnLineTimeItems.size()) ? item : -1;
}
inline constexpr ItemCodes kOnLineTimeCodes{OnLineTimeCode, OnLineTimeItem};
inline constexpr auto kOnLineTime = [] {
    auto f = make::List<K::CallDuration>(kConnections, 14, 0, 6, "ComboBoxOnLineTime",
                                         "Продолжительность соединения", {}, kOnLineTimeItems, 0,
                                         {"call_duration"});
    // With codes set, the call-duration list goes through kOnLineTimeCodes rather than storing the
    // item index directly in its 6 bits.
    f.field.codes = &kOnLineTimeCodes;
    return f;
}();
// The reject-calls flag takes bit 6 of byte 14, just above the 6-bit call duration in bits 0..5.
inline constexpr auto kNotRcInCall =
    make::Flag(kConnections, 14, 6, "CheckBoxNotRcInCall",
               "Отбивать входяще вызовы (DTMF управление невозможно)", {}, 0, {"reject_calls"});
// Byte 15 holds two 4-bit lists: dial in bits 0..3 and SMS in 4..7. Both default to 15, the
// largest value 4 bits hold.
inline constexpr auto kDialTranspWaitTime =
    make::List(kConnections, 15, 0, 4, "ComboBoxDialTranspWaitTime",
               "Снять данные с передачи, если не переданны за", kDialGroup, kTranspWaitTimeItems,
               15, {"dial", "give_up_after"});
inline constexpr auto kSmsTranspWaitTime =
    make::List(kConnections, 15, 4, 4, "ComboBoxSMSTranspWaitTime",
               "Снять данные с передачи, если не переданны за", kSmsGroup, kTranspWaitTimeItems, 15,
               {"sms", "give_up_after"});

// ---- Clock page: four test points ---------------------------------------------------------

// The time box: the minute in bits 0-5 of the point's first byte, the hour in bits 0-4 of the
// second. A stored time out of range (a minute past 59, an hour past 23) switches the point off.
inline constexpr int kLastTestHour = 23;
inline constexpr int kLastTestMinute = 59;

// Pairs the two fields that share a test point's second byte: the hour bits of the time and the
// 3-bit period above them.
struct TestPoint {
    FieldRef<K::TestTime> time;
    FieldRef<K::List> period;
};

inline constexpr std::array<TestPoint, 4> kTestPoints = [] {
    std::array<TestPoint, 4> points{};
    for (std::size_t n = 0; n < 4; ++n) {
        // Point n starts at byte 128 + 2n, so the four points take bytes 128..135. Each point's
        // first byte holds only the minute.
        const int at = 128 + 2 * static_cast<int>(n);
        points[n].time =
            make::Number<K::TestTime>(kClock, at, 0, 6, kTestTimeEdits[n], kPointLabels[n],
                                      kTestGroup, {}, 0, {kPointKeys[n], "time"}, nullptr);
        // The hour is the 5 bits at bit 0 of the next byte. StoreTestTime joins them as minute |
        // hour << 6, so 13:45 is stored as 45 + 13 * 64 = 877. The test times carry no limits
        // pointer; StoreTestTime checks them against kLastTestHour and kLastTestMinute instead.
        points[n].time.field.high = {static_cast<std::uint16_t>(at + 1), 0, 5};
        // The period's bits 5..7 share byte at + 1 with the hour's bits 0..4, so the two fields
        // never overlap.
        points[n].period = make::List(kClock, at + 1, 5, 3, kTestTimeLists[n], kPointLabels[n],
                                      kTestGroup, kTestTimeItems, 0, {kPointKeys[n], "period"});
    }
    return points;
}();

// ---- Power page (power, battery, indication) ----------------------------------------------

inline constexpr auto kPowerSignAverTime =
    make::List(kPower, 118, 0, 3, "ComboBoxPowerSignAverTime", "Время усреднения сигнала",
               kPowerGroup, kPowerSignAverTimeItems, 3, {"external_average_time"});
inline constexpr auto kExtPowerFault =
    make::Flag(kPower, 118, 3, "CheckBoxExtPowerFault", "Формировать сообщение при падении",
               kPowerGroup, 1, {"external_fault_message"});
inline constexpr auto kPowerRecoveryTime =
    make::List(kPower, 118, 4, 3, "ComboBoxRecoveryTime", "Формировать сообщения не чаще",
               kPowerGroup, kRecoveryTimeItems, 4, {"external_message_interval"});
inline constexpr auto kExtPowerRec =
    make::Flag(kPower, 118, 7, "CheckBoxExtPowerRec", "Формировать сообщение при восстановлении",
               kPowerGroup, 1, {"external_restore_message"});
inline constexpr auto kSendGpsOnPowerEv = make::Flag(
    kPower, 119, 0, "CheckBoxSendGPS_onPowerEv",
    "Послать один GPS отчет при падении или восстановл.", kPowerGroup, 0, {"external_gps_report"});
inline constexpr auto kSendGpsOnBatteryEv =
    make::Flag(kPower, 119, 1, "CheckBoxSendGPS_onBatteryEv", "Послать один GPS отчет при разряде",
               kBatteryGroup, 0, {"battery_gps_report"});
// Seven bits allow values up to 127, and kAccDischargeLimits narrows them further. Bit 7 of byte
// 120 holds the discharge-message flag.
inline constexpr auto kAccDischargeVal = make::Number(
    kPower, 120, 0, 7, "EditAccDischargeVal", "Считать разрядом значение меньше или равное, %",
    kBatteryGroup, "%", 20, {"battery_discharge_level"}, &kAccDischargeLimits);
inline constexpr auto kBatteryDischargeEventEn = make::Flag(
    kPower, 120, 7, "CheckBoxBatteryDischargeEventEn", "Формировать сообщение при разряде",
    kBatteryGroup, 1, {"battery_discharge_message"});
// Byte 127 holds the three indication flags in bits 0..2.
inline constexpr auto kIn8QualLev = make::Flag(
    kPower, 127, 0, "CheckBoxIn8QualLev", "Индикатор IN8 показывает уровень принимаемого сигнала",
    kIndicationGroup, 0, {"in8_signal_level"});
inline constexpr auto kAllLedsDis = make::Flag(kPower, 127, 1, "CheckBoxAllLedsDis",
                                               "Выключить все индикаторы, кроме POWER/NET и ARM",
                                               kIndicationGroup, 0, {"leds_off"});
inline constexpr auto kActSvStBlinkEn = make::Flag(
    kPower, 127, 2, "CheckBoxActSvStBlinkEn", "Показывать прошедшую активность входов вспышками",
    kIndicationGroup, 0, {"activity_blink"});

// ---- Arming page (arming input and its touch-memory keys) ---------------------------------

inline constexpr auto kDelayArm = make::Number(
    kArming, 121, 0, 6, "EditDelayARM", "Задержка взвода после поступления активного уровня, С", {},
    "С", 0, {"delay"}, &kDelayArmLimits);
// Byte 121 holds the arming delay in bits 0..5 and the input mode's radio group in bits 6..7.
inline constexpr auto kArmMode = make::List<K::Radio>(
    kArming, 121, 6, 2, "RadioButtonPulsAD", "Режим входа", {}, kArmModeItems, 0, {"mode"});
// The arm actions take bytes 122..123 and the disarm actions 124..125. Byte 126 then holds the
// message names item and the two GPS report flags in bits 0..2.
inline constexpr auto kArmToReleLists =
    make::Actions(kArming, 122, ::kvx::kArmToRele, kArmGroup, "arm");
inline constexpr auto kDisarmToReleLists =
    make::Actions(kArming, 124, ::kvx::kDisarmToRele, kDisarmGroup, "disarm");
inline constexpr auto kAdHint =
    make::List(kArming, 126, 0, 1, "ComboBoxADHint", "В сообщении передавать", {}, kAdHintItems, 1,
               {"message_names"});
inline constexpr auto kSendGpsOnArm =
    make::Flag(kArming, 126, 1, "CheckBoxSendGPS_onARM", "Послать один GPS отчет", kArmGroup, 0,
               {"arm", "gps_report"});
inline constexpr auto kSendGpsOnDisarm =
    make::Flag(kArming, 126, 2, "CheckBoxSendGPS_onDISARM", "Послать один GPS отчет", kDisarmGroup,
               0, {"disarm", "gps_report"});
// The key grid: one control, a code and a name a row.
inline constexpr auto kKeyCode = [] {
    // The code and the name share the one grid control, so only the kind tells them apart. Eight
    // bytes hold the 16 hexadecimal digits the key-code text takes.
    auto f = make::Bytes<K::KeyCode>(kKeys, 0, 8, "StringGrid1", "Код ключа TOUCH", kKeyRows[0],
                                     {"code"});
    f.recordGroups = kKeyRows;
    return f;
}();
inline constexpr auto kUserName = [] {
    // The name follows the code in the same 16-byte record, at offset 8. KeyRecord therefore
    // subtracts the code's offset, not the name's, to find the row.
    auto f = make::Bytes<K::UserName>(kKeys, 8, 8, "StringGrid1", "Имя пользователя", kKeyRows[0],
                                      {"name"});
    f.recordGroups = kKeyRows;
    return f;
}();

// ---- GPS page -----------------------------------------------------------------------------

inline constexpr auto kGpsPeriodVal =
    make::Number(kGps, 136, 0, 6, "EditGPSPeriodVal", "Период автотрекинга", {}, {}, 1,
                 {"tracking_period"}, &kGpsPeriodLimits);
inline constexpr auto kGpsPeriodUnit =
    make::List(kGps, 136, 6, 2, "ComboBoxGPSPeriodUnit", "Период автотрекинга", {},
               kGpsPeriodUnitItems, 1, {"tracking_period_unit"});
// Byte 137 holds the black-box period in bits 0..5, with no limits pointer, and its 1-bit unit at
// bit 6.
inline constexpr auto kBbSavePeriod =
    make::Number(kGps, 137, 0, 6, "EditBBSavePeriod", "Период записи", kBlackBoxGroup, {}, 0,
                 {"black_box_period"}, nullptr);
inline constexpr auto kBbSavePeriodUnit =
    make::List(kGps, 137, 6, 1, "BBSavePeriodUnit", "Период записи", kBlackBoxGroup,
               kBbSavePeriodUnitItems, 0, {"black_box_period_unit"});
// No page edits it: a full program leaves it 0, and the jobs' verification and the unsaved check
// do not count it.
inline constexpr Field kJobsClearedByte = [] {
    // This field is built by hand rather than through make::At: it has no control, caption or key.
    // Its Reserved kind makes StoreValueText refuse it with "no page edits this field".
    Field f{};
    f.offset = 138;
    f.width = 8;
    f.kind = K::Reserved;
    f.defaultValue = 0;
    return f;
}();
// Byte 139 holds tracking on/off in bit 0 and the transport radio group in bit 1.
inline constexpr auto kGpsTrackingOn =
    make::Flag(kGps, 139, 0, "CheckBoxGPSTrackingOn", "GPS - трекинг включен", {}, 0, {"tracking"});
inline constexpr auto kGpsTransport =
    make::List<K::Radio>(kGps, 139, 1, 1, "RadioButtonTrSMS", "Вид транспорта автотрекинга", {},
                         kGpsTransportItems, 0, {"tracking_transport"});

// ---- Input pages (main image, 10 bytes a record; three texts in the text image) -----------

inline constexpr auto kAverageTime =
    make::List(kInputs, 0, 0, 4, "ComboBoxAverageTime", "Время усреднения входного сгнала", {},
               kAverageTimeItems, 0, {"average_time"});
inline constexpr auto kSensActLevel =
    make::List(kInputs, 0, 4, 3, "ComboBoxSensActLevel", "Активный входной уровень", {},
               kSensActLevelItems, 0, {"active_level"});
inline constexpr auto kZone24h =
    make::Flag(kInputs, 0, 7, "CheckBox24HZone",
               "Всегда контролировать этот вход (24 часа в сутки)", {}, 0, {"zone_24h"});
inline constexpr auto kInputRecoveryTime =
    make::Number(kInputs, 1, 0, 6, "EditRecoveryTime",
                 "Время восстановления опроса датчика после срабатывания, Мин", {}, "Мин", 0,
                 {"recovery_time"}, &kRecoveryTimeLimits);
inline constexpr auto kSensType =
    make::List(kInputs, 1, 6, 1, "ComboBoxSensType", "Тип входа", {}, kSensTypeItems, 0, {"type"});
inline constexpr auto kSensEn =
    make::Flag(kInputs, 1, 7, "CheckBoxSensEn", "Разрешен", {}, 0, {"enabled"});
// Stored in 2-second units.
inline constexpr auto kAlarmDelay =
    make::Number(kInputs, 2, 0, 6, "EditAlarmDelay",
                 "Задержка выдачи сигнального сообщения и управления реле при активизации входа, С",
                 {}, "С", 0, {"alarm_delay"}, &kAlarmDelayLimits, 2);
inline constexpr auto kReleToAlarm =
    make::Flag(kInputs, 2, 6, "CheckBoxReleToAlarm",
               "Все реле/выходы управляется тревожным событием", {}, 1, {"outputs_on_alarm"});
inline constexpr auto kZ24hAlarmBlock = make::Flag(
    kInputs, 2, 7, "CheckBoxZ24HAlarmBlock",
    "Отменить отложенные тревоги у входов в 24-х часовой зоне", {}, 0, {"cancel_delayed_alarms"});
inline constexpr auto kActReleLists =
    make::Actions(kInputs, 3, ::kvx::kActRele, kActGroup, "active");
// The active actions fill byte 3 and bits 0..5 of byte 4, which leaves bits 6..7 of byte 4 for the
// mode. The passive side repeats this layout in bytes 5..6.
inline constexpr auto kActArmDisMode =
    make::List(kInputs, 4, 6, 2, "ComboBoxActArmDisMode", "Изменить режим на", kActGroup,
               kArmDisModeItems, 0, {"active", "mode"});
inline constexpr auto kPassReleLists =
    make::Actions(kInputs, 5, ::kvx::kPassRele, kPassGroup, "passive");
inline constexpr auto kPassArmDisMode =
    make::List(kInputs, 6, 6, 2, "ComboBoxPassArmDisMode", "Изменить режим на", kPassGroup,
               kArmDisModeItems, 0, {"passive", "mode"});
// Both barriers are full bytes, 7 and 8 of the record, sharing kBarrierLimits. Their defaults are
// 0x55 (85) and 0xAA (170).
inline constexpr auto kLoBarrier =
    make::Number(kInputs, 7, 0, 8, "TrackBarLoBarrier", "нижняя", "Границы тревожной зоны", {},
                 0x55, {"low_barrier"}, &kBarrierLimits);
inline constexpr auto kHiBarrier =
    make::Number(kInputs, 8, 0, 8, "TrackBarHiBarrier", "верхняя", "Границы тревожной зоны", {},
                 0xAA, {"high_barrier"}, &kBarrierLimits);
// Byte 9 holds the GPS action in bits 0..2 and the voice-connection list in bits 3..6.
inline constexpr auto kGpsAction =
    make::List(kInputs, 9, 0, 3, "ComboBoxGPSAction", "При возникновении тревожного события", {},
               kGpsActionItems, 0, {"gps_action"});
inline constexpr auto kListenNum =
    make::List(kInputs, 9, 3, 4, "ComboBoxListenNum", "Установить голосовое соединение по номеру",
               {}, kListenNumItems, 0, {"listen_connection"});
// The three texts are 8 bytes each at 0, 8 and 16 of the input's 24-byte text record. As TextField
// kinds, they take any Windows-1251 characters except control characters, up to kTextFieldLength.
inline constexpr auto kSensName = make::Bytes<K::TextField>(kInputTexts, 0, 8, "ComboBoxSensName",
                                                            "Название входа", {}, {"name"});
inline constexpr auto kSensActSt =
    make::Bytes<K::TextField>(kInputTexts, 8, 8, "ComboBoxSensActSt",
                              "Название активного состояния входа", {}, {"active_name"});
inline constexpr auto kSensPassSt =
    make::Bytes<K::TextField>(kInputTexts, 16, 8, "ComboBoxSensPassSt",
                              "Название пассивного состояния входа", {}, {"passive_name"});

// ---- Relay and output pages (main image, 2 bytes a record; a name in the text image) ------

// 0 switches by level, 1..255 is a pulse of that many seconds.
inline constexpr auto kRelePulse = [] {
    auto f = make::List<K::PulseLength>(kOutputs, 80, 0, 8, "RadioButtonRelePulse",
                                        "Тип коммутации", {}, kSwitchTypeItems, 0, {"switching"});
    // The List maker takes no limits, so they are set here. StoreSwitching dereferences f.limits
    // when it parses "импульс, N", so this field has to keep a non-null pointer.
    f.field.limits = &kRelePulseLimits;
    return f;
}();
// The relays are neuter in the window's Russian, the outputs masculine.
inline constexpr auto kReleEn = [] {
    // The caption given here is only the first record's; recordCaptions supplies one for each of
    // the seven records.
    auto f = make::Flag(kOutputs, 81, 0, "CheckBoxReleEn", "Разрешено", {}, 0, {"enabled"});
    f.recordCaptions = kReleEnCaptions;
    return f;
}();
// Byte 81 of an output record holds enabled in bit 0, SMS control in 1, DTMF control in 2 and
// inversion in 3.
inline constexpr auto kSmsControlEn =
    make::Flag(kOutputs, 81, 1, "CheckBoxSMSControlEn", "Разрешено управлять командами по SMS", {},
               0, {"sms_control"});
inline constexpr auto kDtmfControlEn =
    make::Flag(kOutputs, 81, 2, "CheckBoxDTMFControlEn", "Разрешено управлять по DTMF", {}, 0,
               {"dtmf_control"});
inline constexpr auto kReleInversion =
    make::Flag(kOutputs, 81, 3, "CheckBoxReleInversion", "Инверсия выхода", {}, 0, {"inverted"});
// The output name starts at 192, after the eight 24-byte input text records, and takes 8 bytes per
// output.
inline constexpr auto kReleName = make::Bytes<K::TextField>(
    kOutputTexts, 192, 8, "ComboBoxReleName", "Название реле", {}, {"name"});

}  // namespace kvx::fields
