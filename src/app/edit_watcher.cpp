// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/edit_watcher.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

namespace kvx {

// Only the controls under root at the time of the call are connected; controls added later are not
// watched. Every connection has context as its receiver, so all of them end when context is
// destroyed; calling this twice for the same root makes changed run twice per change.
void WatchEdits(QWidget* root, QObject* context, const std::function<void()>& changed) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // The else-if chain gives each widget the connections of the first type it matches, and no
        // more.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            QObject::connect(edit, &QLineEdit::textChanged, context, changed);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Both signals are connected, so one change of selection may call changed twice, which
            // only costs the window a second look.
            QObject::connect(list, &QComboBox::currentIndexChanged, context, changed);
            QObject::connect(list, &QComboBox::currentTextChanged, context, changed);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QObject::connect(button, &QAbstractButton::toggled, context, changed);
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            QObject::connect(slider, &QAbstractSlider::valueChanged, context, changed);
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            QObject::connect(spin, &QSpinBox::valueChanged, context, changed);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // A view without a model at the time of the call gets no connections, and a model set
            // later is not watched; selection changes are not counted.
            if (QAbstractItemModel* model = view->model()) {
                QObject::connect(model, &QAbstractItemModel::dataChanged, context, changed);
                QObject::connect(model, &QAbstractItemModel::rowsMoved, context, changed);
                QObject::connect(model, &QAbstractItemModel::rowsInserted, context, changed);
                QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, changed);
            }
        }
    }
}

}  // namespace kvx
