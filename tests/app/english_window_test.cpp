// SPDX-License-Identifier: GPL-3.0-or-later
// Under English no Russian is left in the window: every page, the menus, the tool bar and the
// dialogs are walked offscreen and every text a widget shows is looked at (captions, buttons,
// items, headers, tooltips, titles). A Cyrillic text that came through the model's catalogue
// and has no English there yet is a model text, reported apart; any other is the window's own
// and fails the test.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <set>

#include "app/about_box.h"
#include "app/backups_dialog.h"
#include "app/com_port_dialog.h"
#include "app/main_window.h"
#include "app/sheet_dialog.h"
#include "app/station_dialog.h"
#include "app/system_check_dialog.h"
#include "app/transfer_dialog.h"
#include "app/window_language.h"
#include "model/describe.h"
#include "model/page_type.h"
#include "model/text_catalogue.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

bool HasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return cyrillic.match(text).hasMatch();
}

// One text a user can read, and where it was seen.
struct Seen {
    QString where;
    QString text;
};

class TextCollector {
  public:
    void Add(const QString& where, const QString& text) {
        if (HasCyrillic(text)) seen_.push_back({where, text});
    }

    void Widget(const QString& place, QWidget* root) {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            // What the user can see: the selected page, not the pages stacked behind it.
            if (w != root && !w->isVisibleTo(root)) continue;
            const QString where =
                place + QLatin1Char('/') +
                (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                           : w->objectName());
            if (w->isWindow()) Add(where + QStringLiteral(" title"), w->windowTitle());
            Add(where + QStringLiteral(" tooltip"), w->toolTip());
            if (auto* label = qobject_cast<QLabel*>(w)) Add(where, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(w)) Add(where, button->text());
            if (auto* group = qobject_cast<QGroupBox*>(w)) Add(where, group->title());
            if (auto* edit = qobject_cast<QLineEdit*>(w)) Add(where, edit->placeholderText());
            if (auto* box = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < box->count(); ++i) Add(where, box->itemText(i));
            }
            if (auto* table = qobject_cast<QTableWidget*>(w)) {
                for (int c = 0; c < table->columnCount(); ++c) {
                    if (QTableWidgetItem* h = table->horizontalHeaderItem(c))
                        Add(where + QStringLiteral(" header"), h->text());
                    for (int r = 0; r < table->rowCount(); ++r) {
                        if (QTableWidgetItem* item = table->item(r, c)) Add(where, item->text());
                    }
                }
            }
            if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
                for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
                    Add(where, (*it)->text(0));
            }
            for (QAction* action : w->actions()) Action(where, action);
        }
    }

    void Action(const QString& where, QAction* action) {
        // Written in itself, so that it is found whatever the window speaks.
        if (action->objectName() == QLatin1String("LanguageRussian")) return;
        const QString name = where + QLatin1Char('/') + action->objectName();
        Add(name, action->text());
        Add(name + QStringLiteral(" icon text"), action->iconText());
        Add(name + QStringLiteral(" tooltip"), action->toolTip());
        if (QMenu* menu = action->menu()) {
            Add(name + QStringLiteral(" menu"), menu->title());
            for (QAction* inner : menu->actions()) Action(name, inner);
        }
    }

    // Splits what was seen: texts the catalogue was asked for and lacks are the model's. A
    // caption may be padded or broken over lines by the window, so both are compared without.
    void Split(QStringList* window, QStringList* model) const {
        std::set<QString> modelTexts;
        for (const std::string& text : MissingTranslations())
            modelTexts.insert(Plain(QString::fromStdString(text)));
        std::set<QString> reported;
        for (const Seen& s : seen_) {
            const bool fromModel = std::any_of(
                modelTexts.begin(), modelTexts.end(), [plain = Plain(s.text)](const QString& m) {
                    return plain == m || (!m.isEmpty() && plain.contains(m));
                });
            // The model's texts once each, the window's with every place they were seen.
            const QString line = fromModel ? s.text : s.where + QStringLiteral(": ") + s.text;
            if (reported.insert(line).second) (fromModel ? model : window)->append(line);
        }
    }

  private:
    static QString Plain(QString text) {
        return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    }
    std::vector<Seen> seen_;
};

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

class EnglishWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void noRussianLeftOnAnEnglishScreen();
    void everyTextHasEnglishWithItsPlaceholders();
    void qtOwnTextsAreEnglish();
    void languageSettingRoundTrips();
    void choosingALanguageClosesTheWindowToStartAgain();
};

void EnglishWindowTest::initTestCase() {
    InstallLanguage(*QCoreApplication::instance(), Language::English);
}

void EnglishWindowTest::cleanupTestCase() {
    SetTextLanguage(Language::Russian);
}

void EnglishWindowTest::noRussianLeftOnAnEnglishScreen() {
    WorkFolder folder;
    ClearMissingTranslations();
    TextCollector texts;
    {
        MainWindow window;
        window.show();
        Settle();
        QVERIFY2(
            window.windowTitle().contains(QStringLiteral("KVX3180 GSM/GPS controller programmer")),
            qPrintable(window.windowTitle()));
        for (QAction* menu : window.menuBar()->actions())
            texts.Action(QStringLiteral("menu"), menu);
        for (int type = 0; type <= kLastPageType; ++type) {
            window.SelectPage(type);
            Settle();
            texts.Widget(QStringLiteral("page %1").arg(type), &window);
        }

        AboutBox about(&window);
        texts.Widget(QStringLiteral("about"), &about);
        SystemCheckDialog check(window.port().Port(), &window);
        texts.Widget(QStringLiteral("system check"), &check);
        PortDialog ports(window.port(), {}, &window);
        texts.Widget(QStringLiteral("port dialog"), &ports);
        StationDialog station(window.images(), {}, &window);
        texts.Widget(QStringLiteral("batch"), &station);
        BackupsDialog backups({}, &window);
        texts.Widget(QStringLiteral("backups"), &backups);
        SheetDialog sheet(QStringLiteral("Print"), &window);
        texts.Widget(QStringLiteral("sheet"), &sheet);
        TransferDialog transfer(&window);
        transfer.ShowDifferences({{1, std::string(PageCaption(1)), "PIN", "1234", "0000"}});
        texts.Widget(QStringLiteral("transfer"), &transfer);
    }

    QStringList window;
    QStringList model;
    texts.Split(&window, &model);
    // Kept apart so a failure says which catalogue lacks the text: the .ts file or en.po.
    if (!window.isEmpty()) qWarning("%s", qPrintable(window.join(QLatin1Char('\n'))));
    if (!model.isEmpty()) qWarning("%s", qPrintable(model.join(QLatin1Char('\n'))));
    QVERIFY2(window.isEmpty(), "the window's own texts above are still Russian (the .ts file)");
    QVERIFY2(model.isEmpty(), "the model's texts above are still Russian (data/i18n/en.po)");
}

// Also the texts the walk cannot reach (messages, file dialogs): each has an English translation
// carrying the same %1, %2 ... as its Russian, and no Cyrillic.
void EnglishWindowTest::everyTextHasEnglishWithItsPlaceholders() {
    QFile file(QStringLiteral(KVX_TEST_DATA "/../../i18n/kvx3180_en.ts"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const auto placeholders = [](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
        found.sort();
        return found;
    };
    QStringList problems;
    int messages = 0;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            ++messages;
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString english = xml.readElementText();
            if (!type.isEmpty() || english.isEmpty() || HasCyrillic(english)) {
                problems << QStringLiteral("no English for: ") + source;
            } else if (placeholders(source) != placeholders(english)) {
                problems << QStringLiteral("placeholders differ: ") + source;
            }
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(messages > 0);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void EnglishWindowTest::qtOwnTextsAreEnglish() {
    // No Russian Qt translation is loaded beside the English window.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                             QDialogButtonBox::Close);
    for (QAbstractButton* button : buttons.buttons()) {
        QVERIFY2(!button->text().isEmpty() && !HasCyrillic(button->text()),
                 qPrintable(button->text()));
    }
}

void EnglishWindowTest::languageSettingRoundTrips() {
    WorkFolder folder;
    QCOMPARE(LanguageSetting(), std::nullopt);
    // --lang wins over the setting; the setting over the system.
    SetLanguageSetting(Language::Russian);
    QCOMPARE(ChooseWindowLanguage(std::nullopt), Language::Russian);
    QCOMPARE(ChooseWindowLanguage(Language::English), Language::English);
    SetLanguageSetting(Language::English);
    QCOMPARE(ChooseWindowLanguage(std::nullopt), Language::English);
    SetLanguageSetting(std::nullopt);
    QCOMPARE(LanguageSetting(), std::nullopt);
    QCOMPARE(ChooseWindowLanguage(std::nullopt), SystemLanguage());
}

void EnglishWindowTest::choosingALanguageClosesTheWindowToStartAgain() {
    WorkFolder folder;
    MainWindow window;
    window.show();
    Settle();
    const auto choice = [&window](const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    };
    QVERIFY(choice("LanguageSystem") != nullptr && choice("LanguageSystem")->isChecked());
    // The language in use again: nothing to do.
    choice("LanguageSystem")->trigger();
    Settle();
    QVERIFY(window.isVisible());
    QVERIFY(!window.RestartRequested());

    QFile::remove(folder.File(QStringLiteral("default.cnt")));
    choice("LanguageRussian")->trigger();
    Settle();
    QCOMPARE(LanguageSetting(), Language::Russian);
    QVERIFY(!window.isVisible());
    QVERIFY(window.RestartRequested());
    // Closed as "Закрыть" closes: the state is kept for the new start.
    QVERIFY(QFile::exists(folder.File(QStringLiteral("default.cnt"))));
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::EnglishWindowTest)
#include "english_window_test.moc"
