// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page's plain controls, declared once: which member of the page's struct holds which field.
// Store, load and the dump all walk the same list, in the order the page shows its controls;
// the rules of the special controls (the key grid, the barriers, the clock, the three-state box,
// the masked texts) stay in the page as code of their own.
#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/codecs.h"
#include "model/field_ref.h"

namespace kvx {

// One member bound to one field (a check box, a list, an up-down with its limits), or to a
// control made of several fields (Ref then has an OnPage of its own).
template <typename Page, typename Value, typename Ref>
struct Binding {
    Value Page::*member;
    Ref ref;
};

// A row of like members (std::array) bound to a row of fields.
template <typename Page, typename Value, FieldKind K, std::size_t N>
struct RowBinding {
    std::array<Value, N> Page::*member;
    std::array<FieldRef<K>, N> refs;
};

// A control whose value is more than one member (the switching type with its pulse length):
// bound to the whole page, so its store, load and show take the page.
template <typename Page, typename Ref>
struct PageBinding {
    Ref ref;
};

template <typename>
struct IsPageBinding : std::false_type {};
template <typename Page, typename Ref>
struct IsPageBinding<PageBinding<Page, Ref>> : std::true_type {};

template <typename Page, typename Ref>
constexpr PageBinding<Page, Ref> BindPage(const Ref& ref) {
    return {ref};
}

template <typename Page, typename Value, typename Ref>
constexpr Binding<Page, Value, Ref> Bind(Value Page::*member, const Ref& ref) {
    return {member, ref};
}
template <typename Page, typename Value, FieldKind K, std::size_t N>
constexpr RowBinding<Page, Value, K, N> Bind(std::array<Value, N> Page::*member,
                                             const std::array<FieldRef<K>, N>& refs) {
    return {member, refs};
}

// The value one control shows, written to and read from its field.
inline void StoreValue(Images& images, const FieldRef<FieldKind::Flag>& f, bool on) {
    SetFlag(images, f, on);
}
inline void StoreValue(Images& images, const FieldRef<FieldKind::List>& f, int index) {
    SetList(images, f, index);
}
// An up-down: within its limits, stored in units of the field's scale (an odd second of a
// 2-second field is dropped).
inline void StoreValue(Images& images, const FieldRef<FieldKind::Number>& f, int shown) {
    const int limited = f.field.limits ? f.field.limits->Clamp(shown) : shown;
    SetValue(images, f, limited / f.field.scale);
}
// A name in the text image, exactly as its edit box hands it over.
inline void StoreValue(Images& images, const FieldRef<FieldKind::TextField>& f,
                       const std::string& cp1251) {
    WriteTextField(images.text, f.field.offset, cp1251);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::Flag>& f, bool& on) {
    on = GetFlag(images, f);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::List>& f, int& index) {
    index = GetList(images, f);
}
inline void LoadValue(const Images& images, const FieldRef<FieldKind::Number>& f, int& shown) {
    shown = f.field.scale * GetValue(images, f);
    if (f.field.limits) shown = f.field.limits->Clamp(shown);
}

inline void LoadValue(const Images& images, const FieldRef<FieldKind::TextField>& f,
                      std::string& cp1251) {
    cp1251 = ReadTextField(images.text, f.field.offset);
}

// Calls visit(place(ref), member) for every bound control, in declaration order; a control
// bound to the whole page gets the page.
template <typename Page, typename Bindings, typename Place, typename Visit>
void ForEachBinding(const Bindings& bindings, Page& page, Place&& place, Visit&& visit) {
    std::apply(
        [&](const auto&... b) {
            const auto one = [&](const auto& binding) {
                if constexpr (IsPageBinding<std::decay_t<decltype(binding)>>::value) {
                    visit(place(binding.ref), page);
                } else if constexpr (requires { binding.refs; }) {
                    for (std::size_t i = 0; i < binding.refs.size(); ++i) {
                        visit(place(binding.refs[i]), (page.*binding.member)[i]);
                    }
                } else {
                    visit(place(binding.ref), page.*binding.member);
                }
            };
            (one(b), ...);
        },
        bindings);
}

// Calls visit(ref on this page, member) for every bound control, in declaration order.
template <typename Page, typename Bindings, typename Visit>
void ForEachBound(const Bindings& bindings, Page& page, int pageType, Visit&& visit) {
    ForEachBinding(
        bindings, page, [pageType](const auto& ref) { return ref.OnPage(pageType); }, visit);
}

template <typename Page, typename Bindings>
void StoreBound(const Bindings& bindings, const Page& page, Images& images, int pageType) {
    ForEachBound(bindings, page, pageType,
                 [&](const auto& ref, const auto& value) { StoreValue(images, ref, value); });
}

template <typename Page, typename Bindings>
// Loading may correct the image where a rule says so (a test time out of range).
void LoadBound(const Bindings& bindings, Page& page, Images& images, int pageType) {
    ForEachBound(bindings, page, pageType,
                 [&](const auto& ref, auto& value) { LoadValue(images, ref, value); });
}

}  // namespace kvx
