// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Соединение 1" … "Соединение 8": one widget, the page type picks the connection record.
#include <array>

#include "app/pages/page_widget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kvx {

struct ConnectionPage;

class ConnectionPageWidget : public PageWidget {
    Q_OBJECT
  public:
    explicit ConnectionPageWidget(QWidget* parent = nullptr);

    void StorePage(Images& images, int pageType) override;
    void LoadPage(Images& images, int pageType) override;

    ConnectionPage Values() const;
    void SetValues(const ConnectionPage& page);
    QLabel* heading() const { return heading_; }

  private:
    struct Reports {
        QComboBox* count = nullptr;
        QComboBox* waitTime = nullptr;
        std::array<QCheckBox*, 8> input{};
        QCheckBox* power = nullptr;
        QCheckBox* arm = nullptr;
        QCheckBox* disarm = nullptr;
        QCheckBox* test = nullptr;
        QCheckBox* gps = nullptr;
    };
    // The " Дозвон " or " SMS " group; letter is "D" or "S" as in the control names.
    QWidget* NewReportsGroup(const QString& title, const QString& letter, const QString& countName,
                             const QString& waitName, Reports& reports);

    QLabel* heading_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QComboBox* transpPrior_ = nullptr;
    QCheckBox* notAck_ = nullptr;
    QComboBox* voiceData_ = nullptr;
    QComboBox* groupNum_ = nullptr;
    QComboBox* onLineTime_ = nullptr;
    QCheckBox* notRcInCall_ = nullptr;
    Reports dial_;
    Reports sms_;
};

}  // namespace kvx
