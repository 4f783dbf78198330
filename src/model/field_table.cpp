// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_table.h"

#include <array>

#include "model/codecs.h"
#include "model/control_names.h"
#include "model/item_lists.h"

namespace kvx {
namespace {

using K = FieldKind;

// Collects fields at compile time; one builder per image.
template <std::size_t Capacity>
struct FieldList {
    std::array<Field, Capacity> fields{};
    std::size_t count = 0;
    ImageId image = ImageId::Main;
    int base = 0;  // start of the record being declared
    std::int8_t page = -1;

    constexpr void Add(Field f) {
        f.image = image;
        f.offset = static_cast<std::uint16_t>(base + f.offset);
        if (f.kind != K::Spare && f.kind != K::Reserved && f.kind != K::Unused) f.pageType = page;
        fields[count++] = f;
    }
    // The placement and names every kind of field has; the callers add what is their own.
    static constexpr Field At(int off, int bit, int width, K kind, std::string_view control = {},
                              std::string_view caption = {}, std::string_view group = {}) {
        Field f{};
        f.offset = U16(off);
        f.bit = U8(bit);
        f.width = U16(width);
        f.kind = kind;
        f.control = control;
        f.caption = caption;
        f.group = group;
        return f;
    }
    constexpr void Flag(int off, int bit, std::string_view control, std::string_view caption,
                        std::string_view group, int def) {
        Field f = At(off, bit, 1, K::Flag, control, caption, group);
        f.defaultValue = I16(def);
        Add(f);
    }
    constexpr void List(int off, int bit, int width, std::string_view control,
                        std::string_view caption, std::string_view group, ItemList items, int def,
                        K kind = K::List) {
        Field f = At(off, bit, width, kind, control, caption, group);
        f.items = items;
        f.defaultValue = I16(def);
        Add(f);
    }
    constexpr void Number(int off, int bit, int width, std::string_view control,
                          std::string_view caption, std::string_view group, std::string_view unit,
                          int def, int scale = 1, K kind = K::Number) {
        Field f = At(off, bit, width, kind, control, caption, group);
        f.unit = unit;
        f.scale = U8(scale);
        f.defaultValue = I16(def);
        Add(f);
    }
    constexpr void Bytes(int off, int bytes, K kind, std::string_view control,
                         std::string_view caption, std::string_view group = {}) {
        Add(At(off, 0, 8 * bytes, kind, control, caption, group));
    }
    constexpr void Spare(int off, int bit, int width) { Add(At(off, bit, width, K::Spare)); }
    constexpr void Reserved(int off, int bit, int width) {
        Field f = At(off, bit, width, K::Reserved);
        f.defaultValue = 0;
        Add(f);
    }
    constexpr void Unused(int off, int bytes) { Add(At(off, 0, 8 * bytes, K::Unused)); }

    static constexpr std::uint16_t U16(int v) { return static_cast<std::uint16_t>(v); }
    static constexpr std::uint8_t U8(int v) { return static_cast<std::uint8_t>(v); }
    static constexpr std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }
};

template <std::size_t N, std::size_t Capacity>
constexpr std::array<Field, N> Shrink(const FieldList<Capacity>& list) {
    std::array<Field, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = list.fields[i];
    return out;
}

constexpr std::array<std::string_view, 8> kInputLabels{"Вх.1", "Вх.2", "Вх.3", "Вх.4",
                                                       "Вх.5", "Вх.6", "Вх.7", "Вх.8"};
constexpr std::array<std::string_view, 4> kPointLabels{"Точка 1", "Точка 2", "Точка 3", "Точка 4"};
constexpr std::array<std::string_view, 8> kKeyRows{"Ключ 1", "Ключ 2", "Ключ 3", "Ключ 4",
                                                   "Ключ 5", "Ключ 6", "Ключ 7", "Ключ 8"};

constexpr std::string_view kActGroup = "При переходе в акт. сост.";
constexpr std::string_view kPassGroup = "При переходе в пасс. сост.";
constexpr std::string_view kArmGroup = "При переходе в реж. ОХРАНА";
constexpr std::string_view kDisarmGroup = "Переход в НАБЛЮДЕНИЕ";
constexpr std::string_view kDialGroup = "Дозвон";
constexpr std::string_view kSmsGroup = "SMS";
constexpr std::string_view kPowerGroup = "Внешнее питание";
constexpr std::string_view kBatteryGroup = "Аккумулятор";
constexpr std::string_view kIndicationGroup = "Индикация";
constexpr std::string_view kSecurityGroup = "Безопасность";
constexpr std::string_view kTestGroup = "Точки выдачи тестового SMS,  ЧЧ:ММ - Ч";
constexpr std::string_view kBlackBoxGroup = "Регистратор координат - \"Черный ящик\"";

// Four 2-bit action lists from bit 0 of one byte, then up to three in the next.
template <std::size_t C>
constexpr void ActionBytes(FieldList<C>& l, int off,
                           const std::array<std::string_view, 7>& controls,
                           std::string_view group) {
    for (int i = 0; i < 7; ++i) {
        l.List(off + i / 4, 2 * (i % 4), 2, controls[static_cast<std::size_t>(i)],
               kOutputLabels[static_cast<std::size_t>(i)], group, kActionItems, 0);
    }
}

constexpr auto BuildMain() {
    FieldList<512> l;
    l.image = ImageId::Main;
    // Inputs 1-8, pages 15-22.
    for (int n = 0; n < 8; ++n) {
        l.base = 10 * n;
        l.page = static_cast<std::int8_t>(15 + n);
        l.List(0, 0, 4, "ComboBoxAverageTime", "Время усреднения входного сгнала", {},
               kAverageTimeItems, 0);
        l.List(0, 4, 3, "ComboBoxSensActLevel", "Активный входной уровень", {}, kSensActLevelItems,
               0);
        l.Flag(0, 7, "CheckBox24HZone", "Всегда контролировать этот вход (24 часа в сутки)", {}, 0);
        l.Number(1, 0, 6, "EditRecoveryTime",
                 "Время восстановления опроса датчика после срабатывания, Мин", {}, "Мин", 0);
        l.List(1, 6, 1, "ComboBoxSensType", "Тип входа", {}, kSensTypeItems, 0);
        l.Flag(1, 7, "CheckBoxSensEn", "Разрешен", {}, 0);
        l.Number(2, 0, 6, "EditAlarmDelay",
                 "Задержка выдачи сигнального сообщения и управления реле при активизации входа, С",
                 {}, "С", 0, 2);
        l.Flag(2, 6, "CheckBoxReleToAlarm", "Все реле/выходы управляется тревожным событием", {},
               1);
        l.Flag(2, 7, "CheckBoxZ24HAlarmBlock",
               "Отменить отложенные тревоги у входов в 24-х часовой зоне", {}, 0);
        ActionBytes(l, 3, kActRele, kActGroup);
        l.List(4, 6, 2, "ComboBoxActArmDisMode", "Изменить режим на", kActGroup, kArmDisModeItems,
               0);
        ActionBytes(l, 5, kPassRele, kPassGroup);
        l.List(6, 6, 2, "ComboBoxPassArmDisMode", "Изменить режим на", kPassGroup, kArmDisModeItems,
               0);
        l.Number(7, 0, 8, "TrackBarLoBarrier", "нижняя", "Границы тревожной зоны", {}, 0x55);
        l.Number(8, 0, 8, "TrackBarHiBarrier", "верхняя", "Границы тревожной зоны", {}, 0xAA);
        l.List(9, 0, 3, "ComboBoxGPSAction", "При возникновении тревожного события", {},
               kGpsActionItems, 0);
        l.List(9, 3, 4, "ComboBoxListenNum", "Установить голосовое соединение по номеру", {},
               kListenNumItems, 0);
        l.Spare(9, 7, 1);
    }
    // Relays 1-2 and outputs 1-5, pages 24-30.
    for (int k = 0; k < 7; ++k) {
        l.base = 80 + 2 * k;
        l.page = static_cast<std::int8_t>(24 + k);
        l.List(0, 0, 8, "RadioButtonRelePulse", "Тип коммутации", {}, kSwitchTypeItems, 0,
               K::PulseLength);
        l.Flag(1, 0, "CheckBoxReleEn", k < 2 ? "Разрешено" : "Разрешен", {}, 0);
        l.Flag(1, 1, "CheckBoxSMSControlEn", "Разрешено управлять командами по SMS", {}, 0);
        l.Flag(1, 2, "CheckBoxDTMFControlEn", "Разрешено управлять по DTMF", {}, 0);
        l.Flag(1, 3, "CheckBoxReleInversion", "Инверсия выхода", {}, 0);
        l.Spare(1, 4, 4);
    }
    l.base = 0;
    // General page.
    l.page = 1;
    l.Flag(94, 0, "CheckBoxACK", "Всегда пдтверждать выполнение SMS команды", kSecurityGroup, 1);
    l.Flag(94, 1, "CheckBoxControlOnlyList", "SMS управление только с телефонов из списка",
           kSecurityGroup, 1);
    l.Flag(94, 2, "CheckBoxDTMFControlOnlyList", "DTMF управление только с телефонов из списка",
           kSecurityGroup, 1);
    l.List(94, 3, 2, "ComboBoxDialPriority", "Принцип чередования соединений при дозвоне", {},
           kDialPriorityItems, 0);
    l.Flag(94, 5, "CheckBoxRadioMute", "Включен", "Режим радиомолчания", 0);
    l.List(94, 6, 1, "ComboBoxDATAProtocol", "Тип модемного соединения для исходящих вызовов", {},
           kDataProtocolItems, 0);
    l.Spare(94, 7, 1);
    l.Bytes(95, 2, K::DtmfPassword, "MaskEditDTMFPass", "Пароль доступа для DTMF управления",
            kSecurityGroup);
    l.Bytes(97, 8, K::SmsPassword, "MaskEditPassword", "Пароль доступа для SMS управления",
            kSecurityGroup);
    l.Bytes(105, 4, K::Pin, "MaskEditPIN", "PIN код", kSecurityGroup);
    l.Bytes(109, 9, K::SmsCentre, "MaskEditSMSCA", "Номер телефона SMS центра", kSecurityGroup);
    // Power page.
    l.page = 11;
    l.List(118, 0, 3, "ComboBoxPowerSignAverTime", "Время усреднения сигнала", kPowerGroup,
           kPowerSignAverTimeItems, 3);
    l.Flag(118, 3, "CheckBoxExtPowerFault", "Формировать сообщение при падении", kPowerGroup, 1);
    l.List(118, 4, 3, "ComboBoxRecoveryTime", "Формировать сообщения не чаще", kPowerGroup,
           kRecoveryTimeItems, 4);
    l.Flag(118, 7, "CheckBoxExtPowerRec", "Формировать сообщение при восстановлении", kPowerGroup,
           1);
    l.Flag(119, 0, "CheckBoxSendGPS_onPowerEv",
           "Послать один GPS отчет при падении или восстановл.", kPowerGroup, 0);
    l.Flag(119, 1, "CheckBoxSendGPS_onBatteryEv", "Послать один GPS отчет при разряде",
           kBatteryGroup, 0);
    l.Spare(119, 2, 6);
    l.Number(120, 0, 7, "EditAccDischargeVal", "Считать разрядом значение меньше или равное, %",
             kBatteryGroup, "%", 20);
    l.Flag(120, 7, "CheckBoxBatteryDischargeEventEn", "Формировать сообщение при разряде",
           kBatteryGroup, 1);
    // Arming page.
    l.page = 13;
    l.Number(121, 0, 6, "EditDelayARM", "Задержка взвода после поступления активного уровня, С", {},
             "С", 0);
    l.List(121, 6, 2, "RadioButtonPulsAD", "Режим входа", {}, kArmModeItems, 0, K::Radio);
    ActionBytes(l, 122, kArmToRele, kArmGroup);
    l.Spare(123, 6, 2);
    ActionBytes(l, 124, kDisarmToRele, kDisarmGroup);
    l.Spare(125, 6, 2);
    l.List(126, 0, 1, "ComboBoxADHint", "В сообщении передавать", {}, kAdHintItems, 1);
    l.Flag(126, 1, "CheckBoxSendGPS_onARM", "Послать один GPS отчет", kArmGroup, 0);
    l.Flag(126, 2, "CheckBoxSendGPS_onDISARM", "Послать один GPS отчет", kDisarmGroup, 0);
    l.Spare(126, 3, 5);
    // Indication, on the power page.
    l.page = 11;
    l.Flag(127, 0, "CheckBoxIn8QualLev", "Индикатор IN8 показывает уровень принимаемого сигнала",
           kIndicationGroup, 0);
    l.Flag(127, 1, "CheckBoxAllLedsDis", "Выключить все индикаторы, кроме POWER/NET и ARM",
           kIndicationGroup, 0);
    l.Flag(127, 2, "CheckBoxActSvStBlinkEn", "Показывать прошедшую активность входов вспышками",
           kIndicationGroup, 0);
    l.Reserved(127, 3, 5);
    // Clock page: four test points.
    l.page = 10;
    for (int n = 0; n < 4; ++n) {
        const auto i = static_cast<std::size_t>(n);
        l.Number(128 + 2 * n, 0, 6, kTestTimeEdits[i], kPointLabels[i], kTestGroup, {}, 0, 1,
                 K::TestMinute);
        l.Spare(128 + 2 * n, 6, 2);
        l.Number(129 + 2 * n, 0, 5, kTestTimeEdits[i], kPointLabels[i], kTestGroup, {}, 0, 1,
                 K::TestHour);
        l.List(129 + 2 * n, 5, 3, kTestTimeLists[i], kPointLabels[i], kTestGroup, kTestTimeItems,
               0);
    }
    // GPS page.
    l.page = 12;
    l.Number(136, 0, 6, "EditGPSPeriodVal", "Период автотрекинга", {}, {}, 1);
    l.List(136, 6, 2, "ComboBoxGPSPeriodUnit", "Период автотрекинга", {}, kGpsPeriodUnitItems, 1);
    l.Number(137, 0, 6, "EditBBSavePeriod", "Период записи", kBlackBoxGroup, {}, 0);
    l.List(137, 6, 1, "BBSavePeriodUnit", "Период записи", kBlackBoxGroup, kBbSavePeriodUnitItems,
           0);
    l.Spare(137, 7, 1);
    l.Reserved(138, 0, 8);
    l.Flag(139, 0, "CheckBoxGPSTrackingOn", "GPS - трекинг включен", {}, 0);
    l.List(139, 1, 1, "RadioButtonTrSMS", "Вид транспорта автотрекинга", {}, kGpsTransportItems, 0,
           K::Radio);
    l.Reserved(139, 2, 6);
    l.Unused(140, 116);
    return l;
}

constexpr auto BuildPhone() {
    FieldList<512> l;
    l.image = ImageId::Phone;
    for (int k = 0; k < 8; ++k) {
        l.base = 16 * k;
        l.page = static_cast<std::int8_t>(2 + k);
        l.Bytes(0, 9, K::PhoneNumber, "MaskEditPhone", "Номер");
        l.List(9, 0, 2, "ComboBoxDialCount", "Количество", kDialGroup, kAttemptCountItems, 0);
        l.List(9, 2, 2, "ComboBoxSMSCount", "Количество", kSmsGroup, kAttemptCountItems, 0);
        l.List(9, 4, 2, "ComboBoxTranspPrior", "Приоритет транспорта", {}, kTranspPriorItems, 0);
        l.Spare(9, 6, 1);
        l.Flag(9, 7, "CheckBoxNotACK", "Для доставки достаточно дозвониться", {}, 0);
        for (int b = 0; b < 8; ++b) {
            const auto i = static_cast<std::size_t>(b);
            l.Flag(10, b, kMaskDInput[i], kInputLabels[i], kDialGroup, 0);
        }
        l.Flag(11, 0, "CheckBoxMaskDPower", "Неисправность питания", kDialGroup, 0);
        l.Flag(11, 1, "CheckBoxMaskDArm", "ОХРАНА", kDialGroup, 0);
        l.Flag(11, 2, "CheckBoxMaskDDisarm", "НАБЛЮДЕНИЕ", kDialGroup, 0);
        l.Flag(11, 3, "CheckBoxMaskDTest", "Тестовое сообщение", kDialGroup, 0);
        l.Flag(11, 4, "CheckBoxMaskSPower", "Неисправность питания", kSmsGroup, 0);
        l.Flag(11, 5, "CheckBoxMaskSArm", "ОХРАНА", kSmsGroup, 0);
        l.Flag(11, 6, "CheckBoxMaskSDisarm", "НАБЛЮДЕНИЕ", kSmsGroup, 0);
        l.Flag(11, 7, "CheckBoxMaskSTest", "Тестовое сообщение", kSmsGroup, 0);
        for (int b = 0; b < 8; ++b) {
            const auto i = static_cast<std::size_t>(b);
            l.Flag(12, b, kMaskSInput[i], kInputLabels[i], kSmsGroup, 0);
        }
        l.List(13, 0, 1, "CheckBoxDGPS", "GPS", kDialGroup, {}, 0, K::GpsBox);
        l.Flag(13, 1, "CheckBoxSGPS", "GPS", kSmsGroup, 0);
        l.List(13, 2, 2, "ComboBoxVoiceData", "Тип соединения", {}, kVoiceDataItems, 0);
        l.List(13, 4, 1, "CheckBoxDGPS", "GPS", kDialGroup, {}, 0, K::GpsBoxTrack);
        l.List(13, 5, 3, "ComboBoxGroupNum", "принадлежит группе", {}, kGroupNumItems, k);
        l.List(14, 0, 6, "ComboBoxOnLineTime", "Продолжительность соединения", {}, kOnLineTimeItems,
               0, K::CallDuration);
        l.Flag(14, 6, "CheckBoxNotRcInCall", "Отбивать входяще вызовы (DTMF управление невозможно)",
               {}, 0);
        l.Spare(14, 7, 1);
        l.List(15, 0, 4, "ComboBoxDialTranspWaitTime",
               "Снять данные с передачи, если не переданны за", kDialGroup, kTranspWaitTimeItems,
               15);
        l.List(15, 4, 4, "ComboBoxSMSTranspWaitTime",
               "Снять данные с передачи, если не переданны за", kSmsGroup, kTranspWaitTimeItems,
               15);
    }
    l.base = 0;
    l.Unused(128, 128);
    return l;
}

constexpr auto BuildTouch() {
    FieldList<20> l;
    l.image = ImageId::Touch;
    l.page = 13;
    for (int k = 0; k < 8; ++k) {
        l.base = 16 * k;
        const auto i = static_cast<std::size_t>(k);
        l.Bytes(0, 8, K::KeyCode, "StringGrid1", "Код ключа TOUCH", kKeyRows[i]);
        l.Bytes(8, 8, K::UserName, "StringGrid1", "Имя пользователя", kKeyRows[i]);
    }
    l.base = 0;
    l.Unused(128, 128);
    return l;
}

constexpr auto BuildText() {
    FieldList<40> l;
    l.image = ImageId::Text;
    // The field starts are the ones the text codecs use.
    for (int s = 0; s < 8; ++s) {
        l.page = static_cast<std::int8_t>(15 + s);
        l.Bytes(InputNameOffset(s), 8, K::TextField, "ComboBoxSensName", "Название входа");
        l.Bytes(InputActiveNameOffset(s), 8, K::TextField, "ComboBoxSensActSt",
                "Название активного состояния входа");
        l.Bytes(InputPassiveNameOffset(s), 8, K::TextField, "ComboBoxSensPassSt",
                "Название пассивного состояния входа");
    }
    for (int k = 0; k < 7; ++k) {
        l.page = static_cast<std::int8_t>(24 + k);
        l.Bytes(OutputNameOffset(k), 8, K::TextField, "ComboBoxReleName", "Название реле");
    }
    l.Unused(248, 8);  // after the last output name
    return l;
}

constexpr auto kMainList = BuildMain();
constexpr auto kPhoneList = BuildPhone();
constexpr auto kTouchList = BuildTouch();
constexpr auto kTextList = BuildText();

constexpr auto kMain = Shrink<kMainList.count>(kMainList);
constexpr auto kPhone = Shrink<kPhoneList.count>(kPhoneList);
constexpr auto kTouch = Shrink<kTouchList.count>(kTouchList);
constexpr auto kText = Shrink<kTextList.count>(kTextList);

}  // namespace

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
