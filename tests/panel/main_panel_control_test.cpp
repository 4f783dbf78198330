// SPDX-License-Identifier: GPL-3.0-or-later
// The poller's cycles against a simulated controller over a pseudo-terminal.
#include "panel/main_panel_control.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <ostream>
#include <regex>
#include <set>
#include <thread>

#include "link/controller_link.h"
#include "link/quiet_reporter.h"
#include "model/text_catalogue.h"
#include "panel/panel_clock.h"
#include "panel/panel_state.h"
#include "panel_fixture.h"

namespace kvx {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

const std::string kVersion = " G.04.06";

TEST_F(PanelSimTest, StatusBarShowsVersionAndStateEveryCycle) {
    sim_.SetState(4);
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == StateText(4); }));
    EXPECT_EQ(view_.LastStatus(2), kVersion);
    sim_.SetState(2);
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == "Неверный PIN, повторите ввод"; }));
    // Written in every cycle, also when unchanged.
    const std::size_t written = view_.Status(2).size();
    ASSERT_TRUE(Eventually([&] { return view_.Status(2).size() >= written + 2; }));
}

struct PageWorkCase {
    const char* name;
    std::uint8_t state;
    std::string version;
    std::string line;
    bool pageWork;
};
void PrintTo(const PageWorkCase& c, std::ostream* os) {
    *os << c.name;
}

class PageWorkTest : public PanelSimTest, public testing::WithParamInterface<PageWorkCase> {};

// On an input page: does the state query let the cycle go on to the level request?
TEST_P(PageWorkTest, StateQueryDecidesOnThePageWork) {
    const PageWorkCase& c = GetParam();
    sim_.SetState(c.state);
    sim_.SetVersion(c.version);
    StartPoller(17);
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdIdentify).size() >= 3; }));
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == c.line; }));
    EXPECT_EQ(view_.LastStatus(2), c.version);
    poller_->Stop();
    EXPECT_EQ(!RequestsOf(CmdAnalog).empty(), c.pageWork);
}

INSTANTIATE_TEST_SUITE_P(
    States, PageWorkTest,
    testing::Values(PageWorkCase{"Registered", 4, kVersion, StateText(4), true},
                    PageWorkCase{"UnknownCodeGoesOn", 7, " G.02.06", "Неизвестное состояние", true},
                    PageWorkCase{"CodeFFStops", 0xFF, kVersion, "Неизвестное состояние", false},
                    PageWorkCase{"UnsupportedVersion", 4, " G.03.06",
                                 "Версия  G.03.06 не поддерживается", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelSimTest, WrongEchoKeepsTheVersionPanelAndSilenceEmptiesIt) {
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(2) == kVersion; }));
    sim_.InjectFault(CmdIdentify, SimFault::WrongEcho, 1, 0);
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == NotFoundText(); }));
    EXPECT_EQ(view_.LastStatus(2), kVersion);
    for (const std::string& text : view_.Status(2)) EXPECT_EQ(text, kVersion);

    // Three attempts without an answer: the version panel is emptied.
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 3);
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(2).empty(); }));
    EXPECT_EQ(view_.LastStatus(3), NotFoundText());
}

TEST_F(PanelSimTest, LateReplyOnTheThirdAttemptIsAccepted) {
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 2);
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return !view_.Status(3).empty(); }));
    EXPECT_EQ(view_.Status(3).front(), StateText(4));
    EXPECT_EQ(RequestsOf(CmdIdentify).size(), 3u);
}

TEST_F(PanelSimTest, PinRequestWaitsForTheFirstGoodCycleOnPage1) {
    view_.SetPin({0x21, 0x43, 0xFF, 0xFF});
    flags_.SetPinRequest = true;
    // The first cycle finds no controller: the request must stay pending.
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 3);
    StartPoller(1);
    ASSERT_TRUE(Eventually([&] { return !RequestsOf(CmdRegister).empty(); }, 8s));
    EXPECT_FALSE(flags_.SetPinRequest);
    EXPECT_EQ(view_.Status(3).front(), NotFoundText());

    std::vector<int> order;
    for (const SimRequest& r : sim_.Requests()) order.push_back(r.command);
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6),
              (std::vector<int>{CmdIdentify, CmdIdentify, CmdIdentify, CmdIdentify, CmdWrite,
                                CmdRegister}));
    const SimRequest write = RequestsOf(CmdWrite).front();
    EXPECT_EQ(write.address, 0x69u);
    EXPECT_EQ(write.n, 4);
    EXPECT_EQ(sim_.Peek(0x69), 0x21);
    EXPECT_EQ(sim_.Peek(0x6A), 0x43);
    EXPECT_EQ(sim_.Peek(0x6B), 0xFF);
    EXPECT_EQ(sim_.Peek(0x6C), 0xFF);
    // Registering shows in the next cycles' state queries.
    EXPECT_TRUE(Eventually([&] { return view_.LastStatus(3) == "Регистрация в сети..."; }));
}

TEST_F(PanelSimTest, UnconfirmedPinWriteSendsNoRegistrationAndIsNotRepeated) {
    sim_.InjectFault(CmdWrite, SimFault::WrongEcho, 1, 1);  // the address does not echo
    flags_.SetPinRequest = true;
    StartPoller(1);
    ASSERT_TRUE(Eventually([&] { return !RequestsOf(CmdWrite).empty(); }));
    const std::size_t seen = RequestsOf(CmdIdentify).size();
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdIdentify).size() >= seen + 2; }));
    poller_->Stop();
    EXPECT_TRUE(RequestsOf(CmdRegister).empty());
    EXPECT_EQ(RequestsOf(CmdWrite).size(), 1u);
}

struct RefusedCase {
    const char* name;
    FakeView::Answer refused;
    int page;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedAnswerTest : public PanelSimTest, public testing::WithParamInterface<RefusedCase> {};

// A view that can no longer answer (the window is going away) makes the poller drop what it was
// doing: no request built from a made-up answer reaches the controller, and the poller still
// stops when asked.
TEST_P(RefusedAnswerTest, NothingBuiltFromAMissingAnswerReachesTheLine) {
    const RefusedCase& c = GetParam();
    KeyRows grid;
    for (auto& row : grid) row = {std::string(16, ' '), ""};
    view_.SetGrid(grid);
    view_.SetPin({0x12, 0x34, 0xFF, 0xFF});
    flags_.SetPinRequest = true;
    view_.Refuse(c.refused);
    StartPoller(c.page);
    sim_.PresentKey({0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71});
    if (c.refused == FakeView::Answer::SelectedPage) {
        // Not even the state query: the cycle never learns its page.
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(sim_.Requests().empty());
        EXPECT_TRUE(poller_->Running());
    } else {
        // The cycles go on past the refused call.
        ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdIdentify).size() >= 3; }));
    }
    // The PIN request is dropped, not sent with made-up bytes nor kept for later.
    if (c.refused == FakeView::Answer::PinBytes) {
        EXPECT_FALSE(flags_.SetPinRequest);
    }
    EXPECT_TRUE(RequestsOf(CmdWrite).empty());
    EXPECT_TRUE(RequestsOf(CmdRegister).empty());
    EXPECT_EQ(view_.Grid(), grid);
    EXPECT_TRUE(view_.Messages().empty());
    const auto stopping = SteadyClock::now();
    poller_->Stop();
    EXPECT_LT(SteadyClock::now() - stopping, 1s);
    EXPECT_TRUE(poller_->Error().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Poller, RefusedAnswerTest,
    testing::Values(RefusedCase{"SelectedPage", FakeView::Answer::SelectedPage, 1},
                    RefusedCase{"PinBytes", FakeView::Answer::PinBytes, 1},
                    RefusedCase{"ReadKeyGrid", FakeView::Answer::ReadKeyGrid, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelSimTest, PresentedKeyTakesTheFirstFreeRowThenReportsDuplicates) {
    KeyRows grid;
    for (auto& row : grid) row = {std::string(16, ' '), ""};
    grid[0] = {"1111111111111111", "Ivan"};
    grid[1] = {"2222222222222222", "Petr"};
    view_.SetGrid(grid);
    StartPoller(13);
    sim_.PresentKey({0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71});
    ASSERT_TRUE(Eventually([&] { return view_.Grid()[2].name == "KEY3"; }));
    EXPECT_EQ(view_.Grid()[2].code, "0A1B2C3D4E5F6071");
    EXPECT_TRUE(view_.Messages().empty());

    sim_.PresentKey({0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71});
    ASSERT_TRUE(Eventually([&] { return !view_.Messages().empty(); }));
    EXPECT_EQ(view_.Messages().front(),
              "Регистрация ключей Touch Memory|Ключ с кодом: 0A1B2C3D4E5F6071, уже внесен в "
              "таблицу");
    grid[2] = {"0A1B2C3D4E5F6071", "KEY3"};
    EXPECT_EQ(view_.Grid(), grid);
    // Reported once by the controller: one message.
    const std::size_t keys = RequestsOf(CmdTouchKey).size();
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdTouchKey).size() >= keys + 2; }));
    EXPECT_EQ(view_.Messages().size(), 1u);
}

TEST_F(PanelSimTest, ClockPageShowsBothClocksAndHoldsOffWhileEditing) {
    sim_.SetClock({26, 12, 6, 18, 5});
    StartPoller(10);
    ASSERT_TRUE(Eventually([&] { return !view_.ControllerTimes().empty(); }));
    EXPECT_EQ(view_.ControllerTimes().front(), "06.12.26 18:05:00");
    const std::regex pcLayout(R"(\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d)");
    ASSERT_FALSE(view_.PcTimes().empty());
    EXPECT_TRUE(std::regex_match(view_.PcTimes().back(), pcLayout)) << view_.PcTimes().back();

    flags_.ContrTimeEditing = true;
    ASSERT_TRUE(poller_->Pause());  // a clean cut between the cycles before and after
    const std::size_t shown = view_.ControllerTimes().size();
    const std::size_t pcShown = view_.PcTimes().size();
    sim_.ClearRequests();
    poller_->Resume();
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdIdentify).size() >= 3; }));
    EXPECT_TRUE(RequestsOf(CmdReadClock).empty());
    EXPECT_EQ(view_.ControllerTimes().size(), shown);
    EXPECT_GE(view_.PcTimes().size(), pcShown + 2);

    flags_.ContrTimeEditing = false;
    EXPECT_TRUE(Eventually([&] { return !RequestsOf(CmdReadClock).empty(); }));
}

TEST_F(PanelSimTest, ClockRequestPlacedWithoutControllerIsSentLaterWithItsText) {
    // As "Установить" places it (after its check), while the controller does not answer.
    const std::string typed = "15.03.27 09:41:00";
    ASSERT_FALSE(CheckTimeText(typed).has_value());
    flags_.PlaceTimeRequest(typed);
    flags_.ContrTimeEditing = true;  // a set request is carried out even while editing
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 3);
    StartPoller(10);
    ASSERT_TRUE(Eventually([&] { return !RequestsOf(CmdSetClock).empty(); }, 8s));
    EXPECT_EQ(sim_.Clock(), (SimClock{27, 3, 15, 9, 41}));
    EXPECT_FALSE(flags_.SetTimeRequest());
    ASSERT_TRUE(Eventually([&] { return !view_.ControllerTimes().empty(); }));
    EXPECT_EQ(view_.ControllerTimes().front(), typed);
    EXPECT_EQ(RequestsOf(CmdSetClock).size(), 1u);
}

TEST_F(PanelSimTest, SynchroSetsTheControllerToThePcClockAsShown) {
    StartPoller(10);
    ASSERT_TRUE(Eventually([&] { return !view_.PcTimes().empty(); }));
    // "Синхро.": the PC field's text as it stands, without a check.
    const std::string shown = view_.PcTimes().back();
    flags_.PlaceTimeRequest(shown);
    ASSERT_TRUE(Eventually([&] { return !RequestsOf(CmdSetClock).empty(); }));
    const ClockFields f = ParseTimeText(shown);
    EXPECT_EQ(sim_.Clock(), (SimClock{f.year, f.month, f.day, f.hour, f.minute}));
}

TEST_F(PanelSimTest, InputLevelFollowsTheControllerAndIgnoresWrongReplies) {
    sim_.SetLevel(2, 128);
    StartPoller(17);  // input 3
    ASSERT_TRUE(Eventually([&] { return !view_.Levels().empty(); }));
    EXPECT_EQ(view_.Levels().front(), 128);
    EXPECT_EQ(RequestsOf(CmdAnalog).front().n, 2);

    // A reply for another input, with another echo or a wrong checksum changes nothing.
    ASSERT_TRUE(poller_->Pause());  // nothing under way while the faults are set up
    sim_.InjectFault(CmdAnalog, SimFault::WrongEcho, 2, 1);
    sim_.InjectFault(CmdAnalog, SimFault::WrongEcho, 2, 0);
    sim_.InjectFault(CmdAnalog, SimFault::BadChecksum, 1);
    const std::size_t shown = view_.Levels().size();
    const std::size_t asked = RequestsOf(CmdAnalog).size();
    sim_.SetLevel(2, 200);
    poller_->Resume();
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdAnalog).size() >= asked + 5; }, 8s));
    std::this_thread::sleep_for(100ms);  // the fifth reply handled, the next cycle not yet
    EXPECT_EQ(view_.Levels().size(), shown);
    ASSERT_TRUE(Eventually([&] { return view_.Levels().back() == 200; }));

    // No complete reply: the level drops to 0.
    sim_.InjectFault(CmdAnalog, SimFault::ShortReply, 1, 1);
    ASSERT_TRUE(Eventually([&] { return view_.Levels().back() == 0; }));
}

TEST_F(PanelSimTest, CollectingReadsEveryOtherInputInTurnAndShowsOnlyTheSelectedOne) {
    for (int input = 0; input < 8; ++input) sim_.SetLevel(input, 10 * input + 5);
    flags_.CollectLevels = true;
    StartPoller(17);  // input 3
    const auto seenAll = [&] {
        std::set<int> inputs;
        for (const auto& [input, level] : view_.Recorded()) inputs.insert(input);
        return inputs.size() == 8;
    };
    ASSERT_TRUE(Eventually(seenAll, 10s));
    int shownReads = 0;
    for (const auto& [input, level] : view_.Recorded()) {
        EXPECT_EQ(level, 10 * input + 5) << "input " << input;
        if (input == 2) ++shownReads;
    }
    // The shown input every cycle, each other one every seventh: it was read at least 7 times.
    EXPECT_GE(shownReads, 7);
    for (int level : view_.Levels()) EXPECT_EQ(level, 25);
}

TEST_F(PanelSimTest, CollectingWorksOnPagesWithoutALevelAndStopsWithoutAController) {
    flags_.CollectLevels = true;
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdAnalog).size() >= 8; }, 10s));
    EXPECT_TRUE(view_.Levels().empty());
    ASSERT_TRUE(poller_->Pause());
    // No controller: the state query is all a cycle sends.
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 100);
    const std::size_t asked = RequestsOf(CmdAnalog).size();
    const std::size_t queried = RequestsOf(CmdIdentify).size();
    poller_->Resume();
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdIdentify).size() >= queried + 6; }, 10s));
    EXPECT_EQ(RequestsOf(CmdAnalog).size(), asked);
}

TEST_F(PanelSimTest, PausedPollerSendsNothingBetweenAWorkersRequests) {
    StartPoller(17);
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdAnalog).size() >= 1; }));
    ASSERT_TRUE(poller_->Pause());
    EXPECT_TRUE(poller_->Paused());
    sim_.ClearRequests();

    // A worker's requests, on another thread, while the poller holds.
    QuietReporter reporter;
    ControllerLink link(port_, reporter);
    std::size_t sent = 0;
    link.Trace = [&](bool toController, std::string_view) { sent += toController ? 1 : 0; };
    std::thread worker([&] {
        EXPECT_TRUE(link.Identify().ok());
        std::array<std::uint8_t, 256> block{};
        EXPECT_TRUE(link.ReadBlock(0x0000, 64, block.data()).ok());
        std::this_thread::sleep_for(700ms);  // a gap longer than a poll cycle
        EXPECT_TRUE(link.Identify().ok());
    });
    worker.join();
    const std::vector<SimRequest> seen = sim_.Requests();
    EXPECT_EQ(seen.size(), sent);
    EXPECT_TRUE(RequestsOf(CmdAnalog).empty());

    // After the resume the poller comes back with the page selected now.
    view_.SetPage(13);
    poller_->Resume();
    ASSERT_TRUE(Eventually([&] { return !RequestsOf(CmdTouchKey).empty(); }));
    EXPECT_TRUE(RequestsOf(CmdAnalog).empty());
}

TEST_F(PanelSimTest, PortSetupKeepsThePollerOffAnOpenPort) {
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return !RequestsOf(CmdIdentify).empty(); }));
    ASSERT_TRUE(poller_->BeginPortSetup());
    sim_.ClearRequests();
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == "Настройка COM порта..."; }));
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(sim_.Requests().empty());
    poller_->EndPortSetup();
    EXPECT_TRUE(Eventually([&] { return !RequestsOf(CmdIdentify).empty(); }));
}

// A port that stays open and fails every read: no device gone, just a port layer that fails.
class FailingPort : public PanelPort {
  public:
    bool Connected() const override { return true; }
    std::string Port() const override { return "COM2"; }
    Problem ClearBuffer(bool, bool) override { return {}; }
    PortTransfer Write(std::string_view text) override { return {text.size(), {}}; }
    PortTransfer Read(char*, std::size_t) override {
        return {0, PortProblem(PortCall::Read, EINVAL)};
    }
};

TEST(PortErrorTest, AnErrorOnAnOpenPortEndsThePollerForGood) {
    FailingPort port;
    FakeView view;
    PanelFlags flags;
    MainPanelControl poller(port, view, flags);
    poller.Start();
    ASSERT_TRUE(Eventually([&] { return poller.Ended(); }));
    EXPECT_NE(poller.Error().find("ReadFile function failed"), std::string::npos) << poller.Error();
    const std::size_t written = view.Status(3).size();
    // Pausing and resuming an ended poller have no effect.
    EXPECT_TRUE(poller.Pause(10ms));
    poller.Resume();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(view.Status(3).size(), written);
}

// An unplugged adapter: the port is closed, the status bar says so instead of keeping the last
// state, and once the port is opened again (the port dialog, same name) polling goes on.
TEST_F(PanelSimTest, VanishedDeviceShowsAClosedPortAndPollingResumesOnReopen) {
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == StateText(4); }));
    ASSERT_TRUE(sim_.HangUp());
    ASSERT_TRUE(Eventually([&] { return !port_.Connected(); }));
    const std::string gone = " " + port_.Port() + " не найден. (the device is gone)";
    ASSERT_TRUE(Eventually([&] { return view_.LastStatus(3) == gone; })) << view_.LastStatus(3);
    EXPECT_EQ(view_.LastStatus(1), "NC");
    EXPECT_FALSE(poller_->Ended());

    ASSERT_TRUE(poller_->BeginPortSetup());
    port_.SetPort(sim_.SlavePath());  // the same node for root, a new one for anyone else
    port_.Open();
    poller_->EndPortSetup();
    ASSERT_TRUE(port_.Connected());
    EXPECT_TRUE(Eventually([&] { return view_.LastStatus(3) == StateText(4); }))
        << view_.LastStatus(3);
}

// Under English the poller's own status lines are English, the port's name in its place.
TEST_F(PanelSimTest, StatusLinesFollowTheChosenLanguage) {
    struct English {
        English() { SetTextLanguage(Language::English); }
        ~English() { SetTextLanguage(Language::Russian); }
    } english;
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] {
        return view_.LastStatus(3) == "Registered in the network. Waiting...";
    })) << view_.LastStatus(3);
    ASSERT_TRUE(poller_->BeginPortSetup());
    EXPECT_TRUE(Eventually([&] { return view_.LastStatus(3) == "Setting up the COM port..."; }))
        << view_.LastStatus(3);
    poller_->EndPortSetup();
    ASSERT_TRUE(sim_.HangUp());
    // The port layer's reason in brackets follows.
    const std::string gone = " " + port_.Port() + " not found. (";
    EXPECT_TRUE(Eventually([&] { return view_.LastStatus(3).starts_with(gone); }))
        << view_.LastStatus(3);
}

TEST_F(PanelSimTest, StopWithoutControllerEndsWithinTheRequestUnderWay) {
    sim_.InjectFault(CmdIdentify, SimFault::NoReply, 1000);
    StartPoller(0);
    std::this_thread::sleep_for(1200ms);  // somewhere inside a 2.2 s cycle
    const auto start = SteadyClock::now();
    poller_->Stop();
    const auto took = std::chrono::duration<double>(SteadyClock::now() - start).count();
    std::printf("stop with no controller took %.3f s\n", took);
    EXPECT_TRUE(poller_->Ended());
    EXPECT_LT(took, 2.5);
}

// Page 0 with a controller attached: one frame per cycle, 21DF after a one-character read, and
// about a third of a second a cycle.
TEST_F(PanelSimTest, RootPageCycleSendsOneFrameInAboutAThirdOfASecond) {
    StartPoller(0);
    ASSERT_TRUE(Eventually([&] { return RequestsOf(CmdIdentify).size() >= 2; }));
    sim_.ClearRequests();
    std::this_thread::sleep_for(3500ms);
    poller_->Stop();
    const std::vector<SimRequest> seen = sim_.Requests();
    ASSERT_GE(seen.size(), 5u);
    for (const SimRequest& r : seen) EXPECT_EQ(r.command, CmdIdentify);
    const double perCycle =
        std::chrono::duration<double>(seen.back().when - seen.front().when).count() /
        static_cast<double>(seen.size() - 1);
    std::printf("page 0 cycle: %.3f s, %zu frames in %zu cycles\n", perCycle, seen.size(),
                seen.size());
    EXPECT_GT(perCycle, 0.30);
    EXPECT_LT(perCycle, 0.50);  // slack for a loaded machine

    const std::vector<std::string> ops = recorder_.Operations();
    ASSERT_GE(ops.size(), 8u);
    for (std::size_t i = 0; i + 4 <= ops.size(); i += 4) {
        EXPECT_EQ(ops[i], "R1");
        EXPECT_EQ(ops[i + 1], "C");
        EXPECT_EQ(ops[i + 2], "W21DF\r");
        EXPECT_EQ(ops[i + 3], "R23");
    }
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(PortClosedTest, IdlePollerNamesThePortSendsNothingAndStaysCool) {
    ComPort port("COM2");
    ComPortPanelPort comPort(port);
    RecordingPort recorder(comPort);
    FakeView view;
    view.SetPage(10);
    PanelFlags flags;
    flags.PlaceTimeRequest("01.01.26 00:00:00");
    MainPanelControl poller(recorder, view, flags);
    poller.Start();
    ASSERT_TRUE(Eventually([&] { return !view.Status(3).empty(); }));

    const double cpuBefore = CpuSeconds();
    const auto start = SteadyClock::now();
    const std::size_t before = view.Status(3).size();
    std::this_thread::sleep_for(3s);
    const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    const double cpu = CpuSeconds() - cpuBefore;
    const std::size_t cycles = view.Status(3).size() - before;
    poller.Stop();
    std::printf("port closed: %.2f %% of a core, %zu cycles in %.2f s\n", 100.0 * cpu / wall,
                cycles, wall);
    EXPECT_LT(cpu / wall, 0.02);
    // Paced by the idle pause, not spinning, and still going round.
    EXPECT_GE(cycles, 15u);
    EXPECT_LE(cycles, 35u);

    for (const std::string& text : view.Status(3)) EXPECT_EQ(text, " COM2 не найден.");
    EXPECT_TRUE(view.Status(2).empty());
    EXPECT_TRUE(recorder.Operations().empty());
    // Neither clock field changes and the request waits.
    EXPECT_TRUE(view.PcTimes().empty());
    EXPECT_TRUE(view.ControllerTimes().empty());
    EXPECT_TRUE(flags.SetTimeRequest());
}

TEST(PauseTest, PauseBeforeStartHoldsFromTheBeginning) {
    ComPort port("COM2");
    ComPortPanelPort comPort(port);
    FakeView view;
    PanelFlags flags;
    MainPanelControl poller(comPort, view, flags);
    EXPECT_TRUE(poller.Pause(10ms));
    poller.Start();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(poller.Paused());
    EXPECT_TRUE(view.Status(3).empty());
    poller.Resume();
    EXPECT_TRUE(Eventually([&] { return !view.Status(3).empty(); }));
}

}  // namespace
}  // namespace kvx

namespace kvx {
namespace {

// A view whose every call is carried out by the "window's thread" (the test) when it pumps, as a
// blocking queued call is: the poller waits until the call has been run.
class QueuedView : public PanelView {
  public:
    std::optional<int> SelectedPage() override {
        return Call<std::optional<int>>([this] { return inner_.SelectedPage(); });
    }
    void SetStatusText(int panel, const std::string& text) override {
        Call<int>([&] { return inner_.SetStatusText(panel, text), 0; });
    }
    std::optional<std::array<std::uint8_t, 4>> PinBytes() override { return inner_.PinBytes(); }
    std::optional<KeyRows> ReadKeyGrid() override { return inner_.ReadKeyGrid(); }
    void WriteKeyRow(int row, const KeyRow& keyRow) override { inner_.WriteKeyRow(row, keyRow); }
    void ShowMessage(const std::string& c, const std::string& t) override {
        inner_.ShowMessage(c, t);
    }
    void SetPcTime(const std::string& text) override { inner_.SetPcTime(text); }
    void SetControllerTime(const std::string& text) override { inner_.SetControllerTime(text); }
    void ShowLevel(int level) override { inner_.ShowLevel(level); }

    // Runs what the poller has queued, on the calling thread.
    void Pump() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
    }
    FakeView inner_;

  private:
    template <typename T, typename F>
    T Call(F f) {
        std::promise<T> done;
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back([&] { done.set_value(f()); });
        }
        return done.get_future().get();
    }

    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

TEST(PauseTest, WaitingWindowMustDeliverThePollersCalls) {
    ComPort port("COM2");
    ComPortPanelPort comPort(port);
    QueuedView view;
    PanelFlags flags;
    MainPanelControl poller(comPort, view, flags);
    poller.Start();
    std::this_thread::sleep_for(50ms);  // the poller now waits in a call to the window
    // A window thread that only waits cannot run that call: the pause runs out.
    EXPECT_FALSE(poller.Pause(300ms));
    // One that delivers the calls while it waits gets its pause.
    EXPECT_TRUE(poller.Pause(2s, [&] { view.Pump(); }));
    EXPECT_TRUE(poller.Paused());
    poller.Resume();
    ASSERT_TRUE(Eventually([&] {
        view.Pump();
        return view.inner_.Status(3).size() >= 3;
    }));
    poller.Stop([&] { view.Pump(); });
    EXPECT_TRUE(poller.Ended());
}

}  // namespace
}  // namespace kvx
