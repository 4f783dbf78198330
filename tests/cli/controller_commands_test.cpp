#include "cli/controller_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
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

TEST_F(ControllerCommandTest, TraceShowsEveryFrameWithThePinMasked) {
    Images file = Pattern(1);
    EncodePin(file.main, "43214321");
    ASSERT_EQ(WriteConfigFile(File("a.cnt"), file), ConfigFileOk);
    ASSERT_EQ(Run(RunProgramCommand, WithPort({File("a.cnt"), "--trace"})), CliSuccess)
        << err_.str();

    std::vector<std::string> frames;
    std::istringstream lines(err_.str());
    const std::regex traced(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (PC->KVX|KVX->PC) (.*))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, traced)) frames.push_back(m[1].str() + " " + m[2].str());
    }
    // Every request the controller saw was traced, and the end of programming after them.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "PC->KVX 21DF");
    EXPECT_EQ(frames.back(), "PC->KVX 36CA");
    const auto sent = std::count_if(frames.begin(), frames.end(), [](const std::string& f) {
        return f.rfind("PC->KVX", 0) == 0;
    });
    // The last one, the end of programming, may still be on its way to the simulator.
    EXPECT_TRUE(sim_.WaitForRequests(static_cast<std::size_t>(sent), std::chrono::seconds(2)));
    EXPECT_EQ(static_cast<std::size_t>(sent), sim_.Requests().size());
    // The piece of 14 bytes from address 98 holds the SMS password's last 7 bytes and the PIN
    // (105..108), in the request and in the read-back reply.
    const std::string all = err_.str();
    EXPECT_EQ(all.find("43214321"), std::string::npos);
    const auto piece = std::find_if(frames.begin(), frames.end(), [](const std::string& f) {
        return f.rfind("PC->KVX 1162000E", 0) == 0;
    });
    ASSERT_NE(piece, frames.end());
    EXPECT_EQ(piece->substr(std::string("PC->KVX 1162000E").size()),
              std::string(2 * 11, '*') + piece->substr(16 + 22, 6) + "**");
}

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

TEST(DescribeFirstDifference, ListsTheFirstDifferingBlockAsThePagesShowIt) {
    const Images a = StandardImages();
    EXPECT_EQ(DescribeFirstDifference(a, a), "");
    Images b = a;
    b.main[256] ^= 0xFF;
    EXPECT_EQ(DescribeFirstDifference(a, b), "") << "byte 256 never travels";

    // A field of the main image and a byte of the touch keys: the compare job stops at the main
    // block, so only the field is listed, under its page.
    const Field& average = PageField(17, "ComboBoxAverageTime");
    SetField(b, average, GetField(a, average) ^ 1);
    b.touch[7] ^= 0x01;
    const std::string d = DescribeFirstDifference(a, b);
    EXPECT_EQ(d.rfind("controller -> file:\n[17] " + std::string(PageCaption(17)) + "\n", 0), 0u)
        << d;
    EXPECT_NE(d.find(std::string(average.caption)), std::string::npos) << d;
    EXPECT_EQ(d.find("touch"), std::string::npos) << d;
    EXPECT_NE(d.find("not compared"), std::string::npos) << d;

    // The touch keys alone: the last block, all of it compared.
    Images c = a;
    c.touch[200] ^= 0x80;
    const std::string e = DescribeFirstDifference(a, c);
    EXPECT_NE(e.find("->"), std::string::npos) << e;
    EXPECT_EQ(e.find("not compared"), std::string::npos) << e;
}

}  // namespace
}  // namespace kvx
