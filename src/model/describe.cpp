// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/describe.h"

#include <array>
#include <variant>

#include "model/cp1251.h"
#include "model/defaults.h"
#include "model/field_table.h"
#include "model/fields.h"
#include "model/item_lists.h"
#include "model/page_bindings.h"
#include "model/page_type.h"
#include "model/page_values.h"
#include "model/russian_text.h"

namespace kvx {

namespace {

constexpr std::string_view kChecked = kCheckedMark;
constexpr std::string_view kUnchecked = kUncheckedMark;
constexpr std::string_view kGrey = kGreyMark;
// Shown for a list index that has no item.
constexpr std::string_view kNoSelection = "(не выбрано)";

std::string Check(bool on) {
    return std::string(on ? kChecked : kUnchecked);
}

std::string Item(ItemList items, int index) {
    // An index of -1, or one equal to the list size, shows the "not selected" text instead of
    // reading past the list.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return TrRussian(kNoSelection);
    }
    return TrRussian(items[static_cast<std::size_t>(index)]);
}

// A text from the images, quoted so that blanks and empty texts can be seen.
std::string Quoted(std::string_view cp1251) {
    // PrintableCp1251 converts the bytes to UTF-8 and escapes control bytes as \xNN.
    return "\"" + PrintableCp1251(cp1251) + "\"";
}

// A masked edit box's text without the blanks of its empty positions at the end.
std::string MaskedText(std::string_view text) {
    // Only blanks at the end are trimmed. "12  " gives "12"; an empty or all-blank text finds npos
    // and gives "".
    const std::size_t end = text.find_last_not_of(' ');
    return Quoted(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// A bit field adds one entry with its mask, and also its high part where high.width is not zero.
// Any other field adds a full-byte entry for every byte it spans from its offset.
void AddBits(std::vector<ImageBits>& bits, const Field& f) {
    if (f.IsBits()) {
        bits.push_back({f.image, f.offset, static_cast<std::uint8_t>(f.Mask())});
        if (f.high.width != 0) AddBits(bits, f.High());
        return;
    }
    for (int i = 0; i < f.ByteCount(); ++i) bits.push_back({f.image, f.offset + i, 0xFF});
}

// Builds the lines of one page, taking captions, items and units from the fields.
class PageWriter {
  public:
    // Holds a reference to the page being built; every Line appends to its fields in call order.
    // DiffImages pairs the lines of two configurations by that order.
    explicit PageWriter(PageDescription& page) : page_(page) {}

    // The field as this page's record holds it.
    template <FieldKind K>
    Field F(const FieldRef<K>& ref) const {
        // Picks the record of the field that belongs to this page's type.
        return ref.OnPage(page_.pageType).field;
    }

    void Line(const Field& f, std::string value) { Line(f, f.caption, std::move(value), {&f}); }
    // The label is the first field's group and the caption given.
    void Line(const Field& first, std::string_view caption, std::string value,
              std::initializer_list<const Field*> fields) {
        FieldLine line;
        line.group = TrRussian(first.group);
        line.caption = TrRussian(caption);
        line.label = ShownLabel(first.group, caption);
        line.value = std::move(value);
        // The key comes from the first field only, while the bits come from every field listed.
        line.key = FieldKey(first);
        for (const Field* f : fields) AddBits(line.bits, *f);
        page_.fields.push_back(std::move(line));
    }

    void Flag(const FieldRef<FieldKind::Flag>& ref, bool on) { Line(F(ref), Check(on)); }
    void List(const FieldRef<FieldKind::List>& ref, int index) {
        const Field f = F(ref);
        Line(f, Item(f.items, index));
    }
    void Number(const FieldRef<FieldKind::Number>& ref, int value) {
        const Field f = F(ref);
        std::string text = std::to_string(value);
        if (!f.unit.empty()) text += " " + TrRussian(f.unit);
        Line(f, text);
    }
    void Text(const FieldRef<FieldKind::TextField>& ref, std::string_view cp1251) {
        Line(F(ref), Quoted(cp1251));
    }
    template <FieldKind K>
    void Masked(const FieldRef<K>& ref, std::string_view text) {
        Line(F(ref), MaskedText(text));
    }
    // A secret shows as its box does: one "#" for every character typed.
    template <FieldKind K>
    void Secret(const FieldRef<K>& ref, std::string_view text) {
        // Blanks stay blanks, so MaskedText still trims the empty positions: "12  " is shown as
        // "##".
        std::string shown(text);
        for (char& c : shown) {
            if (c != ' ') c = '#';
        }
        Masked(ref, shown);
        // back() is the line Masked just added. The raw text is kept so that two passwords of the
        // same length still compare as different.
        page_.fields.back().hidden = text;
        page_.fields.back().secret = true;
    }

    // A bound control, by the kind of its field.
    void Show(const FieldRef<FieldKind::Flag>& ref, bool on) { Flag(ref, on); }
    void Show(const FieldRef<FieldKind::List>& ref, int index) { List(ref, index); }
    void Show(const FieldRef<FieldKind::Number>& ref, int value) { Number(ref, value); }
    void Show(const FieldRef<FieldKind::TextField>& ref, const std::string& cp1251) {
        Text(ref, cp1251);
    }
    void Show(const FieldRef<FieldKind::PhoneNumber>& ref, const std::string& text) {
        Masked(ref, text);
    }
    void Show(const FieldRef<FieldKind::CallDuration>& ref, int item) {
        const Field f = F(ref);
        Line(f, Item(f.items, item));
    }
    // The length box is disabled and means nothing while "уровень" is checked.
    void Show(const FieldRef<FieldKind::PulseLength>& ref, const OutputPage& p) {
        const Field type = F(ref);
        // Not a pulse shows item 0 alone; a pulse shows item 1 followed by the pulse time in
        // seconds.
        Line(type, p.pulse ? Item(type.items, 1) + ", " + std::to_string(p.pulseTime) + " " +
                                 TrRussian(kSecondsUnit)
                           : Item(type.items, 0));
    }
    void Show(const FieldRef<FieldKind::Radio>& ref, bool second) {
        const Field f = F(ref);
        Line(f, Item(f.items, second ? 1 : 0));
    }
    void Show(const TrackingPeriodRef& ref, const GpsPage& p) {
        const Field period = ref.value.field;
        const Field unit = ref.unit.field;
        // The period and its unit list become one line that carries the bits of both fields, so a
        // change to either one marks it.
        Line(period, period.caption,
             std::to_string(p.periodVal) + " " + Item(unit.items, p.periodUnit), {&period, &unit});
    }
    // The black box is on when its period or unit is not zero.
    void Show(const BlackBoxRef& ref, const GpsPage& p) {
        const Field period = ref.period.field;
        const Field unit = ref.unit.field;
        // Both lines carry the bits of both fields, and both are keyed by the period field.
        Line(period, "Регистратор включен", Check(p.bbOn), {&period, &unit});
        Line(period, period.caption,
             std::to_string(p.bbSavePeriod) + " " + Item(unit.items, p.bbSavePeriodUnit),
             {&period, &unit});
    }
    // One row a point: the time box and the list beside it.
    void Show(const TestPointRef& ref, const ClockPage& p) {
        // The point number indexes both the time and the period arrays of the page.
        const auto i = static_cast<std::size_t>(ref.point);
        const Field time = ref.Fields().time.field;
        const Field period = ref.Fields().period.field;
        Line(period, period.caption, p.time[i] + ", " + Item(period.items, p.period[i]),
             {&time, &period});
    }
    void Show(const FieldRef<FieldKind::GpsBox>& ref, TriState state) {
        const Field gps = F(ref);
        // Three states map to three marks; a grey state shows kGreyMark.
        const std::string_view shown = state == TriState::Checked ? kChecked
                                       : state == TriState::Grey  ? kGrey
                                                                  : kUnchecked;
        Line(gps, gps.caption, std::string(shown), {&gps});
    }

    // Every control a page binds, in its order.
    template <typename Page, typename Bindings>
    void Bound(const Bindings& bindings, const Page& page) {
        // ForEachBound passes each bound ref with its value from the page; overload resolution on
        // the ref's type then picks the matching Show.
        ForEachBound(bindings, page, page_.pageType,
                     [&](const auto& ref, const auto& value) { Show(ref, value); });
    }

  private:
    PageDescription& page_;
};

void DescribeGeneral(PageWriter& w, const GeneralPage& p) {
    w.Bound(bindings::kGeneral, p);
    // The secrets and the SMS centre follow the bound controls. Line order must be the same for
    // every configuration, because differences pair lines by position.
    w.Secret(fields::kDtmfPassword, p.dtmfPassword);
    w.Secret(fields::kSmsPassword, p.smsPassword);
    w.Secret(fields::kPin, p.pin);
    w.Masked(fields::kSmsCentre, p.smsCentre);
}

void DescribeConnection(PageWriter& w, const ConnectionPage& p) {
    w.Bound(bindings::kConnection, p);
}

void DescribeClock(PageWriter& w, const ClockPage& p) {
    w.Bound(bindings::kClock, p);
}

void DescribePower(PageWriter& w, const PowerPage& p) {
    w.Bound(bindings::kPower, p);
}

void DescribeGps(PageWriter& w, const GpsPage& p) {
    w.Bound(bindings::kGps, p);
}

void DescribeArming(PageWriter& w, const ArmingPage& p) {
    const Field mode = w.F(fields::kArmMode);
    std::string modeText = Item(mode.items, p.mode);
    // Mode item 2 alone gets a continuation text appended after the item.
    if (p.mode == 2) modeText += " " + TrRussian(kArmModePulsArmContinuation);
    w.Line(mode, modeText);
    w.Bound(bindings::kArming, p);
    // The key grid: one control, a code and a name per row, in record order.
    for (int k = 0; k < fields::kKeys.Records(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        w.Line(fields::kKeyCode.Record(k).field, MaskedText(p.keyCode[i]));
        w.Line(fields::kUserName.Record(k).field, Quoted(p.userName[i]));
    }
}

void DescribeInput(PageWriter& w, const InputPage& p) {
    w.Bound(bindings::kInput, p);
}

void DescribeOutput(PageWriter& w, const OutputPage& p) {
    w.Bound(bindings::kOutput, p);
}

struct Describer {
    PageWriter& w;
    // A page type that loads as monostate keeps its caption but gets no lines.
    void operator()(const std::monostate&) const {}
    void operator()(const GeneralPage& p) const { DescribeGeneral(w, p); }
    void operator()(const ConnectionPage& p) const { DescribeConnection(w, p); }
    void operator()(const ClockPage& p) const { DescribeClock(w, p); }
    void operator()(const PowerPage& p) const { DescribePower(w, p); }
    void operator()(const GpsPage& p) const { DescribeGps(w, p); }
    void operator()(const ArmingPage& p) const { DescribeArming(w, p); }
    void operator()(const InputPage& p) const { DescribeInput(w, p); }
    void operator()(const OutputPage& p) const { DescribeOutput(w, p); }
};

}  // namespace

std::string ShownLabel(std::string_view group, std::string_view caption) {
    // With no group, the label is the translated caption alone.
    if (group.empty()) return TrRussian(caption);
    return TrRussian(group) + ": " + TrRussian(caption);
}

std::string PageTitle(int pageType) {
    return TrRussian(PageCaption(pageType));
}

std::string_view PageCaption(int pageType) {
    // Built once on the first call. Fixed captions come first; then every connection, input and
    // output page takes its heading. Any other number keeps an empty caption.
    static const std::array<std::string, kLastPageType + 1> captions = [] {
        std::array<std::string, kLastPageType + 1> c{};
        c[kRootPage] = "GSM/GPS контроллер KVX3180";
        c[kGeneralPage] = "Общие параметры соединений";
        c[kClockPage] = "Часы и тестовые сообщения";
        c[kPowerPage] = "Питание, индикация";
        c[kGpsPage] = "GPS - трекинг";
        c[kArmingPage] = "Вход [ОХРАНА]";
        c[kInputsPicturePage] = "Входы";
        c[kOutputsPicturePage] = "Выходы";
        for (int t = 0; t <= kLastPageType; ++t) {
            switch (PageKindOf(t)) {
                case PageKind::Connection:
                    c[t] = ConnectionHeading(t);
                    break;
                case PageKind::Input:
                    c[t] = InputHeading(t);
                    break;
                case PageKind::Output:
                    c[t] = OutputHeading(t);
                    break;
                default:
                    break;
            }
        }
        return c;
    }();
    // An out-of-range type gives an empty view. Views into the static array stay valid for the
    // whole run.
    if (pageType < 0 || pageType > kLastPageType) return {};
    return captions[static_cast<std::size_t>(pageType)];
}

std::vector<PageDescription> DescribePages(const Images& images) {
    // LoadPage takes the images by non-const reference and may correct them, so only the copy is
    // handed to it.
    Images copy = images;
    std::vector<PageDescription> pages;
    // There is one description for every type 0..kLastPageType, even a page with no lines, so the
    // pages of two configurations line up by index.
    for (int t = 0; t <= kLastPageType; ++t) {
        PageDescription page;
        page.pageType = t;
        page.caption = PageTitle(t);
        PageWriter writer(page);
        std::visit(Describer{writer}, LoadPage(copy, t));
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace kvx
