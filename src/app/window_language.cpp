// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/window_settings.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

const QString kLanguageKey = QStringLiteral("language");

// Loads `name` from `folder` and installs it; a missing file leaves the texts as written and
// says so with false.
bool Install(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (translator->load(name, folder)) return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

}  // namespace

std::optional<Language> LanguageSetting() {
    const QString code = WindowSettings().value(kLanguageKey).toString();
    return ParseLanguage(code.toStdString());
}

void SetLanguageSetting(std::optional<Language> language) {
    QSettings settings = WindowSettings();
    if (language) {
        settings.setValue(kLanguageKey, QString::fromLatin1(LanguageCode(*language)));
    } else {
        settings.remove(kLanguageKey);
    }
}

Language ChooseWindowLanguage(std::optional<Language> commandLine) {
    if (commandLine) return *commandLine;
    if (const std::optional<Language> chosen = LanguageSetting()) return *chosen;
    return SystemLanguage();
}

void InstallLanguage(QCoreApplication& application, Language language) {
    SetTextLanguage(language);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::Russian) {
        // Qt's own dialogs and buttons speak Russian with the window, whatever the desktop's
        // locale. Without the translation files they stay in English; start-up reports nothing.
        if (!Install(application, QStringLiteral("qtbase_ru"), qtFolder))
            Install(application, QStringLiteral("qt_ru"), qtFolder);
        return;
    }
    // The window's texts are written in Russian; English comes from the built-in translation.
    Install(application, QStringLiteral("kvx3180_en"), QStringLiteral(":/i18n"));
}

}  // namespace kvx
