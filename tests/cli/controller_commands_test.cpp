#include "cli/controller_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/config_file.h"
#include "link/frame.h"
#include "model/codecs.h"
#include "model/describe.h"
#include "model/page_fields.h"
#include "sim/simulator.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

Images Pattern(std::uint8_t seed) {
    Images images;
    std::uint8_t v = seed;
    for (auto* image : {images.text.data(), images.phone.data(), images.touch.data()})
        for (int i = 0; i < 256; ++i) image[i] = v = static_cast<std::uint8_t>(v * 73 + 41);
    for (auto& b : images.main) b = v = static_cast<std::uint8_t>(v * 73 + 41);
    return images;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ControllerCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim_.Start()) << sim_.Error();
        dir_ = fs::temp_directory_path() /
               ("kvx-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Backups go to the test's own folder, never to the user's.
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    fs::path Backups() const { return dir_ / "data" / "kvx3180" / "backups"; }
    std::vector<fs::path> BackupFiles() const {
        std::vector<fs::path> files;
        std::error_code ignored;
        for (fs::directory_iterator it(Backups(), ignored), end; !ignored && it != end; ++it)
            files.push_back(it->path());
        return files;
    }
    void TearDown() override {
        sim_.Stop();
        fs::remove_all(dir_);
    }

    using Command = int (*)(const CliArgs&, std::ostream&, std::ostream&);
    int Run(Command command, CliArgs args) {
        out_.str("");
        err_.str("");
        return command(args, out_, err_);
    }
    CliArgs WithPort(std::vector<std::string> args) {
        args.push_back("--port");
        args.push_back(sim_.SlavePath());
        return args;
    }
    std::string File(const char* name) const { return (dir_ / name).string(); }

    Simulator sim_;
    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ControllerCommandTest, ProgramWritesTheFileIntoTheController) {
    Images file = Pattern(1);
    file.main[138] = 0x33;
    ASSERT_EQ(WriteConfigFile(File("a.cnt"), file), ConfigFileOk);

    EXPECT_EQ(Run(RunProgramCommand, WithPort({File("a.cnt")})), CliSuccess) << err_.str();
    EXPECT_EQ(out_.str(), "Программирование завершено успешно\n");
    EXPECT_NE(err_.str().find("Идентификация...\nПрограммирование [1-й блок] ...\n"),
              std::string::npos)
        << err_.str();
    file.main[138] = 0;
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), file));
}

TEST_F(ControllerCommandTest, ReadWritesTheFileAfterAWholeRead) {
    const Images controller = Pattern(2);
    sim_.LoadImages(controller);
    EXPECT_EQ(Run(RunReadCommand, WithPort({File("r.cnt")})), CliSuccess) << err_.str();
    EXPECT_EQ(out_.str(), "Конфигурация считана\n");
    Images read = FreshImages();
    ASSERT_EQ(ReadConfigFile(File("r.cnt"), read), ConfigFileOk);
    EXPECT_TRUE(CompareImages(read, controller));
}

TEST_F(ControllerCommandTest, FailedReadWritesNothing) {
    sim_.LoadImages(Pattern(3));
    const std::string old = "not touched";
    { std::ofstream(File("old.cnt")) << old; }
    for (const char* name : {"new.cnt", "old.cnt"}) {
        sim_.InjectFault(CmdReadExt, SimFault::BadChecksum);
        EXPECT_EQ(Run(RunReadCommand, WithPort({File(name)})), CliError) << name;
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find("Ошибка передачи данных\n"), std::string::npos) << err_.str();
    }
    EXPECT_FALSE(fs::exists(File("new.cnt")));
    EXPECT_EQ(ReadAll(File("old.cnt")), old);
}

struct CompareCase {
    const char* name;
    std::function<void(Images&)> change;  // applied to the file's copy of the controller
    int exit;
    std::string firstLine;
    std::string listed;  // must appear among the differing fields ("" for none listed)
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareCommandTest : public ControllerCommandTest,
                           public ::testing::WithParamInterface<CompareCase> {};

TEST_P(CompareCommandTest, ReportsTheResultAndTheFieldsThatDiffer) {
    const CompareCase& c = GetParam();
    // A configuration the pages can show, so that a changed field is listed by its value.
    const Images controller = StandardImages();
    sim_.LoadImages(controller);
    Images file = controller;
    c.change(file);
    ASSERT_EQ(WriteConfigFile(File("c.cnt"), file), ConfigFileOk);

    EXPECT_EQ(Run(RunCompareCommand, WithPort({File("c.cnt")})), c.exit) << err_.str();
    const std::string out = out_.str();
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.firstLine + "\n");
    if (c.listed.empty()) {
        EXPECT_EQ(out, c.firstLine + "\n");
    } else {
        EXPECT_NE(out.find(c.listed), std::string::npos) << out;
    }
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), controller)) << "compare never writes";
}

INSTANTIATE_TEST_SUITE_P(
    Files, CompareCommandTest,
    ::testing::Values(CompareCase{"Equal", [](Images&) {}, CliSuccess,
                                  "Конфигурация контроллера соответствует текущей", ""},
                      CompareCase{"OnlyByte138", [](Images& i) { i.main[138] ^= 0xFF; }, CliSuccess,
                                  "Конфигурация контроллера соответствует текущей", ""},
                      CompareCase{"PhoneNumber",
                                  [](Images& i) { EncodePhoneNumber(i.phone, 2, "+79001234567"); },
                                  CliDifferent, "Конфигурация контроллера отличается от текущей",
                                  "-> \"+79001234567\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ImeiCase {
    const char* name;
    std::string imei;
    bool lfCr;
    int exit;
    std::string shown;  // on out for a success
};

void PrintTo(const ImeiCase& c, std::ostream* os) {
    *os << c.name;
}

class ImeiCommandTest : public ControllerCommandTest,
                        public ::testing::WithParamInterface<ImeiCase> {};

TEST_P(ImeiCommandTest, PrintsTheControllersLine) {
    const ImeiCase& c = GetParam();
    sim_.SetImei(c.imei, c.lfCr);
    EXPECT_EQ(Run(RunImeiCommand, WithPort({})), c.exit);
    if (c.exit == CliSuccess) {
        EXPECT_EQ(out_.str(), c.shown + "\n");
    } else {
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find("Контроллер не найден на " + sim_.SlavePath() + "\n"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ImeiCommandTest,
    ::testing::Values(ImeiCase{"CrLf", "IMEI 353012345678901", false, CliSuccess,
                               "IMEI 353012345678901"},
                      ImeiCase{"LfCr", "IMEI 353012345678901", true, CliError, ""},
                      // What the controller sends never drives the terminal.
                      ImeiCase{"ControlCharacters", "\x1B]0;x\x07\x1B[2J3530123456", false,
                               CliSuccess, "?]0;x??[2J3530123456"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerCommandTest, BadArgumentsAndFilesSendNothing) {
    { std::ofstream(File("short.cnt")) << "[GSMControllerConfiguration_v02.06]"; }
    const std::vector<std::pair<Command, CliArgs>> cases = {
        {RunProgramCommand, {}},
        {RunProgramCommand, {File("short.cnt")}},
        {RunProgramCommand, WithPort({})},
        {RunProgramCommand, WithPort({File("short.cnt")})},
        {RunProgramCommand, WithPort({File("missing.cnt")})},
        {RunCompareCommand, WithPort({File("short.cnt")})},
        {RunReadCommand, WithPort({File("a.cnt"), File("b.cnt")})},
        {RunImeiCommand, {"--port"}},
        {RunImeiCommand, WithPort({"--bogus"})},
        {RunPortsCommand, {"extra"}},
    };
    for (const auto& [command, args] : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + ' ';
        EXPECT_EQ(Run(command, args), CliError) << shown;
        EXPECT_FALSE(err_.str().empty()) << shown;
        EXPECT_EQ(out_.str(), "") << shown;
    }
    EXPECT_TRUE(sim_.Requests().empty());
}

TEST_F(ControllerCommandTest, PortThatCannotBeOpened) {
    EXPECT_EQ(Run(RunImeiCommand, {"--port", File("no-such-tty")}), CliError);
    EXPECT_NE(err_.str().find("Unable to open com port"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("Указанный COM порт не найден\n"), std::string::npos);
}

TEST_F(ControllerCommandTest, CompareListsEveryBlockThatDiffers) {
    // A field of the main image and a byte of the touch keys: both are listed, the touch keys of
    // the last block too, controller first.
    const Images controller = StandardImages();
    sim_.LoadImages(controller);
    Images file = controller;
    const Field& average = PageField(17, "ComboBoxAverageTime");
    SetField(file, average, GetField(controller, average) ^ 1);
    file.touch[200] ^= 0x80;
    ASSERT_EQ(WriteConfigFile(File("c.cnt"), file), ConfigFileOk);

    EXPECT_EQ(Run(RunCompareCommand, WithPort({File("c.cnt")})), CliDifferent) << err_.str();
    const std::string out = out_.str();
    EXPECT_EQ(
        out.rfind("Конфигурация контроллера отличается от текущей\ncontroller -> file:\n[17] " +
                      std::string(PageCaption(17)) + "\n",
                  0),
        0u)
        << out;
    EXPECT_NE(out.find(std::string(average.caption)), std::string::npos) << out;
    EXPECT_NE(out.find("touch[200]"), std::string::npos) << out;
    EXPECT_EQ(out.find("not compared"), std::string::npos) << out;
}

TEST_F(ControllerCommandTest, JobsThatReadKeepABackupAndSayWhere) {
    Images controller = Pattern(4);
    sim_.LoadImages(controller);
    ASSERT_EQ(WriteConfigFile(File("c.cnt"), controller), ConfigFileOk);
    const std::vector<std::pair<Command, CliArgs>> jobs = {
        {RunReadCommand, WithPort({File("r.cnt")})},
        {RunCompareCommand, WithPort({File("c.cnt")})},
        {RunProgramCommand, WithPort({File("c.cnt"), "--changed"})},
    };
    std::size_t expected = 0;
    for (const auto& [command, args] : jobs) {
        EXPECT_EQ(Run(command, args), CliSuccess) << err_.str();
        ++expected;
        const auto files = BackupFiles();
        ASSERT_EQ(files.size(), expected);
        EXPECT_NE(err_.str().find("kvx3180-cli: backup saved to " + Backups().string() + "/"),
                  std::string::npos)
            << err_.str();
        for (const fs::path& f : files) {
            EXPECT_NE(f.filename().string().find("_G.04.06_353012345678901"), std::string::npos);
            Images saved = FreshImages();
            ASSERT_EQ(ReadConfigFile(f, saved), ConfigFileOk);
            EXPECT_TRUE(CompareImages(saved, controller));
        }
        // Backups of one second get their own names: wait for the next second for the order.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }

    // The full program, the IMEI, --no-backup and a failed read keep none.
    struct None {
        Command command;
        CliArgs args;
        bool failRead;
    };
    const std::vector<None> none = {
        {RunProgramCommand, WithPort({File("c.cnt")}), false},
        {RunImeiCommand, WithPort({}), false},
        {RunReadCommand, WithPort({File("r2.cnt")}), true},
        {RunReadCommand, WithPort({File("r3.cnt"), "--no-backup"}), false},
        {RunCompareCommand, WithPort({File("c.cnt"), "--no-backup"}), false},
    };
    for (const auto& [command, args, failRead] : none) {
        if (failRead) sim_.InjectFault(CmdReadExt, SimFault::BadChecksum);
        Run(command, args);
        EXPECT_EQ(err_.str().find("backup"), std::string::npos) << err_.str();
    }
    EXPECT_EQ(BackupFiles().size(), expected);

    EXPECT_EQ(Run(RunBackupsCommand, {}), CliSuccess);
    std::istringstream lines(out_.str());
    std::string line;
    std::vector<std::string> listed;
    while (std::getline(lines, line)) listed.push_back(line);
    ASSERT_EQ(listed.size(), expected) << out_.str();
    for (const std::string& l : listed)
        EXPECT_NE(l.find("  G.04.06  353012345678901  " + Backups().string()), std::string::npos)
            << l;
    EXPECT_LT(listed[1], listed[0]) << "newest first";
}

TEST_F(ControllerCommandTest, ABackupThatCannotBeWrittenDoesNotFailTheRead) {
    sim_.LoadImages(Pattern(5));
    fs::create_directories(dir_ / "data");
    { std::ofstream(dir_ / "data" / "kvx3180") << "a file in the way"; }
    EXPECT_EQ(Run(RunReadCommand, WithPort({File("r.cnt")})), CliSuccess);
    EXPECT_EQ(out_.str(), "Конфигурация считана\n");
    EXPECT_NE(err_.str().find("kvx3180-cli: backup not saved: "), std::string::npos) << err_.str();
    EXPECT_TRUE(fs::exists(File("r.cnt")));
}

TEST_F(ControllerCommandTest, ProgramChangedLeavesWhatTheFullProgramWould) {
    Images controller = StandardImages();
    sim_.LoadImages(controller);
    Images file = controller;
    EncodePhoneNumber(file.phone, 2, "+79001234567");
    ASSERT_EQ(WriteConfigFile(File("p.cnt"), file), ConfigFileOk);
    EXPECT_EQ(Run(RunProgramCommand, WithPort({File("p.cnt"), "--changed", "--no-backup"})),
              CliSuccess)
        << err_.str();
    EXPECT_EQ(out_.str().rfind("Программирование завершено успешно, записано байт: ", 0), 0u)
        << out_.str();
    file.main[138] = 0;
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), file));
    EXPECT_TRUE(BackupFiles().empty());
}

}  // namespace
}  // namespace kvx
