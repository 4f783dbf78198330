// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Соединение 1" … "Соединение 8": one widget, the page type picks the connection record.
#include <array>
#include <functional>
#include <string_view>

#include "app/pages/page_widget.h"
#include "model/field_ref.h"

class QCheckBox;
class QLabel;

namespace kvx {

struct ConnectionPage;

class ConnectionPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit ConnectionPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    ConnectionPage Values() const;
    // Every control but the heading is bound (bindings::kConnection), found by its name.
    void SetValues(const ConnectionPage& page);
    QLabel* heading() const { return heading_; }

  private:
    // The fields of the " Дозвон " or " SMS " group.
    struct ReportFields {
        std::string_view group;
        FieldRef<FieldKind::List> count;
        FieldRef<FieldKind::List> waitTime;
        std::array<FieldRef<FieldKind::Flag>, 8> inputs;
        FieldRef<FieldKind::Flag> power;
        FieldRef<FieldKind::Flag> test;
        FieldRef<FieldKind::Flag> arm;
        FieldRef<FieldKind::Flag> disarm;
    };
    // Its controls, the GPS box last, made by newGps.
    QWidget* NewReportsGroup(const ReportFields& fields,
                             const std::function<QCheckBox*(QWidget*)>& newGps);

    QLabel* heading_ = nullptr;
};

}  // namespace kvx
