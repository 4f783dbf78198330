// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/language_menu.h"

#include <QActionGroup>
#include <optional>

#include "app/window_language.h"

namespace kvx {

LanguageMenu::LanguageMenu(std::function<void()> changed, QWidget* parent)
    : QMenu(tr("Язык"), parent), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("LanguageMenu"));
    // The group is exclusive by default, so checking one choice unchecks the others.
    auto* group = new QActionGroup(this);
    // nullopt stands for "Системный", so with no stored language the system choice is the one
    // checked.
    const std::optional<Language> current = LanguageSetting();
    struct Choice {
        const char* name;
        QString text;
        std::optional<Language> language;
    };
    // The names of the languages are written in themselves, so that either is found whatever
    // the window speaks; only "Системный" is translated.
    const Choice choices[] = {
        {"LanguageSystem", tr("Системный"), std::nullopt},
        {"LanguageRussian", QStringLiteral("Русский"), Language::Russian},
        {"LanguageEnglish", QStringLiteral("English"), Language::English},
    };
    for (const Choice& choice : choices) {
        QAction* action = addAction(choice.text);
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        action->setChecked(choice.language == current);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language = choice.language] {
            // Choosing the language already stored does nothing, so changed_ runs only after a
            // real change; a null changed_ is skipped.
            if (LanguageSetting() == language) return;
            SetLanguageSetting(language);
            if (changed_) changed_();
        });
    }
}

}  // namespace kvx
