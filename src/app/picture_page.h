// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three pages without fields: a bold heading over a picture drawn in code (the controller,
// how sensors are wired to the inputs, how loads are wired to the relays and outputs).
#include <QString>
#include <QWidget>

class QLabel;

namespace kvx {

class PicturePage : public QWidget {
    Q_OBJECT
  public:
    enum class Picture { Controller, SensorWiring, RelayWiring };

    PicturePage(Picture picture, const QString& heading, QWidget* parent = nullptr);

    Picture picture() const { return picture_; }
    QString Heading() const;

    // The page of a picture page type (0, 14, 23) with its heading; nullptr for any other type.
    static PicturePage* ForPageType(int pageType, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Picture picture_ = Picture::Controller;
    QLabel* heading_ = nullptr;
};

}  // namespace kvx
