// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One panel of the window's status bar. Its width never depends on its text: a text too long for
// the panel is shortened in the middle (a path in the text loses its middle, so the words around
// it stay whole) and the whole text becomes the panel's tooltip.
#include <QLabel>
#include <QString>

class QFontMetrics;

namespace kvx {

class StatusBarPanel : public QLabel {
    Q_OBJECT
  public:
    // preferredWidth: the width the panel asks for; minimumWidth: the least it accepts.
    StatusBarPanel(int preferredWidth, int minimumWidth, QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    QString FullText() const { return full_; }
    // A line the tooltip always carries, under the whole text when that is shortened (the serial
    // trace names its file here); empty for none.
    void SetNote(const QString& note);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // text as it fits in width pixels of metrics' font.
    static QString ElidedText(const QString& text, const QFontMetrics& metrics, int width);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ShowFitted();

    QString full_;
    QString note_;
    int preferredWidth_ = 0;
    int minimumWidth_ = 0;
};

}  // namespace kvx
