// SPDX-License-Identifier: GPL-3.0-or-later
// How the window is started: its command line, the data folder of the desktop entry, a file to
// open at start or handed over by a second start, and SIGTERM/SIGINT closing it so its files are
// written, an open prompt and a second signal notwithstanding.
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "app/closed_file.h"
#include "app/data_folder.h"
#include "app/window_options.h"
#include "child_process.h"
#include "files/config_file.h"
#include "model/defaults.h"

namespace kvx::test {

namespace {

#define SKIP_WITHOUT_PROGRAM()                                       \
    if (qEnvironmentVariable("KVX_BIN_DIR").isEmpty()) {             \
        QSKIP("KVX_BIN_DIR names the folder of kvx3180-programmer"); \
    }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the process has a handler of its own for signal (the SigCgt mask of /proc).
bool Catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

// Sets and restores one environment variable.
class EnvValue {
  public:
    EnvValue(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvValue() {
        if (had_) {
            qputenv(name_, saved_);
        } else {
            qunsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// The program in a folder of its own, with a home, data and runtime folder of its own.
struct Started {
    QTemporaryDir root;
    QString cwd = root.filePath(QStringLiteral("cwd"));
    QString home = root.filePath(QStringLiteral("home"));
    QString data = root.filePath(QStringLiteral("data"));
    QProcess process;

    Started() {
        for (const QString& folder : {cwd, home, root.filePath(QStringLiteral("run"))}) {
            QDir().mkpath(folder);
        }
    }
    ~Started() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Starts it and waits until it has taken over SIGTERM, that is until the window is up.
    bool Start(const QStringList& arguments) {
        process.setProcessEnvironment(Environment());
        process.setWorkingDirectory(cwd);
        process.start(qEnvironmentVariable("KVX_BIN_DIR") + QStringLiteral("/kvx3180-programmer"),
                      arguments);
        if (!process.waitForStarted()) return false;
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running) {
            if (Catches(process.processId(), SIGTERM)) return true;
            QTest::qWait(20);
        }
        return false;
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        return env;
    }

    // Sends signal and waits for the end; true when the program ended by itself with code 0.
    // A program that has already ended is a failure, and nothing is sent.
    bool StopWith(int signal) {
        const std::string refused = SignalChild(static_cast<pid_t>(process.processId()), signal);
        if (!refused.empty()) {
            qWarning("%s", refused.c_str());
            return false;
        }
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
};

}  // namespace

class WindowStartTest : public QObject {
    Q_OBJECT
  private slots:
    void parsesItsCommandLine_data();
    void parsesItsCommandLine();
    void dataFolderFollowsXdgDataHome_data();
    void dataFolderFollowsXdgDataHome();
    void dataFolderIsCreatedForTheUserAlone();
    void dataFolderThatCannotBeMadeIsReported();
    void signalClosesWindowAndWritesItsFiles_data();
    void signalClosesWindowAndWritesItsFiles();
    void signalCloseTellsWhatCouldNotBeWrittenOnStandardError();
    void desktopStartKeepsFilesInDataFolder();
    void fileOnCommandLineIsOpened();
    void badArgumentsEndWithUsage();
    void secondStartHandsItsFileOver_data();
    void secondStartHandsItsFileOver();
    void parsesTheLanguage_data();
    void parsesTheLanguage();
    void restartKeepsTheFolderOnly();
};

void WindowStartTest::parsesItsCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("dataFolder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("screenshotDir");
    QTest::addColumn<QString>("error");
    const QString p = QStringLiteral("kvx3180-programmer");
    QTest::newRow("nothing") << QStringList{p} << false << QString() << QString() << QString();
    // The desktop entry's "%f" with no file leaves nothing, or an empty field.
    QTest::newRow("desktop, no file") << QStringList{p, QStringLiteral("--data-dir"), QString()}
                                      << true << QString() << QString() << QString();
    QTest::newRow("desktop, a file")
        << QStringList{p, QStringLiteral("--data-dir"), QStringLiteral("/m/a b.cnt")} << true
        << QStringLiteral("/m/a b.cnt") << QString() << QString();
    QTest::newRow("file before the option")
        << QStringList{p, QStringLiteral("x.cnt"), QStringLiteral("--data-dir")} << true
        << QStringLiteral("x.cnt") << QString() << QString();
    QTest::newRow("-- ends the options")
        << QStringList{p, QStringLiteral("--"), QStringLiteral("--data-dir")} << false
        << QStringLiteral("--data-dir") << QString() << QString();
    QTest::newRow("screenshots") << QStringList{p, QStringLiteral("--screenshot-dir"),
                                                QStringLiteral("shots")}
                                 << false << QString() << QStringLiteral("shots") << QString();
    QTest::newRow("screenshots without a folder")
        << QStringList{p, QStringLiteral("--screenshot-dir")} << false << QString() << QString()
        << QStringLiteral("--screenshot-dir требует папку");
    QTest::newRow("unknown option")
        << QStringList{p, QStringLiteral("--data-dir=/tmp")} << false << QString() << QString()
        << QStringLiteral("неизвестный параметр --data-dir=/tmp");
    QTest::newRow("two files") << QStringList{p, QStringLiteral("a.cnt"), QStringLiteral("b.cnt")}
                               << false << QStringLiteral("a.cnt") << QString()
                               << QStringLiteral(
                                      "не больше одного файла конфигурации, а не ещё и b.cnt");
    QTest::newRow("a lone dash is a file name") << QStringList{p, QStringLiteral("-")} << false
                                                << QStringLiteral("-") << QString() << QString();
}

void WindowStartTest::parsesItsCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, dataFolder);
    QFETCH(QString, file);
    QFETCH(QString, screenshotDir);
    QFETCH(QString, error);
    const WindowOptions options = ParseWindowOptions(arguments);
    QCOMPARE(options.error, error);
    if (!error.isEmpty()) return;
    QCOMPARE(options.dataFolder, dataFolder);
    QCOMPARE(options.file, file);
    QCOMPARE(options.screenshotDir, screenshotDir);
}

void WindowStartTest::parsesTheLanguage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");  // "ru", "en", or empty for none named
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    const QString p = QStringLiteral("kvx3180-programmer");
    const QString l = QStringLiteral("--lang");
    QTest::newRow("none") << QStringList{p} << QString() << QString() << QString();
    QTest::newRow("en") << QStringList{p, l, QStringLiteral("en")} << QStringLiteral("en")
                        << QString() << QString();
    QTest::newRow("ru, then a file")
        << QStringList{p, l, QStringLiteral("ru"), QStringLiteral("a.cnt")} << QStringLiteral("ru")
        << QStringLiteral("a.cnt") << QString();
    // The value is never taken for the file, nor the file for the value.
    QTest::newRow("unknown language") << QStringList{p, l, QStringLiteral("de")} << QString()
                                      << QString() << QStringLiteral("--lang требует ru или en");
    QTest::newRow("a file, not a language")
        << QStringList{p, l, QStringLiteral("a.cnt")} << QString() << QString()
        << QStringLiteral("--lang требует ru или en");
    QTest::newRow("no value") << QStringList{p, l} << QString() << QString()
                              << QStringLiteral("--lang требует ru или en");
    QTest::newRow("after --, a file")
        << QStringList{p, QStringLiteral("--"), l} << QString() << l << QString();
}

void WindowStartTest::parsesTheLanguage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QString, error);
    const WindowOptions options = ParseWindowOptions(arguments);
    QCOMPARE(options.error, error);
    if (!error.isEmpty()) return;
    QCOMPARE(options.language ? QString::fromLatin1(LanguageCode(*options.language)) : QString(),
             language);
    QCOMPARE(options.file, file);
}

void WindowStartTest::restartKeepsTheFolderOnly() {
    // The file and the language are left to default.cnt and the setting the menu just wrote.
    const QString p = QStringLiteral("kvx3180-programmer");
    QCOMPARE(RestartArguments(
                 ParseWindowOptions({p, QStringLiteral("--lang"), QStringLiteral("en"),
                                     QStringLiteral("--data-dir"), QStringLiteral("a.cnt")})),
             QStringList{QStringLiteral("--data-dir")});
    QCOMPARE(RestartArguments(ParseWindowOptions({p, QStringLiteral("a.cnt")})), QStringList());
}

void WindowStartTest::dataFolderFollowsXdgDataHome_data() {
    QTest::addColumn<QByteArray>("xdgDataHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << QByteArray("/srv/d/") << QStringLiteral("/srv/d/kvx3180");
    // Unset, empty or relative: the XDG rules fall back to ~/.local/share.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("/h/u/.local/share/kvx3180");
    QTest::newRow("relative") << QByteArray("rel/d") << QStringLiteral("/h/u/.local/share/kvx3180");
}

void WindowStartTest::dataFolderFollowsXdgDataHome() {
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QString, expected);
    const EnvValue home("HOME", "/h/u");
    const EnvValue data("XDG_DATA_HOME", xdgDataHome);
    QCOMPARE(WindowDataFolder(), expected);
}

void WindowStartTest::dataFolderIsCreatedForTheUserAlone() {
    QTemporaryDir root;
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString folder = root.filePath(QStringLiteral("share/deeper/kvx3180"));
    QCOMPARE(EnterDataFolder(folder), QString());
    QCOMPARE(QDir::currentPath(), folder);
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
    // A folder that exists is entered as it is.
    QDir::setCurrent(previous);
    QCOMPARE(EnterDataFolder(folder), QString());
    QCOMPARE(QDir::currentPath(), folder);
}

void WindowStartTest::dataFolderThatCannotBeMadeIsReported() {
    QTemporaryDir root;
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString blocker = root.filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString message = EnterDataFolder(blocker + QStringLiteral("/kvx3180"));
    QVERIFY(message.contains(blocker + QStringLiteral("/kvx3180")));
    QCOMPARE(QDir::currentPath(), previous);
    QVERIFY(!EnterDataFolder(blocker).isEmpty());  // a file, not a folder
    QCOMPARE(QDir::currentPath(), previous);
}

void WindowStartTest::signalClosesWindowAndWritesItsFiles_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void WindowStartTest::signalClosesWindowAndWritesItsFiles() {
    QFETCH(int, signal);
    SKIP_WITHOUT_PROGRAM();
    Started program;
    QVERIFY2(program.Start({}), program.process.readAllStandardError().constData());
    QVERIFY(program.StopWith(signal));
    // From a terminal the files stay in the current folder, as always.
    QCOMPARE(ReadAll(program.cwd + QStringLiteral("/DODIrev.cfg")).left(12),
             QByteArray("[DODIrevCfg]"));
    Images images = FreshImages();
    QVERIFY(
        ReadConfigFile(
            QFile::encodeName(program.cwd + QStringLiteral("/default.cnt")).toStdString(), images)
            .ok());
}

// Nobody may be there to answer a warning: the reasons go to standard error and the program ends.
void WindowStartTest::signalCloseTellsWhatCouldNotBeWrittenOnStandardError() {
    SKIP_WITHOUT_PROGRAM();
    Started program;
    // Both fail for root as well: a folder and a FIFO in place of the files.
    QVERIFY(QDir(program.cwd).mkdir(QStringLiteral("default.cnt")));
    const QByteArray fifo = QFile::encodeName(program.cwd + QStringLiteral("/DODIrev.cfg"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QVERIFY2(program.Start({}), program.process.readAllStandardError().constData());
    QVERIFY(program.StopWith(SIGTERM));
    const QString err = QString::fromUtf8(program.process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral(
                 "kvx3180-programmer: Невозможно сохранить файл: DODIrev.cfg: не обычный файл\n")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral(
                 "kvx3180-programmer: Невозможно сохранить файл: default.cnt: это папка\n")),
             qPrintable(err));
}

void WindowStartTest::desktopStartKeepsFilesInDataFolder() {
    SKIP_WITHOUT_PROGRAM();
    Started program;
    QVERIFY2(program.Start({QStringLiteral("--data-dir")}),
             program.process.readAllStandardError().constData());
    QVERIFY(program.StopWith(SIGTERM));
    const QString folder = program.data + QStringLiteral("/kvx3180");
    QVERIFY(QFile::exists(folder + QStringLiteral("/default.cnt")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/DODIrev.cfg")));
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    // Nothing in the folder it was started from (a launcher's is $HOME) nor in $HOME itself.
    QCOMPARE(QDir(program.cwd).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList());
    QCOMPARE(QDir(program.home).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void WindowStartTest::fileOnCommandLineIsOpened() {
    SKIP_WITHOUT_PROGRAM();
    Started program;
    // A file unlike the defaults, named relative to the folder the program starts in; with
    // --data-dir the program then moves to its data folder, and must still find it.
    Images distinct = FreshImages();
    ApplyAllDefaults(distinct);
    distinct.main[3] ^= 0x5A;
    distinct.text[9] = 'Z';
    const QString path = program.cwd + QStringLiteral("/site.cnt");
    QVERIFY(WriteConfigFile(QFile::encodeName(path).toStdString(), distinct).ok());
    QVERIFY2(program.Start({QStringLiteral("--data-dir"), QStringLiteral("site.cnt")}),
             program.process.readAllStandardError().constData());
    QVERIFY(program.StopWith(SIGTERM));
    // Closing writes the images it holds: those of the file it opened.
    QCOMPARE(ReadAll(program.data + QStringLiteral("/kvx3180/default.cnt")), ReadAll(path));
    // And Open keeps it among the recent files.
    QVERIFY(ReadAll(program.root.filePath(QStringLiteral("config/kvx3180/kvx3180-programmer.conf")))
                .contains(QFile::encodeName(path)));
}

void WindowStartTest::badArgumentsEndWithUsage() {
    SKIP_WITHOUT_PROGRAM();
    Started program;
    program.process.start(
        qEnvironmentVariable("KVX_BIN_DIR") + QStringLiteral("/kvx3180-programmer"),
        {QStringLiteral("--bogus")});
    QVERIFY(program.process.waitForFinished(20000));
    QCOMPARE(program.process.exitCode(), 2);
    const QByteArray err = program.process.readAllStandardError();
    QVERIFY2(err.contains("неизвестный параметр --bogus"), err.constData());
    QVERIFY(err.contains("использование: kvx3180-programmer"));
}

void WindowStartTest::secondStartHandsItsFileOver_data() {
    QTest::addColumn<bool>("unsaved");     // the running window holds unsaved edits
    QTest::addColumn<int>("signalCount");  // SIGTERMs sent once the file has been handed over
    QTest::newRow("nothing unsaved: opened") << false << 1;
    QTest::newRow("unsaved: the prompt open, one signal") << true << 1;
    QTest::newRow("unsaved: the prompt open, two signals") << true << 2;
}

void WindowStartTest::secondStartHandsItsFileOver() {
    QFETCH(bool, unsaved);
    QFETCH(int, signalCount);
    SKIP_WITHOUT_PROGRAM();
    Started program;
    const auto fileOf = [](std::uint8_t tag) {
        Images images = FreshImages();
        ApplyAllDefaults(images);
        images.text[9] = tag;
        return images;
    };
    const QString defaultFile = program.cwd + QStringLiteral("/default.cnt");
    const QString client = program.cwd + QStringLiteral("/client.cnt");
    const QString handed = program.root.filePath(QStringLiteral("handed.cnt"));
    QVERIFY(WriteConfigFile(QFile::encodeName(defaultFile).toStdString(), fileOf('D')).ok());
    QVERIFY(WriteConfigFile(QFile::encodeName(handed).toStdString(), fileOf('H')).ok());
    const QByteArray defaultBytes = ReadAll(defaultFile);
    if (unsaved) {
        // As a window closed with unsaved edits of client.cnt leaves it: the next start shows
        // them with "*", so a file handed over is first met by "Сохранить изменения в файле?".
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           program.root.filePath(QStringLiteral("config")));
        RememberClosedFile(defaultFile, {client, true});
    }
    QVERIFY2(program.Start({}), program.process.readAllStandardError().constData());

    QProcess second;
    second.setProcessEnvironment(program.Environment());
    second.setWorkingDirectory(program.root.path());
    second.start(qEnvironmentVariable("KVX_BIN_DIR") + QStringLiteral("/kvx3180-programmer"),
                 {QStringLiteral("handed.cnt")});
    // Handed over and gone at once, without "Программа уже запущена" waiting for an OK.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(program.process.state() == QProcess::Running);

    if (unsaved) {
        QTest::qWait(1000);  // the prompt is up by now
        // Two signals close together, as from a second Ctrl+C: the close still writes.
        for (int i = 1; i < signalCount; ++i) {
            QVERIFY(SignalChild(static_cast<pid_t>(program.process.processId()), SIGTERM).empty());
        }
        QVERIFY(program.StopWith(SIGTERM));
        // Answered as Отмена: the configuration stays, and still belongs to client.cnt.
        QCOMPARE(ReadAll(defaultFile), defaultBytes);
        const std::optional<ClosedFile> closed = RecallClosedFile(defaultFile);
        QVERIFY(closed.has_value());
        QCOMPARE(closed->name, client);
        QVERIFY(closed->unsaved);
    } else {
        // Opened: what the window closes with is the handed file.
        QTRY_VERIFY_WITH_TIMEOUT(
            ReadAll(program.root.filePath(QStringLiteral("config/kvx3180/kvx3180-programmer.conf")))
                .contains(QFile::encodeName(handed)),
            10000);
        QVERIFY(program.StopWith(SIGTERM));
        QCOMPARE(ReadAll(defaultFile), ReadAll(handed));
    }
}

}  // namespace kvx::test

QTEST_MAIN(kvx::test::WindowStartTest)
#include "window_start_test.moc"
