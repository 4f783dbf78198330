// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item texts of every drop-down list and radio group (UTF-8), in item order: index = the
// value stored in the image. Widgets and the command-line tool fill from these, so each text
// lives in one place.
#include <array>
#include <string_view>

namespace kvx {

// General page.
inline constexpr std::array<std::string_view, 4> kDialPriorityItems{
    "Чередование от 1 до 8 по кольцу, без приоритета.",
    "Приоритет у соединения с меньшим номером.",
    "Приоритет у текущего соединения, до полной передачи.",
    "Приоритет у текущего соединения, до первой неудачи.",
};
inline constexpr std::array<std::string_view, 2> kDataProtocolItems{
    "V.110 (9600 bps)",
    "V.32 (9600 bps)",
};

// Connection pages.
inline constexpr std::array<std::string_view, 4> kAttemptCountItems{"0", "1", "2", "3"};
inline constexpr std::array<std::string_view, 3> kTranspPriorItems{
    "Дозвон и SMS равноценны",
    "Посылать SMS только если неудачный дозвон",
    "Дозвон только если неудача при посылке SMS",
};
inline constexpr std::array<std::string_view, 4> kVoiceDataItems{"Голосовое", "Модемное",
                                                                 "NimbusLine", "OrbitWatch"};
inline constexpr std::array<std::string_view, 8> kGroupNumItems{"1", "2", "3", "4",
                                                                "5", "6", "7", "8"};
// Call duration: built the way the window builds it (two fixed items, then 1..60 seconds).
inline constexpr std::array<std::string_view, 62> kOnLineTimeItems{
    "По длине сообщения",
    "Задается DTMF упр.",
    "1 Сек.",
    "2 Сек.",
    "3 Сек.",
    "4 Сек.",
    "5 Сек.",
    "6 Сек.",
    "7 Сек.",
    "8 Сек.",
    "9 Сек.",
    "10 Сек.",
    "11 Сек.",
    "12 Сек.",
    "13 Сек.",
    "14 Сек.",
    "15 Сек.",
    "16 Сек.",
    "17 Сек.",
    "18 Сек.",
    "19 Сек.",
    "20 Сек.",
    "21 Сек.",
    "22 Сек.",
    "23 Сек.",
    "24 Сек.",
    "25 Сек.",
    "26 Сек.",
    "27 Сек.",
    "28 Сек.",
    "29 Сек.",
    "30 Сек.",
    "31 Сек.",
    "32 Сек.",
    "33 Сек.",
    "34 Сек.",
    "35 Сек.",
    "36 Сек.",
    "37 Сек.",
    "38 Сек.",
    "39 Сек.",
    "40 Сек.",
    "41 Сек.",
    "42 Сек.",
    "43 Сек.",
    "44 Сек.",
    "45 Сек.",
    "46 Сек.",
    "47 Сек.",
    "48 Сек.",
    "49 Сек.",
    "50 Сек.",
    "51 Сек.",
    "52 Сек.",
    "53 Сек.",
    "54 Сек.",
    "55 Сек.",
    "56 Сек.",
    "57 Сек.",
    "58 Сек.",
    "59 Сек.",
    "60 Сек.",
};
// Both report wait times: item index = minutes - 1.
inline constexpr std::array<std::string_view, 16> kTranspWaitTimeItems{
    "1 Мин.", "2 Мин.",  "3 Мин.",  "4 Мин.",  "5 Мин.",  "6 Мин.",  "7 Мин.",  "8 Мин.",
    "9 Мин.", "10 Мин.", "11 Мин.", "12 Мин.", "13 Мин.", "14 Мин.", "15 Мин.", "16 Мин.",
};

// Clock page: the days on which a test point sends its message.
inline constexpr std::array<std::string_view, 8> kTestTimeItems{
    "Нет оповещения.",
    "Каждый день.",
    "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа.",
    "3,6,9,12,15,18,21,24,27,30 числа.",
    "4,8,12,16,20,24,28 числа.",
    "5,10,15,20,25,30 числа.",
    "6,12,18,24,30 числа.",
    "7,14,21,28 числа.",
};

// Power page: item i means 2^(i+1) seconds / minutes.
inline constexpr std::array<std::string_view, 8> kPowerSignAverTimeItems{
    "2 Сек.", "4 Сек.", "8 Сек.", "16 Сек.", "32 Сек.", "64 Сек.", "128 Сек.", "256 Сек.",
};
inline constexpr std::array<std::string_view, 8> kRecoveryTimeItems{
    "2 Мин.", "4 Мин.", "8 Мин.", "16 Мин.", "32 Мин.", "64 Мин.", "128 Мин.", "256 Мин.",
};

// GPS page.
inline constexpr std::array<std::string_view, 3> kGpsPeriodUnitItems{"СЕК.", "МИН.", "ЧАС."};
inline constexpr std::array<std::string_view, 2> kBbSavePeriodUnitItems{"СЕК.", "МИН."};
// Byte 139 bit 1: the radio buttons RadioButtonTrModem, RadioButtonTrSMS.
inline constexpr std::array<std::string_view, 2> kGpsTransportItems{"Модем", "SMS"};

// Arming page: the radio buttons of the input mode, in value order (RadioButtonPulsAD,
// RadioButtonLevelAD, RadioButtonPulsARM, RadioButtonTouchAD).
inline constexpr std::array<std::string_view, 4> kArmModeItems{
    "Смена режима ОХРАНА/НАБЛЮДЕНИЕ импульсом",
    "Переход от 5В к 0В - ОХРАНА, от 0В к 5В - НАБЛЮДЕНИЕ",
    "Переход в режим ОХРАНА импульсом или TOUCH,",
    "Смена режима ОХРАНА/НАБЛЮДЕНИЕ - TOUCH",
};
// The continuation of the third button's caption, shown by the label Label22.
inline constexpr std::string_view kArmModePulsArmContinuation =
    "переход в режим НАБЛЮДЕНИЕ - TOUCH";
// Every relay/output action list on the arming and input pages.
inline constexpr std::array<std::string_view, 3> kActionItems{"нет реакции", "включить",
                                                              "выключить"};
inline constexpr std::array<std::string_view, 2> kAdHintItems{"Код ключа", "Имя пользователя"};

// Input pages.
inline constexpr std::array<std::string_view, 16> kAverageTimeItems{
    "60 мСек.",  "120 мСек.", "240 мСек.", "360 мСек.", "480 мСек.", "660 мСек.",
    "840 мСек.", "1Сек.",     "2 Сек.",    "3 Сек.",    "4 Сек.",    "6 Сек.",
    "8 Сек.",    "10 Сек.",   "12 Сек.",   "15 Сек.",
};
inline constexpr std::array<std::string_view, 6> kSensActLevelItems{
    "Низкий (Uвх. <= Нижн. гр.) или высокий (Uвх. >= Верхн. гр.)",
    "Низкий (Uвх. <= Нижн. гр.)",
    "Свободный (Нижн. гр. <= Uвх. <= Верхн. гр.)",
    "Высокий (Uвх. >= Верхн. гр.)",
    "Низкий гистерезисный (Uвх. <= Нижн. гр.)",
    "Высокий гистерезисный (Uвх. >= Верхн. гр.)",
};
inline constexpr std::array<std::string_view, 2> kSensTypeItems{"Цифровой", "Аналоговый"};
inline constexpr std::array<std::string_view, 4> kArmDisModeItems{"не менять", "ОХРАНА",
                                                                  "НАБЛЮДЕНИЕ", "Противоположный"};
inline constexpr std::array<std::string_view, 8> kGpsActionItems{
    "Не выполнять ни каких действий",
    "Послать один GPS отчет по SMS",
    "Послать один GPS отчет по модему",
    "Включить GPS - автотрекинг по SMS выключить по модему",
    "Включить GPS - автотрекинг по модему выключить по SMS",
    "Установить постоянное соединение по модему для GPS",
    "Включить GPS - автотрекинг по SMS пока вход активен",
    "Включить GPS - автотрекинг по модему пока вход активен",
};
inline constexpr std::array<std::string_view, 9> kListenNumItems{" -", "1", "2", "3", "4",
                                                                 "5",  "6", "7", "8"};
// Suggestions of the editable name boxes (any text up to 8 characters may be typed).
inline constexpr std::array<std::string_view, 5> kSensNameItems{"SENSOR1", "ZONE1", "DOOR",
                                                                "WINDOW", "HALL"};
inline constexpr std::array<std::string_view, 7> kSensStateItems{"ON",   "OFF",   "OPEN", "CLOSE",
                                                                 "MOVE", "SMOKE", "CLEAR"};

// Relay and output pages.
// Record byte 0: RadioButtonReleLevel "уровень" (0), RadioButtonRelePulse "импульс" (a length).
inline constexpr std::array<std::string_view, 2> kSwitchTypeItems{"уровень", "импульс"};
// The unit of a pulse's length, after the number: "импульс, 5 Сек.".
inline constexpr std::string_view kSecondsUnit = "Сек.";
inline constexpr std::array<std::string_view, 6> kReleNameItems{"RELAY", "OUT",  "HEATER",
                                                                "LAMP",  "LOCK", "MOTOR"};

}  // namespace kvx
