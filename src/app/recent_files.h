// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recent files of the "Файл" menu: up to kMaxFiles configuration files opened or saved
// lately, newest first, kept in the program settings (~/.config/kvx3180/kvx3180-programmer.conf).
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace kvx {

class RecentFiles : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxFiles = 8;

    // The entries, with a separator after them, go into menu just before `before`.
    RecentFiles(QMenu* menu, QAction* before, QObject* parent = nullptr);

    // path becomes the newest entry (by its absolute path; an older entry of it goes away).
    void Add(const QString& path);
    void Remove(const QString& path);
    QStringList Files() const;

  signals:
    // An entry was chosen in the menu.
    void openRequested(const QString& path);

  private:
    void Save(const QStringList& files);
    void Rebuild();

    QMenu* menu_ = nullptr;
    QAction* before_ = nullptr;
    QList<QAction*> entries_;  // the file entries and their separator
};

}  // namespace kvx
