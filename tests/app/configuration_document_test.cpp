// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration document without a window: what counts as an unsaved edit, the question
// before edits are replaced, the name a read gets, a backup opened as a copy, and what a close
// leaves for the next start. The page on screen is a stand-in holding one byte.
#include "app/configuration_document.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

#include "app/page_host.h"
#include "files/config_file.h"
#include "model/defaults.h"
#include "window_test_support.h"

namespace kvx::test {

namespace {

// A page on screen that holds text[page] as a control would: its edits reach the images only
// when stored.
class OneBytePage : public PageHost {
  public:
    explicit OneBytePage(ConfigurationDocument& document) : document_(document) {}
    int CurrentPage() const override { return page; }
    void StorePage(int pageType) override { document_.images().text[Index(pageType)] = mark; }
    void LoadPage(int pageType) override {
        mark = document_.images().text[Index(pageType)];
        touched = false;
    }
    void SelectPage(int pageType) override {
        StorePage(page);
        LoadPage(pageType);
        page = pageType;
    }
    void StoreScreenEdits(Images& copy) override {
        if (touched) copy.text[Index(page)] = mark;
    }
    void CommitEdits() override {}
    // The user changes the control.
    void Edit(std::uint8_t value) {
        mark = value;
        touched = true;
    }

    int page = 17;
    std::uint8_t mark = 0;
    bool touched = false;

  private:
    static std::size_t Index(int pageType) { return static_cast<std::size_t>(pageType); }
    ConfigurationDocument& document_;
};

// A document with its page and scripted prompts, started in its own working folder.
struct Fixture {
    WorkFolder folder;
    ScriptedPrompts* prompts = nullptr;
    std::unique_ptr<ConfigurationDocument> document;
    std::unique_ptr<OneBytePage> page;

    Fixture() { Restart(); }
    // As a new start of the program in the same folder.
    void Restart() {
        auto owned = std::make_unique<ScriptedPrompts>();
        prompts = owned.get();
        document = std::make_unique<ConfigurationDocument>(std::move(owned));
        page = std::make_unique<OneBytePage>(*document);
        document->SetPages(page.get());
        document->Start();
        page->LoadPage(page->page);
    }
    std::vector<ScriptedPrompts::Asked>& asked() { return *prompts->asked; }
};

Images Distinct(std::uint8_t tag) {
    Images images = FreshImages();
    ApplyAllDefaults(images);
    images.text[17] = tag;
    images.main[200] = tag;
    return images;
}

QString Dated(const QString& stem) {
    return stem + QDate::currentDate().toString(QStringLiteral("_yyyy-MM-dd")) +
           QStringLiteral(".cnt");
}

}  // namespace

class ConfigurationDocumentTest : public QObject {
    Q_OBJECT
  private slots:
    void unsavedEdits_data();
    void unsavedEdits();
    void confirmDiscard_data();
    void confirmDiscard();
    void readIsNamedAndUnsaved_data();
    void readIsNamedAndUnsaved();
    void closeLeavesWhatTheNextStartShows_data();
    void closeLeavesWhatTheNextStartShows();
    void backupIsACopy();
};

void ConfigurationDocumentTest::unsavedEdits_data() {
    QTest::addColumn<int>("mainByte");  // a byte of the main image changed in the images, or -1
    QTest::addColumn<int>("onScreen");  // the page's control changed to this value, or -1
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("nothing") << -1 << -1 << false;
    QTest::newRow("byte 138, which the jobs clear") << 138 << -1 << false;
    QTest::newRow("byte 137") << 137 << -1 << true;
    QTest::newRow("byte 139") << 139 << -1 << true;
    QTest::newRow("control changed, not stored") << -1 << 0x5A << true;
    QTest::newRow("control changed back") << -1 << 0 << false;
    QTest::newRow("byte 138 and a control") << 138 << 0x5A << true;
}

void ConfigurationDocumentTest::unsavedEdits() {
    QFETCH(int, mainByte);
    QFETCH(int, onScreen);
    QFETCH(bool, unsaved);
    Fixture f;
    ConfigurationDocument& document = *f.document;
    QVERIFY(!document.HasUnsavedEdits());
    const std::uint8_t shown = f.page->mark;
    if (mainByte >= 0) document.images().main[static_cast<std::size_t>(mainByte)] ^= 0xFF;
    if (onScreen >= 0) f.page->Edit(onScreen == 0 ? shown : std::uint8_t(onScreen));
    const Images before = document.images();

    QCOMPARE(document.HasUnsavedEdits(), unsaved);
    // Looking stores nothing.
    QVERIFY(CompareImages(document.images(), before));
    // What is marked saved includes the control as it stands.
    document.MarkSaved();
    QVERIFY(!document.HasUnsavedEdits());
}

void ConfigurationDocumentTest::confirmDiscard_data() {
    QTest::addColumn<int>("choice");   // WindowPrompts::SaveChoice
    QTest::addColumn<bool>("chosen");  // a file is chosen in the save dialog
    QTest::addColumn<bool>("goesOn");
    using Choice = WindowPrompts::SaveChoice;
    QTest::newRow("Да, saved") << int(Choice::Save) << true << true;
    QTest::newRow("Да, save dialog cancelled") << int(Choice::Save) << false << false;
    QTest::newRow("Нет") << int(Choice::Discard) << false << true;
    QTest::newRow("Отмена") << int(Choice::Cancel) << false << false;
}

void ConfigurationDocumentTest::confirmDiscard() {
    QFETCH(int, choice);
    QFETCH(bool, chosen);
    QFETCH(bool, goesOn);
    Fixture f;
    const QString path = f.folder.File(QStringLiteral("kept.cnt"));
    QVERIFY(f.document->ConfirmDiscard());  // nothing to lose: nothing asked
    QCOMPARE(*f.prompts->saveAsked, 0);
    f.page->Edit(0x6C);
    f.prompts->saveChoices = {WindowPrompts::SaveChoice(choice)};
    f.prompts->paths = {chosen ? path : QString()};

    QCOMPARE(f.document->ConfirmDiscard(), goesOn);

    QCOMPARE(*f.prompts->saveAsked, 1);
    QCOMPARE(QFile::exists(path), chosen);
    QCOMPARE(f.document->Path(), chosen ? path : QStringLiteral("default.cnt"));
    if (chosen) {
        Images saved = FreshImages();
        QVERIFY(ReadConfigFile(FsPathForTest(path), saved).ok());
        QCOMPARE(saved.text[17], std::uint8_t{0x6C});
    }
}

void ConfigurationDocumentTest::readIsNamedAndUnsaved_data() {
    QTest::addColumn<QString>("previous");  // the file before the read; "backup": a copy
    QTest::addColumn<QString>("imeiLine");
    QTest::addColumn<QString>("named");  // relative to the working folder, or absolute
    QTest::newRow("IMEI, beside the previous file")
        << "/work/clients/a.cnt"
        << "IMEI: 353012345678901" << Dated("/work/clients/353012345678901");
    QTest::newRow("no IMEI") << "/work/clients/a.cnt"
                             << "" << Dated("/work/clients/kvx3180");
    QTest::newRow("after default.cnt") << "default.cnt"
                                       << "353012345678901" << Dated("353012345678901");
    QTest::newRow("after a backup's copy: beside default.cnt")
        << "backup"
        << "353012345678901" << Dated("353012345678901");
}

void ConfigurationDocumentTest::readIsNamedAndUnsaved() {
    QFETCH(QString, previous);
    QFETCH(QString, imeiLine);
    QFETCH(QString, named);
    Fixture f;
    qputenv("XDG_DATA_HOME", QFile::encodeName(f.folder.File(QStringLiteral("data"))));
    ConfigurationDocument& document = *f.document;
    if (previous == QLatin1String("backup")) {
        const QString backups = f.folder.File(QStringLiteral("data/kvx3180/backups"));
        QVERIFY(QDir().mkpath(backups));
        const QString backup = backups + QStringLiteral("/20261213-043012_G.04.06_1.cnt");
        QVERIFY(WriteConfigFile(FsPathForTest(backup), Distinct(0x21)).ok());
        QVERIFY(document.Open(backup));
    } else {
        document.SetPath(previous);
    }
    // What a read job leaves: the controller's bytes in the images.
    document.images() = Distinct(0x22);
    f.page->LoadPage(f.page->page);

    document.NameAfterRead(imeiLine.toStdString());

    const QString expected =
        QDir::isAbsolutePath(named) ? named : QDir(f.folder.path()).absoluteFilePath(named);
    QCOMPARE(document.Path(), expected);
    QVERIFY(document.HasUnsavedEdits());  // though nothing changed since
    f.prompts->paths = {QString()};
    document.Save();  // cancelled: the name is offered whole, folder and all
    QCOMPARE(f.asked().back().text, expected);
    QVERIFY(document.HasUnsavedEdits());
    qunsetenv("XDG_DATA_HOME");
}

void ConfigurationDocumentTest::closeLeavesWhatTheNextStartShows_data() {
    QTest::addColumn<QString>("before");  // "file", "read", "defaults"
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("damaged");  // "default.cnt" unreadable at the next start
    QTest::addColumn<QString>("name");  // the next start's file: "file", "read" or "default.cnt"
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("file, edited") << "file" << true << false << "file" << true;
    QTest::newRow("file, unedited") << "file" << false << false << "file" << false;
    QTest::newRow("read, not saved") << "read" << false << false << "read" << true;
    QTest::newRow("defaults, edited") << "defaults" << true << false << "default.cnt" << false;
    QTest::newRow("default.cnt unreadable") << "file" << true << true << "default.cnt" << false;
}

void ConfigurationDocumentTest::closeLeavesWhatTheNextStartShows() {
    QFETCH(QString, before);
    QFETCH(bool, edited);
    QFETCH(bool, damaged);
    QFETCH(QString, name);
    QFETCH(bool, unsaved);
    Fixture f;
    const QString file = f.folder.File(QStringLiteral("client.cnt"));
    QVERIFY(WriteConfigFile(FsPathForTest(file), Distinct(0x41)).ok());
    QString read;
    if (before == QLatin1String("file")) {
        QVERIFY(f.document->Open(file));
    } else if (before == QLatin1String("read")) {
        f.document->images() = Distinct(0x42);
        f.page->LoadPage(f.page->page);
        f.document->NameAfterRead("353012345678901");
        read = f.document->Path();
    } else {
        f.document->New();
    }
    if (edited) f.page->Edit(0x5E);
    f.page->StorePage(f.page->page);  // as the window does before it closes
    const Images closedWith = f.document->images();
    QVERIFY(f.document->Close().ok());
    if (damaged) {
        QFile defaultFile(f.folder.File(QStringLiteral("default.cnt")));
        QVERIFY(defaultFile.resize(100));
    }

    f.Restart();

    const QString expected = name == QLatin1String("file")   ? file
                             : name == QLatin1String("read") ? read
                                                             : QStringLiteral("default.cnt");
    QCOMPARE(f.document->Path(), expected);
    QCOMPARE(f.document->HasUnsavedEdits(), unsaved);
    if (damaged) {
        Images defaults = FreshImages();
        ApplyAllDefaults(defaults);
        QVERIFY(CompareImages(f.document->images(), defaults));
    } else {
        QVERIFY(CompareImages(f.document->images(), closedWith));
    }
    QCOMPARE(f.page->mark, f.document->images().text[17]);
}

void ConfigurationDocumentTest::backupIsACopy() {
    Fixture f;
    qputenv("XDG_DATA_HOME", QFile::encodeName(f.folder.File(QStringLiteral("data"))));
    const QString backups = f.folder.File(QStringLiteral("data/kvx3180/backups"));
    QVERIFY(QDir().mkpath(backups));
    const QString backup = backups + QStringLiteral("/20261213-043012_G.04.06_1.cnt");
    QVERIFY(WriteConfigFile(FsPathForTest(backup), Distinct(0x61)).ok());
    QVERIFY(ConfigurationDocument::InBackupFolder(backup));
    QVERIFY(!ConfigurationDocument::InBackupFolder(f.folder.File(QStringLiteral("x.cnt"))));

    QVERIFY(f.document->Open(backup));
    QCOMPARE(f.document->Path(), backup);
    QVERIFY(!f.document->HasUnsavedEdits());
    f.page->Edit(0x62);

    // Refused in the backups folder and offered again by name; a folder of the user's takes it.
    const QString mine = f.folder.File(QStringLiteral("mine.cnt"));
    f.prompts->paths = {backups + QStringLiteral("/other.cnt"), mine};
    f.document->Save();
    QCOMPARE(f.asked().size(), std::size_t{3});
    QCOMPARE(f.asked()[0].text, QStringLiteral("20261213-043012_G.04.06_1.cnt"));
    QCOMPARE(f.asked()[1].kind, QStringLiteral("warn"));
    QCOMPARE(f.asked()[2].text, QStringLiteral("other.cnt"));
    QVERIFY(!QFile::exists(backups + QStringLiteral("/other.cnt")));
    QCOMPARE(f.document->Path(), mine);
    QVERIFY(!f.document->HasUnsavedEdits());

    // Once saved it is a file like any other: offered whole, and named at close.
    f.prompts->paths = {QString()};
    f.document->Save();
    QCOMPARE(f.asked().back().text, mine);
    QVERIFY(f.document->Close().ok());
    f.Restart();
    QCOMPARE(f.document->Path(), mine);
    qunsetenv("XDG_DATA_HOME");
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::ConfigurationDocumentTest)
#include "configuration_document_test.moc"
