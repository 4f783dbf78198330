// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language the window speaks: --lang first, else the choice kept in the window's settings,
// else the system's. Chosen once at start; a change in the menu restarts the window.
#include <QString>
#include <optional>

#include "model/language.h"

class QCoreApplication;

namespace kvx {

// The choice made in "Настройка" > "Язык"; none for "Системный".
std::optional<Language> LanguageSetting();
void SetLanguageSetting(std::optional<Language> language);

// commandLine: what --lang named, if anything.
Language ChooseWindowLanguage(std::optional<Language> commandLine);

// Makes every text that follows speak `language`: the window's own (its English translation,
// built in), Qt's (qtbase_ru under Russian, Qt's own English otherwise) and the model's (Tr).
void InstallLanguage(QCoreApplication& application, Language language);

}  // namespace kvx
