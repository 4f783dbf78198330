// SPDX-License-Identifier: GPL-3.0-or-later
// The tool and the simulator in Russian and in English: --lang anywhere on the line or the
// environment chooses, every text printed is in that one language, and the exit codes do not
// change with it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli/apply_command.h"
#include "cli/controller_commands.h"
#include "cli/doctor_command.h"
#include "cli/file_commands.h"
#include "cli/find_command.h"
#include "cli/station_command.h"
#include "command_outcome.h"
#include "model/text_catalogue.h"

namespace kvx {
namespace {

// The language of a test, English again after it (the other tests read English).
class InLanguage {
  public:
    // Switching the language clears the record of missing translations first. MissingTranslations
    // read before the scope ends then reports only texts looked up during this run.
    explicit InLanguage(Language language) {
        SetTextLanguage(language);
        ClearMissingTranslations();
    }
    ~InLanguage() { SetTextLanguage(Language::English); }
};

// One in-process command run twice, once per language. The exit code must be the same both times,
// and each run must print its own language's piece.
struct InProcessCase {
    const char* name;
    test::Command command;
    CliArgs args;
    int code;
    const char* russian;  // a piece of what the Russian run prints
    const char* english;  // the same piece in English
};

// Failing lines, a port's reason, the doctor's report: each under both languages.
TEST(LanguageTest, CommandsSpeakOneLanguageWithTheSameExitCode) {
    // A path under /dev that no machine is expected to have, so the commands that use it fail at
    // the port.
    const std::string missingPort = "/dev/kvx3180-test-no-such-port";
    const InProcessCase cases[] = {
        {"show of a missing file",
         RunShowCommand,
         {"/nonexistent/client.cnt"},
         CliError,
         "Невозможно открыть файл: нет такого файла",
         "no such file"},
        {"find on a missing port",
         RunFindCommand,
         {missingPort},
         CliDifferent,
         ": нет такого устройства",
         ": no such device"},
        {"find with an option",
         RunFindCommand,
         {"--bogus"},
         CliError,
         "лишний аргумент '--bogus'\nиспользование: kvx3180-cli find",
         "unexpected argument '--bogus'\nusage: kvx3180-cli find"},
        {"read without a port",
         RunReadCommand,
         {"out.cnt"},
         CliError,
         "не указан параметр --port P (последовательный порт)",
         "the option --port P is missing (the serial port)"},
        {"read from a missing port",
         RunReadCommand,
         {"out.cnt", "--port", missingPort},
         CliError,
         "Указанный COM порт не найден (нет такого устройства)",
         "(no such device)"},
        {"apply without files",
         RunApplyCommand,
         {"--row", "1"},
         CliError,
         "нужны TEMPLATE и TABLE",
         "TEMPLATE and TABLE are needed"},
        {"doctor of a missing port",
         RunDoctorCommand,
         {"--port", missingPort},
         CliDifferent,
         "СБОЙ  устройство: /dev/kvx3180-test-no-such-port не существует\n"
         "      исправить: подключите адаптер",
         "FAIL  device: /dev/kvx3180-test-no-such-port does not exist\n      fix: plug the adapter "
         "in"},
    };
    // Each case runs in Russian first, then in English. The Russian run sits in an inner block so
    // the InLanguage guard restores English before the second run.
    for (const InProcessCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Outcome russian{};
        std::vector<std::string> missing;
        {
            InLanguage ru(Language::Russian);
            russian = test::Execute(c.command, c.args);
            // The list is captured before the block closes. It must be empty, meaning every text
            // the Russian run looked up had a Russian translation.
            missing = MissingTranslations();
        }
        const test::Outcome english = test::Execute(c.command, c.args);
        EXPECT_EQ(russian.code, c.code);
        EXPECT_EQ(english.code, c.code);
        EXPECT_NE((russian.out + russian.err).find(c.russian), std::string::npos)
            << russian.out << russian.err;
        EXPECT_NE((english.out + english.err).find(c.english), std::string::npos)
            << english.out << english.err;
        EXPECT_EQ(missing, std::vector<std::string>{});
    }
}

// A batch unit that fails: its line in the user's language, its line of the production log in the
// words the log has always had, whatever the language.
TEST(LanguageTest, ABatchUnitsLineIsShownInRussianAndLoggedAsWritten) {
    // mkdtemp replaces the XXXXXX in the array itself and returns nullptr when it cannot create
    // the folder.
    char folder[] = "/tmp/kvx-lang-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string configuration = std::string(folder) + "/template.cnt";
    const std::string log = std::string(folder) + "/log.csv";
    // A valid template written by defaults makes sure the batch fails only because of its ports,
    // not because of its file.
    ASSERT_EQ(test::Execute(RunDefaultsCommand, {configuration}).code, CliSuccess);
    // --port is given twice, so the batch has two units. Both ports are missing, which gives the
    // summary "0 programmed, 2 failed" checked below.
    const CliArgs args = {configuration,
                          "--port",
                          "/dev/kvx3180-test-no-such-port",
                          "--port",
                          "/dev/kvx3180-test-no-such-port-2",
                          "--log",
                          log};
    test::Outcome russian{};
    std::vector<std::string> missing;
    {
        InLanguage ru(Language::Russian);
        russian = test::Execute(RunProgramCommand, args);
        missing = MissingTranslations();
    }
    EXPECT_EQ(russian.code, CliError);
    // PORT  IMEI  row  result  seconds  reason
    const std::regex unitLine(
        "/dev/kvx3180-test-no-such-port  -  строка -  ошибка  [0-9.]+ с  "
        "Указанный COM порт не найден \\(нет такого устройства\\)\n");
    EXPECT_TRUE(std::regex_search(russian.out, unitLine)) << russian.out;
    EXPECT_NE(russian.out.find("запрограммировано: 0, с ошибкой: 2\n"), std::string::npos)
        << russian.out;
    EXPECT_EQ(missing, std::vector<std::string>{});
    const test::Outcome english = test::Execute(RunProgramCommand, args);
    EXPECT_EQ(english.code, CliError);
    EXPECT_NE(english.out.find("programmed: 0, failed: 2\n"), std::string::npos) << english.out;

    std::ifstream file(log);
    const std::string logged((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    // The log's columns stay in English ("full", "failed"). The reason keeps its Russian main
    // text, but its detail in parentheses is written in English even for the Russian run.
    EXPECT_NE(logged.find(",full,failed,Указанный COM порт не найден (no such device),"),
              std::string::npos)
        << logged;
    // This confirms that the Russian wording of the detail, which the screen showed, never reached
    // the log.
    EXPECT_EQ(logged.find("нет такого устройства"), std::string::npos) << logged;
    std::filesystem::remove_all(folder);
}

// code starts at -1, so a result for a program that was never run cannot pass as a success.
struct Ran {
    int code = -1;
    std::string text;  // standard output and standard error together
};

// When the program is not built this returns the default Ran: code -1 and empty text. Any
// expectation of exit code 0 then fails instead of passing silently.
Ran RunProgram(const std::string& program, std::vector<std::string> args,
               std::vector<std::string> env = {}) {
    const std::string path = test::BuiltProgram(program);
    if (path.empty()) return {};
    test::ChildOptions options;
    options.argv = {path};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env = std::move(env);
    const test::ChildRun run = test::RunChild(options);
    // A non-empty failure means the child could not be started or watched, and the code and text
    // would mean nothing.
    EXPECT_EQ(run.failure, "");
    return {run.code, run.out + run.err};
}

// The simulator's own syntax: the requests and the faults it names in any language.
const char* const kSimulatorWords[] = {
    "identify", "read",     "write",       "readext",   "writeext", "finish",
    "register", "setclock", "readclock",   "analog",    "touchkey", "imei",
    "noreply",  "short",    "badchecksum", "wrongecho", "status",   "delay"};

// The lines of prose that stayed English: three Latin words in a row, the words of the
// simulator's syntax aside.
std::vector<std::string> EnglishProse(std::string text) {
    // Simulator keywords are replaced with "#" so that a run such as "read write finish" is not
    // taken for English prose. \b stops "read" from matching inside "readext".
    for (const char* word : kSimulatorWords)
        text = std::regex_replace(text, std::regex(std::string("\\b") + word + "\\b"), "#");
    // The pattern matches three lowercase Latin words in a row, each at least two letters,
    // optionally followed by a comma or colon. For example, "the serial port" matches. Words in
    // capitals such as "TEMPLATE", and options such as "--port", break the run.
    static const std::regex prose(R"((^|[ (])[a-z]{2,}[,:]? [a-z]{2,}[,:]? [a-z]{2,}([ ,.:;)]|$))");
    std::vector<std::string> found;
    std::size_t start = 0;
    // The text is split at each newline, and the last line is checked even without a newline after
    // it. start moves past the end of the text, which ends the loop.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (std::regex_search(line, prose)) found.push_back(line);
        start = end + 1;
    }
    return found;
}

TEST(LanguageTest, HelpIsWhollyInTheLanguageAsked) {
    if (test::BuiltProgram("kvx3180-cli").empty()) GTEST_SKIP() << "kvx3180-cli not built";
    const Ran russian = RunProgram("kvx3180-cli", {"--lang", "ru", "--help"});
    // --lang=en comes after --help, so this also covers the joined form and a position later on
    // the line.
    const Ran english = RunProgram("kvx3180-cli", {"--help", "--lang=en"});
    EXPECT_EQ(russian.code, 0);
    EXPECT_EQ(english.code, 0);
    for (const char* heading : {"Команды:", "Параметры:", "Код завершения:", "Окружение:"})
        EXPECT_NE(russian.text.find(heading), std::string::npos) << heading;
    EXPECT_EQ(EnglishProse(russian.text), std::vector<std::string>{});
    EXPECT_NE(english.text.find("Exit status:"), std::string::npos);
    // English help must contain matches. Otherwise an empty result for the Russian help could mean
    // only that the pattern never matches anything.
    EXPECT_FALSE(EnglishProse(english.text).empty()) << "the check must see English prose";

    const Ran sim = RunProgram("kvx3180-sim", {"--lang", "ru", "--help"});
    EXPECT_EQ(sim.code, 0);
    EXPECT_NE(sim.text.find("Параметры:"), std::string::npos) << sim.text;
    EXPECT_EQ(EnglishProse(sim.text), std::vector<std::string>{});

    // The window's help, where the window is built.
    if (test::BuiltProgram("kvx3180-programmer").empty()) return;
    const Ran window = RunProgram("kvx3180-programmer", {"--lang", "ru", "--help"});
    EXPECT_EQ(window.code, 0);
    EXPECT_NE(window.text.find("Код завершения:"), std::string::npos) << window.text;
    EXPECT_EQ(EnglishProse(window.text), std::vector<std::string>{});
    const Ran windowEnglish = RunProgram("kvx3180-programmer", {"--help", "--lang", "en"});
    EXPECT_NE(windowEnglish.text.find("Exit status:"), std::string::npos) << windowEnglish.text;
}

struct CommandLineCase {
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int code;
    const char* says;
};

TEST(LanguageTest, TheOptionOrTheEnvironmentChoosesAndExitCodesStay) {
    if (test::BuiltProgram("kvx3180-cli").empty()) GTEST_SKIP() << "kvx3180-cli not built";
    // The cases show the order of choice: --lang wins over LC_ALL wherever it stands. Without it,
    // a Russian locale or LC_ALL=C gives Russian, and a German locale gives English. A bad or
    // missing --lang value is reported in English with exit 2.
    const CommandLineCase cases[] = {
        // Before the command, after it, and the environment when the option is absent.
        {"kvx3180-cli", {"--lang", "ru", "bogus"}, {}, 2, "неизвестная команда 'bogus'"},
        {"kvx3180-cli",
         {"bogus", "--lang", "en"},
         {"LC_ALL=ru_RU.UTF-8"},
         2,
         "unknown command 'bogus'"},
        {"kvx3180-cli", {"bogus"}, {"LC_ALL=ru_RU.UTF-8"}, 2, "неизвестная команда 'bogus'"},
        {"kvx3180-cli", {"bogus"}, {"LC_ALL=C"}, 2, "неизвестная команда 'bogus'"},
        {"kvx3180-cli", {"bogus"}, {"LC_ALL=de_DE.UTF-8"}, 2, "unknown command 'bogus'"},
        {"kvx3180-cli",
         {"show", "/nonexistent/a.cnt", "--lang=ru"},
         {},
         2,
         "Невозможно открыть файл: нет такого файла"},
        {"kvx3180-cli", {"--lang", "xx", "fields"}, {}, 2, "--lang needs ru or en"},
        {"kvx3180-cli", {"fields", "--lang"}, {}, 2, "--lang needs ru or en"},
        {"kvx3180-sim", {"--lang", "ru", "--bogus"}, {}, 2, "неизвестный параметр --bogus"},
        {"kvx3180-sim", {"--bogus", "--lang", "en"}, {}, 2, "unknown option --bogus"},
    };
    // The full command line is traced, so a failure names the exact invocation and
    // environment-free arguments.
    for (const CommandLineCase& c : cases) {
        std::string line = c.program;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE(line);
        const Ran ran = RunProgram(c.program, c.args, c.env);
        EXPECT_EQ(ran.code, c.code);
        EXPECT_NE(ran.text.find(c.says), std::string::npos) << ran.text;
    }
}

// The places of a text (%1, %2, ...) in its Russian too, or a value would go missing from it.
TEST(LanguageTest, RussianTextsKeepThePlacesOfTheirEnglish) {
    std::ifstream file(std::string(KVX_SOURCE_DIR) + "/data/i18n/ru.po");
    const std::string po((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> problems;
    // ParsePo reports the entries it could not parse in problems. The map pairs each English text
    // with its Russian, as the loop below reads it.
    const std::map<std::string, std::string> texts = ParsePo(po, &problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_GT(texts.size(), 100u);
    // A set of the %1 to %9 markers, so order and repeats do not matter. For example, "%1 of %2"
    // and "%2 из %1" both give {%1, %2} and agree.
    const auto places = [](const std::string& text) {
        static const std::regex place("%[1-9]");
        std::set<std::string> found;
        for (std::sregex_iterator it(text.begin(), text.end(), place), end; it != end; ++it)
            found.insert(it->str());
        return found;
    };
    for (const auto& [english, russian] : texts) {
        EXPECT_EQ(places(english), places(russian)) << english;
    }
}

}  // namespace
}  // namespace kvx
