// SPDX-License-Identifier: GPL-3.0-or-later
// Every plain field of the memory map, on every page that edits it, is a control of its page
// widget: found by the field's control name, of the control class its kind needs, showing the
// field's caption and items, and a value set in it reaches exactly that field's bits when the
// page is stored and comes back when it is loaded. The cases are made from the field table and
// the pages' bindings; the special controls (the key grid, the barriers' order, the clock, the
// three-state GPS box, the radio groups) have hand-written cases in pages_mapping_test.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>
#include <memory>
#include <set>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/pages/numeric_up_down.h"
#include "app/pages/page_factory.h"
#include "app/pages/page_ui.h"
#include "model/codecs.h"
#include "model/connection_page.h"
#include "model/defaults.h"
#include "model/field_table.h"
#include "model/page_bindings.h"
#include "model/page_values.h"

using namespace kvx;

namespace {

bool IsPlain(FieldKind kind) {
    switch (kind) {
        case FieldKind::Flag:
        case FieldKind::List:
        case FieldKind::Number:
        case FieldKind::CallDuration:
        case FieldKind::TextField:
            return true;
        default:
            return false;
    }
}

// Plain fields that a page binds to the whole page, with a rule of its own (tested by hand).
const std::set<std::string_view> kPageRuled = {
    "EditGPSPeriodVal",  "ComboBoxGPSPeriodUnit", "EditBBSavePeriod",  "BBSavePeriodUnit",
    "ComboBoxTestTime1", "ComboBoxTestTime2",     "ComboBoxTestTime3", "ComboBoxTestTime4"};
// Controls whose caption the window shows otherwise: split over two hidden labels, or as the
// ends of the alarm zone ("Верхняя граница").
const std::set<std::string_view> kOwnCaption = {"ComboBoxTranspPrior", "TrackBarLoBarrier",
                                                "TrackBarHiBarrier"};

// The plain fields a page type's binding names, as records of that page.
std::vector<Field> BoundPlainFields(int pageType) {
    std::vector<Field> out;
    Images images = FreshImages();
    std::visit(
        [&](auto page) {
            if constexpr (!std::is_same_v<decltype(page), std::monostate>) {
                ForEachBound(BindingsOf(page), page, pageType, [&](const auto& ref, auto&) {
                    if constexpr (requires { ref.field; }) {
                        if (IsPlain(ref.field.kind)) out.push_back(ref.field);
                    }
                });
            }
        },
        LoadPage(images, pageType));
    return out;
}

bool SameBits(const Field& a, const Field& b) {
    return a.image == b.image && a.offset == b.offset && a.bit == b.bit && a.width == b.width;
}

Images Defaults() {
    Images images = FreshImages();
    ApplyAllDefaults(images);
    return images;
}

QByteArray Hex(const Images& im) {
    QByteArray all;
    for (const ImageId id : kImageIds) {
        const auto bytes = ImageBytes(im, id);
        all.append(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qsizetype>(bytes.size()));
        all.append('|');
    }
    return all.toHex();
}

QString Name(const Field& f) {
    return FromUtf8(f.control);
}

QString OneLine(QString text) {
    return text.replace(u'\n', u' ').trimmed();
}

// Any text of the page, check box, label or group title, that shows the caption.
bool ShowsCaption(const QWidget& page, const Field& f) {
    const QString caption = FromUtf8(f.caption);
    for (const QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (OneLine(box->text()) == caption) return true;
    }
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (OneLine(label->text()) == caption) return true;
    }
    for (const QGroupBox* group : page.findChildren<QGroupBox*>()) {
        if (OneLine(group->title()) == caption) return true;
    }
    return false;
}

// The control of a number: an up-down (found by its edit box) or a track bar.
NumericUpDown* UpDownOf(const QWidget& page, const Field& f) {
    auto* edit = page.findChild<QLineEdit*>(Name(f));
    return edit ? qobject_cast<NumericUpDown*>(edit->parentWidget()) : nullptr;
}

// What one control shows, as a comparable value.
QVariant Shown(const QWidget& page, const Field& f) {
    switch (f.kind) {
        case FieldKind::Flag:
            return page.findChild<QCheckBox*>(Name(f))->isChecked();
        case FieldKind::List:
        case FieldKind::CallDuration:
            return page.findChild<QComboBox*>(Name(f))->currentIndex();
        case FieldKind::TextField:
            return page.findChild<QComboBox*>(Name(f))->currentText();
        case FieldKind::Number:
            if (auto* bar = page.findChild<QSlider*>(Name(f))) return bar->value();
            return UpDownOf(page, f)->value();
        default:
            return {};
    }
}

// Puts a value other than the shown one into the control, as the user would, and writes the
// same value into `expected` through the field's bits. Returns the value set.
QVariant SetOther(QWidget& page, const Field& f, Images& expected) {
    switch (f.kind) {
        case FieldKind::Flag: {
            const bool on = !Shown(page, f).toBool();
            page.findChild<QCheckBox*>(Name(f))->setChecked(on);
            SetField(expected, f, on ? 1 : 0);
            return on;
        }
        case FieldKind::List:
        case FieldKind::CallDuration: {
            QComboBox* list = page.findChild<QComboBox*>(Name(f));
            const int item = (list->currentIndex() + 1) % list->count();
            list->setCurrentIndex(item);
            if (f.kind == FieldKind::List) {
                SetListIndex(ImageBytes(expected, f.image), f, item);
            } else {
                SetField(expected, f, static_cast<unsigned>(f.codes->code(item)));
            }
            return item;
        }
        case FieldKind::TextField: {
            const QString text = Shown(page, f).toString() == "ABCDEFGH" ? "HGFEDCBA" : "ABCDEFGH";
            page.findChild<QComboBox*>(Name(f))->setEditText(text);
            WriteTextField(expected.text, f.offset, ToImageText(text));
            return text;
        }
        case FieldKind::Number: {
            const int now = Shown(page, f).toInt();
            const int step = f.limits->step;
            const int value = now + step <= f.limits->max ? now + step : now - step;
            if (auto* bar = page.findChild<QSlider*>(Name(f))) {
                bar->setValue(value);
            } else {
                UpDownOf(page, f)->setValue(value);
            }
            SetField(expected, f, static_cast<unsigned>(value / f.scale));
            return value;
        }
        default:
            return {};
    }
}

// The control class, caption and items the field's kind asks for. Empty when they are right.
QString WrongControl(const QWidget& page, const Field& f) {
    QWidget* control = page.findChild<QWidget*>(Name(f));
    if (control == nullptr) return "no control";
    if (!kOwnCaption.contains(f.control) && !ShowsCaption(page, f)) {
        return "caption " + FromUtf8(f.caption) + " not shown";
    }
    switch (f.kind) {
        case FieldKind::Flag:
            return qobject_cast<QCheckBox*>(control) ? QString() : "not a check box";
        case FieldKind::List:
        case FieldKind::CallDuration:
        case FieldKind::TextField: {
            auto* list = qobject_cast<QComboBox*>(control);
            if (list == nullptr) return "not a list";
            if (list->isEditable() != (f.kind == FieldKind::TextField)) return "editable or not";
            if (f.kind == FieldKind::TextField) return {};
            QStringList items;
            for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
            QStringList declared;
            for (std::string_view item : f.items) declared << FromUtf8(item);
            return items == declared ? QString() : "items " + items.join('|');
        }
        case FieldKind::Number: {
            if (auto* bar = qobject_cast<QSlider*>(control)) {
                return bar->minimum() == f.limits->min && bar->maximum() == f.limits->max
                           ? QString()
                           : "track bar range";
            }
            NumericUpDown* upDown = UpDownOf(page, f);
            if (upDown == nullptr) return "not an up-down";
            return upDown->minimum() == f.limits->min && upDown->maximum() == f.limits->max
                       ? QString()
                       : "up-down range";
        }
        default:
            return "not a plain kind";
    }
}

}  // namespace

class PageControlsTest : public QObject {
    Q_OBJECT
  private slots:
    void everyPlainFieldIsBound_data();
    void everyPlainFieldIsBound();
    void controlOfEachField_data();
    void controlOfEachField();
};

void PageControlsTest::everyPlainFieldIsBound_data() {
    QTest::addColumn<int>("pageType");
    for (int t = 0; t <= kLastPageType; ++t) {
        if (PageKindOf(t) == PageKind::Picture) continue;
        QTest::newRow(qPrintable(QStringLiteral("page type %1").arg(t))) << t;
    }
}

// A plain field the table gives a page is either in the page's binding or one of the few with a
// rule of the page: none is left without a control.
void PageControlsTest::everyPlainFieldIsBound() {
    QFETCH(int, pageType);
    const std::vector<Field> bound = BoundPlainFields(pageType);
    int plain = 0;
    for (const Field& f : FieldsOfPage(pageType)) {
        if (!IsPlain(f.kind)) continue;
        ++plain;
        const bool isBound =
            std::any_of(bound.begin(), bound.end(), [&](const Field& b) { return SameBits(b, f); });
        QVERIFY2(isBound || kPageRuled.contains(f.control),
                 qPrintable(FromUtf8(FieldKey(f)) + " has no bound control"));
    }
    QVERIFY2(plain > 0, "a page with no plain fields");
}

void PageControlsTest::controlOfEachField_data() {
    QTest::addColumn<int>("pageType");
    // The clock page has none: its controls are all rules of the page.
    for (int t = 0; t <= kLastPageType; ++t) {
        if (BoundPlainFields(t).empty()) continue;
        QTest::newRow(qPrintable(QStringLiteral("page type %1").arg(t))) << t;
    }
}

void PageControlsTest::controlOfEachField() {
    QFETCH(int, pageType);
    for (const Field& f : BoundPlainFields(pageType)) {
        const QString where = FromUtf8(FieldKey(f)) + " (" + Name(f) + ")";
        std::unique_ptr<PageWidget> page(CreatePageWidget(PageKindOf(pageType), nullptr));
        // The page as loaded and stored unchanged is the base the one edit is measured from.
        Images images = Defaults();
        page->LoadPage(images, pageType);
        page->StorePage(images, pageType);
        const QString wrong = WrongControl(*page, f);
        QVERIFY2(wrong.isEmpty(), qPrintable(where + ": " + wrong));

        Images expected = images;
        const QVariant value = SetOther(*page, f, expected);
        page->StorePage(images, pageType);
        QVERIFY2(Hex(images) == Hex(expected),
                 qPrintable(where + " stored elsewhere than its bits: " + value.toString()));

        // Back: the defaults first, so the load has to change the control.
        std::unique_ptr<PageWidget> fresh(CreatePageWidget(PageKindOf(pageType), nullptr));
        Images defaults = Defaults();
        fresh->LoadPage(defaults, pageType);
        fresh->LoadPage(images, pageType);
        QVERIFY2(Shown(*fresh, f) == value,
                 qPrintable(where + " shows " + Shown(*fresh, f).toString() + " after load, not " +
                            value.toString()));
    }
}

QTEST_MAIN(PageControlsTest)
#include "page_controls_test.moc"
