// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the window that a control of its pages may have changed, so that it can look again
// whether the configuration has unsaved edits. Only a hint: the window decides by comparing the
// images, so a change made by the program itself (a page being loaded) costs a look and nothing
// more.
#include <QObject>
#include <functional>

class QWidget;

namespace kvx {

// Connects the change signal of every control under root (edit boxes, lists, check boxes and
// radio buttons, track bars, spin boxes, tables) to `changed`.
void WatchEdits(QWidget* root, QObject* context, const std::function<void()>& changed);

}  // namespace kvx
