// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Настройка" > "Язык": Системный / Русский / English. The choice is kept in the window's
// settings; the window is told when it changed, to start again in the new language.
#include <QMenu>
#include <functional>

namespace kvx {

class LanguageMenu : public QMenu {
    Q_OBJECT
  public:
    // changed: called after a different choice has been stored.
    LanguageMenu(std::function<void()> changed, QWidget* parent);

  private:
    std::function<void()> changed_;
};

}  // namespace kvx
