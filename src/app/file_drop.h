// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A configuration file dropped anywhere on the window opens as "Открыть" would open it. Watched
// at the application, so a drop on a text box opens the file instead of typing its address in.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace kvx {

// The one local .cnt file a drag carries, if it carries exactly that.
std::optional<QString> DroppedConfiguration(const QMimeData* data);

class FileDrop : public QObject {
    Q_OBJECT
  public:
    // Takes drops over `window` and its children; `open` gets the file's path.
    FileDrop(QWidget* window, std::function<void(const QString&)> open);
    ~FileDrop() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<void(const QString&)> open_;
};

}  // namespace kvx
