// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the controls that come in numbered rows, and the captions of the relays and outputs
// those rows act on, shared by the field table, the pages that store and load them, the page
// widgets and the description of the images, so that a row is named in one place.
#include <array>
#include <string_view>

namespace kvx {

// The relays and outputs, in the order of their action lists (UTF-8).
inline constexpr std::array<std::string_view, 7> kOutputLabels{
    "Реле 1", "Реле 2", "Выход 1", "Выход 2", "Выход 3", "Выход 4", "Выход 5"};
inline constexpr std::array<std::string_view, 7> kActRele{
    "ComboBoxActRele1", "ComboBoxActRele2", "ComboBoxActRele3", "ComboBoxActRele4",
    "ComboBoxActRele5", "ComboBoxActRele6", "ComboBoxActRele7"};
inline constexpr std::array<std::string_view, 7> kPassRele{
    "ComboBoxPassRele1", "ComboBoxPassRele2", "ComboBoxPassRele3", "ComboBoxPassRele4",
    "ComboBoxPassRele5", "ComboBoxPassRele6", "ComboBoxPassRele7"};
inline constexpr std::array<std::string_view, 7> kArmToRele{
    "ComboBoxArmToRele1", "ComboBoxArmToRele2", "ComboBoxArmToRele3", "ComboBoxArmToRele4",
    "ComboBoxArmToRele5", "ComboBoxArmToRele6", "ComboBoxArmToRele7"};
inline constexpr std::array<std::string_view, 7> kDisarmToRele{
    "ComboBoxDisarmToRele1", "ComboBoxDisarmToRele2", "ComboBoxDisarmToRele3",
    "ComboBoxDisarmToRele4", "ComboBoxDisarmToRele5", "ComboBoxDisarmToRele6",
    "ComboBoxDisarmToRele7"};
inline constexpr std::array<std::string_view, 8> kMaskDInput{
    "CheckBoxMaskDInput1", "CheckBoxMaskDInput2", "CheckBoxMaskDInput3", "CheckBoxMaskDInput4",
    "CheckBoxMaskDInput5", "CheckBoxMaskDInput6", "CheckBoxMaskDInput7", "CheckBoxMaskDInput8"};
inline constexpr std::array<std::string_view, 8> kMaskSInput{
    "CheckBoxMaskSInput1", "CheckBoxMaskSInput2", "CheckBoxMaskSInput3", "CheckBoxMaskSInput4",
    "CheckBoxMaskSInput5", "CheckBoxMaskSInput6", "CheckBoxMaskSInput7", "CheckBoxMaskSInput8"};
inline constexpr std::array<std::string_view, 4> kTestTimeEdits{
    "MaskEditTestTime1", "MaskEditTestTime2", "MaskEditTestTime3", "MaskEditTestTime4"};
inline constexpr std::array<std::string_view, 4> kTestTimeLists{
    "ComboBoxTestTime1", "ComboBoxTestTime2", "ComboBoxTestTime3", "ComboBoxTestTime4"};

}  // namespace kvx
