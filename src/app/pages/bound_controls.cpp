// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pages/bound_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "app/model_text.h"
#include "app/pages/numeric_up_down.h"
#include "app/pages/page_ui.h"

namespace kvx {

namespace {

// The control that edits a field. A page without it is a programming error that the pages'
// mapping test finds, never a state input can reach.
template <typename Control>
Control* ControlOf(const QWidget& root, const Field& field) {
    // findChild searches every descendant of root for a widget of type Control with the field's
    // control name, not just the direct children.
    auto* control = root.findChild<Control*>(FromUtf8(field.control));
    // qFatal ends the program, so callers of ControlOf never get nullptr.
    if (control == nullptr) {
        qFatal("%s has no control %.*s", qPrintable(root.objectName()),
               static_cast<int>(field.control.size()), field.control.data());
    }
    return control;
}

// A number is edited by an up-down (found by its edit box) or by a track bar.
QSlider* BarOf(const QWidget& root, const Field& field) {
    // Finds the widget under any type and then casts it. The result is nullptr when the control is
    // not a track bar, which sends the Number readers and writers to the up-down path.
    return qobject_cast<QSlider*>(ControlOf<QWidget>(root, field));
}
NumericUpDown* UpDownOf(const QWidget& root, const Field& field) {
    // The field names the up-down's line edit; the NumericUpDown that owns the value is that
    // edit's parent widget.
    return qobject_cast<NumericUpDown*>(ControlOf<QLineEdit>(root, field)->parentWidget());
}

}  // namespace

QString Caption(const Field& field, std::string_view breakBefore) {
    QString caption = ModelText(field.caption);
    if (breakBefore.empty()) return caption;
    // Untranslated case: the blank just before the word becomes the break, so the word starts the
    // second line.
    qsizetype at = caption.indexOf(QLatin1Char(' ') + FromUtf8(breakBefore));
    if (at < 0) {
        // Translated: the word is not there. Break at the blank nearest to where the written
        // caption breaks, so the line is as long as the one the page was laid out for.
        const QString source = FromUtf8(field.caption);
        const qsizetype sourceAt = source.indexOf(QLatin1Char(' ') + FromUtf8(breakBefore));
        // The word is missing from the written caption too, so the caption stays on one line.
        if (sourceAt < 0) return caption;
        // Example: source "ab cd ef gh" with breakBefore "ef" finds " ef" at 5 of 11 characters,
        // share about 0.45. For a 20-character translation, want is 9. Blanks at 4 and 10 lie 5
        // and 1 away, so 10 becomes the break.
        const double share = double(sourceAt) / double(source.size());
        const auto want = static_cast<qsizetype>(share * double(caption.size()));
        for (qsizetype i = 0; i < caption.size(); ++i) {
            // at starts at -1, so the first blank is always taken. The strict comparison keeps the
            // earlier of two equally near blanks.
            if (caption[i] == QLatin1Char(' ') && (at < 0 || qAbs(i - want) < qAbs(at - want))) {
                at = i;
            }
        }
    }
    // A translated caption without any blank stays on one line.
    if (at >= 0) caption[at] = QLatin1Char('\n');
    return caption;
}

QString GroupTitle(std::string_view group) {
    // One blank on each side, matching how the window's group titles are written.
    return QLatin1Char(' ') + ModelText(group) + QLatin1Char(' ');
}

QCheckBox* NewCheckBox(const FieldRef<FieldKind::Flag>& f, QWidget* parent,
                       std::string_view breakBefore) {
    return NewCheckBox(FromUtf8(f.field.control), Caption(f.field, breakBefore), parent);
}

QCheckBox* NewThreeStateBox(const FieldRef<FieldKind::GpsBox>& f, QWidget* parent) {
    QCheckBox* box = NewCheckBox(FromUtf8(f.field.control), Caption(f.field), parent);
    // All three states are used: ReadControl and ShowControl map partially checked to
    // TriState::Grey.
    box->setTristate(true);
    return box;
}

QComboBox* NewList(const Field& field, QWidget* parent) {
    return NewList(FromUtf8(field.control), field.items, parent);
}

QComboBox* NewNameBox(const FieldRef<FieldKind::TextField>& f, ItemList items, QWidget* parent) {
    return NewNameBox(FromUtf8(f.field.control), items, parent);
}

NumericUpDown* NewUpDown(const FieldRef<FieldKind::Number>& f, QWidget* parent,
                         const QString& upDownName) {
    const QString editName = FromUtf8(f.field.control);
    QString arrows = upDownName;
    // The up-down name is derived only when the caller gives none. This assumes the edit name
    // starts with a four-character prefix.
    if (arrows.isEmpty()) {
        arrows = editName;
        arrows.replace(0, 4, QStringLiteral("UpDown"));  // "EditX" -> "UpDownX"
    }
    auto* upDown = new NumericUpDown(editName, arrows, parent);
    // Without limits in the field, the up-down keeps the range NumericUpDown starts with.
    if (f.field.limits) upDown->setLimits(*f.field.limits);
    return upDown;
}

void AddActionLists(QGridLayout* grid, const std::array<FieldRef<FieldKind::List>, 7>& row,
                    QWidget* group) {
    for (int i = 0; i < 7; ++i) {
        const Field& field = row[static_cast<std::size_t>(i)].field;
        QComboBox* list = NewList(field, group);
        const int line = i / 2;
        const int column = (i % 2) * 2;
        grid->addWidget(NewLabel(QString(), Caption(field), group), line, column);
        grid->addWidget(list, line, column + 1);
    }
    // Only the list columns stretch, so labels keep their natural width and the lists share the
    // rest.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void ReadControl(const QWidget& root, const FieldRef<FieldKind::Flag>& f, bool& on) {
    on = ControlOf<QCheckBox>(root, f.field)->isChecked();
}
void ReadControl(const QWidget& root, const FieldRef<FieldKind::List>& f, int& index) {
    // QComboBox gives -1 when no item is current.
    index = ControlOf<QComboBox>(root, f.field)->currentIndex();
}
void ReadControl(const QWidget& root, const FieldRef<FieldKind::CallDuration>& f, int& index) {
    index = ControlOf<QComboBox>(root, f.field)->currentIndex();
}
void ReadControl(const QWidget& root, const FieldRef<FieldKind::Number>& f, int& value) {
    if (QSlider* bar = BarOf(root, f.field)) {
        value = bar->value();
    } else {
        value = UpDownOf(root, f.field)->value();
    }
}
void ReadControl(const QWidget& root, const FieldRef<FieldKind::TextField>& f,
                 std::string& cp1251) {
    // Reads the typed text of the editable box, which need not be one of its items.
    cp1251 = ToImageText(ControlOf<QComboBox>(root, f.field)->currentText());
}
void ReadControl(const QWidget& root, const FieldRef<FieldKind::PhoneNumber>& f,
                 std::string& cp1251) {
    cp1251 = ToImageText(MaskedText(ControlOf<QLineEdit>(root, f.field)));
}
void ReadControl(const QWidget& root, const FieldRef<FieldKind::GpsBox>& f, TriState& state) {
    // Qt::Unchecked falls to the default branch.
    switch (ControlOf<QCheckBox>(root, f.field)->checkState()) {
        case Qt::PartiallyChecked:
            state = TriState::Grey;
            break;
        case Qt::Checked:
            state = TriState::Checked;
            break;
        default:
            state = TriState::Unchecked;
            break;
    }
}

void ShowControl(const QWidget& root, const FieldRef<FieldKind::Flag>& f, bool on) {
    ControlOf<QCheckBox>(root, f.field)->setChecked(on);
}
void ShowControl(const QWidget& root, const FieldRef<FieldKind::List>& f, int index) {
    SelectItem(ControlOf<QComboBox>(root, f.field), index);
}
void ShowControl(const QWidget& root, const FieldRef<FieldKind::CallDuration>& f, int index) {
    SelectItem(ControlOf<QComboBox>(root, f.field), index);
}
void ShowControl(const QWidget& root, const FieldRef<FieldKind::Number>& f, int value) {
    if (QSlider* bar = BarOf(root, f.field)) {
        bar->setValue(value);
    } else {
        UpDownOf(root, f.field)->setValue(value);
    }
}
void ShowControl(const QWidget& root, const FieldRef<FieldKind::TextField>& f,
                 const std::string& cp1251) {
    // Shows the text in the edit part without choosing a matching item.
    ControlOf<QComboBox>(root, f.field)->setEditText(FromImageText(cp1251));
}
void ShowControl(const QWidget& root, const FieldRef<FieldKind::PhoneNumber>& f,
                 const std::string& cp1251) {
    ControlOf<QLineEdit>(root, f.field)->setText(FromImageText(cp1251));
}
void ShowControl(const QWidget& root, const FieldRef<FieldKind::GpsBox>& f, TriState state) {
    // Any TriState other than Grey or Checked is shown unchecked.
    Qt::CheckState shown = Qt::Unchecked;
    if (state == TriState::Grey) shown = Qt::PartiallyChecked;
    if (state == TriState::Checked) shown = Qt::Checked;
    ControlOf<QCheckBox>(root, f.field)->setCheckState(shown);
}

}  // namespace kvx
