// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of a page's bound fields. Each is made from its field (object name, caption,
// items, limits), and a page's values are read from and shown in them by walking the page's
// binding (page_bindings.h), so a plain control is named once: in its field.
#include <QString>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/page_bindings.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QWidget;

namespace kvx {

class NumericUpDown;

// The field's caption as a control shows it; where the caption is wider than the page, the line
// breaks before `breakBefore`, a word of the caption.
QString Caption(const Field& field, std::string_view breakBefore = {});
// A group box's title: the group's caption between spaces.
QString GroupTitle(std::string_view group);

QCheckBox* NewCheckBox(const FieldRef<FieldKind::Flag>& f, QWidget* parent,
                       std::string_view breakBefore = {});
// The three-state GPS box: grey sends the current coordinate, checked the track too.
QCheckBox* NewThreeStateBox(const FieldRef<FieldKind::GpsBox>& f, QWidget* parent);
// A drop-down list of the field's items, nothing selected.
QComboBox* NewList(const Field& field, QWidget* parent);
template <FieldKind K>
requires(K == FieldKind::List ||
         K == FieldKind::CallDuration) QComboBox* NewList(const FieldRef<K>& f, QWidget* parent) {
    return NewList(f.field, parent);
}
// An editable name box offering `items` (see NewNameBox in page_ui.h).
QComboBox* NewNameBox(const FieldRef<FieldKind::TextField>& f, ItemList items, QWidget* parent);
// An up-down within the field's limits; its edit box is named as the field's control, the arrow
// pair "UpDown" and the rest of that name unless `upDownName` says otherwise.
NumericUpDown* NewUpDown(const FieldRef<FieldKind::Number>& f, QWidget* parent,
                         const QString& upDownName = {});

// The seven action lists of a group, each after its relay's or output's caption, two pairs a row
// from the top; the fourth row's second pair is left to the caller.
void AddActionLists(QGridLayout* grid, const std::array<FieldRef<FieldKind::List>, 7>& row,
                    QWidget* group);

// One control's value, found by its field's control name under `root`.
void ReadControl(const QWidget& root, const FieldRef<FieldKind::Flag>& f, bool& on);
void ReadControl(const QWidget& root, const FieldRef<FieldKind::List>& f, int& index);
void ReadControl(const QWidget& root, const FieldRef<FieldKind::CallDuration>& f, int& index);
void ReadControl(const QWidget& root, const FieldRef<FieldKind::Number>& f, int& value);
void ReadControl(const QWidget& root, const FieldRef<FieldKind::TextField>& f, std::string& cp1251);
void ReadControl(const QWidget& root, const FieldRef<FieldKind::PhoneNumber>& f,
                 std::string& cp1251);
void ReadControl(const QWidget& root, const FieldRef<FieldKind::GpsBox>& f, TriState& state);

void ShowControl(const QWidget& root, const FieldRef<FieldKind::Flag>& f, bool on);
void ShowControl(const QWidget& root, const FieldRef<FieldKind::List>& f, int index);
void ShowControl(const QWidget& root, const FieldRef<FieldKind::CallDuration>& f, int index);
void ShowControl(const QWidget& root, const FieldRef<FieldKind::Number>& f, int value);
void ShowControl(const QWidget& root, const FieldRef<FieldKind::TextField>& f,
                 const std::string& cp1251);
void ShowControl(const QWidget& root, const FieldRef<FieldKind::PhoneNumber>& f,
                 const std::string& cp1251);
void ShowControl(const QWidget& root, const FieldRef<FieldKind::GpsBox>& f, TriState state);

namespace bound {

// Controls the page reads or shows by its own rule: a control bound to the whole page, a radio
// group, or a field the page names in `own`.
template <typename Ref>
bool Own(const Ref& ref, std::initializer_list<std::string_view> own) {
    if constexpr (requires { ref.field.control; }) {
        for (std::string_view control : own) {
            if (control == ref.field.control) return true;
        }
    }
    return false;
}

template <typename Page, typename Ref, typename Value>
constexpr void CheckPageRule() {
    static_assert(std::is_same_v<std::remove_cvref_t<Value>, Page> ||
                      std::is_same_v<Ref, FieldRef<FieldKind::Radio>>,
                  "a bound control of this kind needs ReadControl and ShowControl");
}

constexpr auto kAsDeclared = [](const auto& ref) { return ref; };

}  // namespace bound

// The page's values from its bound controls, in the binding's order.
template <typename Page, typename Bindings>
void ReadBound(const Bindings& bindings, const QWidget& root, Page& values,
               std::initializer_list<std::string_view> own = {}) {
    ForEachBinding(bindings, values, bound::kAsDeclared, [&](const auto& ref, auto& value) {
        if constexpr (requires { ReadControl(root, ref, value); }) {
            if (!bound::Own(ref, own)) ReadControl(root, ref, value);
        } else {
            bound::CheckPageRule<Page, std::decay_t<decltype(ref)>, decltype(value)>();
        }
    });
}

// The page's values into its bound controls, in the binding's order.
template <typename Page, typename Bindings>
void ShowBound(const Bindings& bindings, const QWidget& root, const Page& values,
               std::initializer_list<std::string_view> own = {}) {
    ForEachBinding(bindings, values, bound::kAsDeclared, [&](const auto& ref, const auto& value) {
        if constexpr (requires { ShowControl(root, ref, value); }) {
            if (!bound::Own(ref, own)) ShowControl(root, ref, value);
        } else {
            bound::CheckPageRule<Page, std::decay_t<decltype(ref)>, decltype(value)>();
        }
    });
}

}  // namespace kvx
