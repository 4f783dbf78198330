// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers the page widgets share: texts between the screen (UTF-8) and the images
// (Windows-1251), list filling, masked edit boxes and captions.
#include <QString>
#include <span>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace kvx {

QString FromUtf8(std::string_view text);
// Image bytes (Windows-1251) to a screen text and back.
QString FromImageText(std::string_view bytes);
std::string ToImageText(const QString& text);

// Replaces the items of a list with the texts (UTF-8); no item is selected afterwards.
void FillList(QComboBox* box, std::span<const std::string_view> items);
// Lets the open list show its longest item even when the closed box is narrower.
void WidenPopup(QComboBox* box);
// An item index the list does not have shows as no selection (-1).
void SelectItem(QComboBox* box, int index);

// A masked edit box (MaskedLineEdit): it takes only what the images store as shown, and a click
// past the typed text puts the cursor after it.
QLineEdit* NewMaskedEdit(const QString& name, const QString& mask, QWidget* parent);
// Room for every position of the box's mask in its own font, each as wide as `widest`.
void FitWidth(QLineEdit* edit, QChar widest);
// The text as the box holds it: the mask's full width, a space in every empty position
// (text() drops blanks, even in the middle). A box that echoes '#' is read the same way.
QString MaskedText(QLineEdit* edit);
// Shows typed characters as '#'.
void EchoHash(QLineEdit* edit);

QCheckBox* NewCheckBox(const QString& name, const QString& text, QWidget* parent);
QRadioButton* NewRadio(const QString& name, const QString& text, QWidget* parent);
// A drop-down list filled with the items, nothing selected.
QComboBox* NewList(const QString& name, std::span<const std::string_view> items, QWidget* parent);
// An editable list for a name (an input, its states, a relay, an output): the items to pick from,
// any text of up to 8 characters typed, and only characters Windows-1251 holds, since the image
// stores nothing else.
QComboBox* NewNameBox(const QString& name, std::span<const std::string_view> items,
                      QWidget* parent);
// A label that breaks its caption into lines when the page is narrow.
QLabel* NewWrappedLabel(const QString& text, QWidget* parent);
// The page's own column: narrow margins, the page area is small.
QVBoxLayout* NewPageLayout(QWidget* page);
// Narrow inner margins for every group box of a finished page: the page area is small.
void TightenGroups(QWidget* page);
QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent);
QLabel* NewHeading(const QString& name, QWidget* parent);
QGroupBox* NewGroup(const QString& title, QWidget* parent);

}  // namespace kvx
