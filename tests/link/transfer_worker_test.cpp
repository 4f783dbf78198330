// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>

#include "link/frame.h"
#include "sim_link_fixture.h"

namespace kvx {
namespace {

using namespace std::chrono_literals;

const std::string kNotFound = "Контроллер не найден на ";

// The controller's memory behind the four blocks, as images (byte 256 of main is 0xFF).
void ExpectImagesEqual(const Images& a, const Images& b) {
    // Main images go through CompareMainImages, while text, phone and touch must match byte for
    // byte with ==.
    EXPECT_TRUE(CompareMainImages(a.main, b.main));
    EXPECT_TRUE(a.text == b.text);
    EXPECT_TRUE(a.phone == b.phone);
    EXPECT_TRUE(a.touch == b.touch);
}

using TransferJobTest = SimLinkTest;

// Byte 138 of the editor starts non-zero (0x5C) so that the test can see the job clear it both in
// the controller and in the editor.
TEST_F(TransferJobTest, ProgramWritesVerifiesAndFinishesOnce) {
    editor_ = PatternImages(7);
    editor_.main[138] = 0x5C;
    const Images before = editor_;

    // RunWorker drives the whole job to its end and hands back the outcome, while reporter_
    // records every label, colour and bar value the worker produced.
    EXPECT_EQ(RunWorker(JobCode::Program), JobOutcome::Success);
    EXPECT_EQ(reporter_.Label(), "Программирование завершено успешно");
    EXPECT_EQ(reporter_.Colour(), LabelColour::Blue);
    // The version keeps its leading blank as the simulator sends it;
    // FailedIdentificationEndsEveryJob uses " G.03.06" for the unsupported case.
    EXPECT_EQ(reporter_.Version(), " G.04.06");

    // Byte 138 is programmed as 0 and the editor holds 0 there too; nothing else changed.
    Images expected = before;
    expected.main[138] = 0;
    EXPECT_EQ(editor_.main, expected.main);
    ExpectImagesEqual(sim_.ReadImages(), expected);
    EXPECT_EQ(sim_.Peek(138), 0);

    // The finish frame is the last thing sent and no reply is awaited: give it its line time.
    // Identification, 3 x 19 + 20 writes, 4 x 2 reads, finish.
    EXPECT_TRUE(sim_.WaitForRequests(1 + 3 * 19 + 20 + 8 + 1, 2s));
    // Exactly one finish frame, and it comes after every write and read-back.
    EXPECT_EQ(RequestsOf(CmdFinish).size(), 1u);
    EXPECT_EQ(sim_.Requests().back().command, CmdFinish);

    // Pieces: 18 of 14 bytes and one of 4 per 16-bit block; 19 of 13 and one of 9 for the touch
    // keys; each piece at the address right after the one before.
    struct Expect {
        // Command the block's pieces are sent with.
        int command;
        // Address of the first piece; the 16-bit blocks are 0x100 apart.
        std::uint32_t start;
        // Number of full-size pieces before the single shorter last piece.
        std::size_t full;
        int fullSize;
        int lastSize;
    };
    // Each block totals 256 bytes: 18 x 14 + 4 = 256 for the 16-bit blocks, 19 x 13 + 9 = 256 for
    // the touch block, which uses the extended write at 0x000200.
    const Expect blocks[] = {{CmdWrite, 0x0000, 18, 14, 4},
                             {CmdWrite, 0x0100, 18, 14, 4},
                             {CmdWrite, 0x0200, 18, 14, 4},
                             {CmdWriteExt, 0x000200, 19, 13, 9}};
    const auto writes = RequestsOf(CmdWrite);
    const auto writesExt = RequestsOf(CmdWriteExt);
    // Three 16-bit blocks of 18 + 1 pieces give 57 CmdWrite frames; the touch block adds 19 + 1 =
    // 20 CmdWriteExt frames.
    ASSERT_EQ(writes.size(), 3u * 19);
    ASSERT_EQ(writesExt.size(), 20u);
    // The three CmdWrite blocks share one request list, so i16 carries the position from one block
    // into the next, while the extended list restarts at 0.
    std::size_t i16 = 0;
    for (const Expect& block : blocks) {
        const auto& list = block.command == CmdWrite ? writes : writesExt;
        std::size_t index = block.command == CmdWrite ? i16 : 0;
        std::uint32_t address = block.start;
        // The loop runs full + 1 times; only the last pass uses lastSize.
        for (std::size_t piece = 0; piece <= block.full; ++piece, ++index) {
            const int size = piece < block.full ? block.fullSize : block.lastSize;
            EXPECT_EQ(list[index].n, size) << "block at " << block.start << " piece " << piece;
            EXPECT_EQ(list[index].address, address);
            // After the last piece the address is start + 256, for example 0x0100 + 256 = 0x0200
            // for the second block.
            address += static_cast<std::uint32_t>(size);
        }
        // Store where the next CmdWrite block begins: 19, then 38.
        if (block.command == CmdWrite) i16 = index;
    }
    // Read-back: 255 bytes, then 1, per block.
    const auto reads = RequestsOf(CmdRead);
    // Two reads per 16-bit block: 255 bytes, then the 256th byte at the address 255 further on.
    ASSERT_EQ(reads.size(), 6u);
    for (std::size_t b = 0; b < 3; ++b) {
        EXPECT_EQ(reads[2 * b].n, 255);
        EXPECT_EQ(reads[2 * b + 1].n, 1);
        EXPECT_EQ(reads[2 * b + 1].address, reads[2 * b].address + 255);
    }
    const auto readsExt = RequestsOf(CmdReadExt);
    ASSERT_EQ(readsExt.size(), 2u);
    // The extended read-back follows the same 255 + 1 split: 0x000200 + 255 = 0x0002FF.
    EXPECT_EQ(readsExt[0].address, 0x000200u);
    EXPECT_EQ(readsExt[1].address, 0x0002FFu);

    // For each block the programming label comes first, then the read-back label, before the next
    // block starts.
    const std::vector<std::string> labels = {"Идентификация...",
                                             "Программирование [1-й блок] ...",
                                             "Чтение конфигурации [1-й блок] ...",
                                             "Программирование [2-й блок] ...",
                                             "Чтение конфигурации [2-й блок] ...",
                                             "Программирование [3-й блок] ...",
                                             "Чтение конфигурации [3-й блок] ...",
                                             "Программирование [4-й блок] ...",
                                             "Чтение конфигурации [4-й блок] ...",
                                             "Программирование завершено успешно"};
    EXPECT_EQ(reporter_.Labels(), labels);
    // Every block transfer restarts the bar at 0 with maximum 256 and ends it at 256.
    EXPECT_EQ(reporter_.Maxima(), std::vector<int>(8, 256));
    EXPECT_EQ(reporter_.Positions().back(), 256);
}

TEST_F(TransferJobTest, ProgramStopsAtTouchKeyWriteStatus) {
    editor_ = PatternImages(3);
    // Only the first extended write is answered with an error status; the last argument, 5, is the
    // code that shows in the label.
    sim_.InjectFault(CmdWriteExt, SimFault::WriteStatus, 1, 5);
    EXPECT_EQ(RunWorker(JobCode::Program), JobOutcome::Failed);
    EXPECT_EQ(reporter_.Label(), "Ошибка передачи данных, код ошибки 5");
    EXPECT_EQ(reporter_.Colour(), LabelColour::Red);
    // The job stops at the first failing write: no further touch pieces, no read-back of that
    // block and no finish frame.
    EXPECT_EQ(RequestsOf(CmdWriteExt).size(), 1u);
    EXPECT_TRUE(RequestsOf(CmdReadExt).empty());
    EXPECT_TRUE(RequestsOf(CmdFinish).empty());
}

TEST_F(TransferJobTest, ProgramReportsAControllerThatDoesNotKeepTheBytes) {
    editor_ = PatternImages(5);
    // The controller's text block changes between its programming and its read-back.
    auto spoil = [this](bool toController, std::string_view text) {
        // The hook sees every frame as text; when an outgoing frame begins with this text, byte
        // 0x0105 is inverted, and that byte lies in the second block (0x0100..0x01FF), so that
        // block's read-back disagrees with what was written.
        if (toController && text.starts_with("010001FF")) sim_.Poke(0x0105, ~sim_.Peek(0x0105));
    };
    EXPECT_EQ(RunWorker(JobCode::Program, spoil), JobOutcome::Different);
    EXPECT_EQ(reporter_.Label(), "Ошибка в конфигурации контроллера");
    EXPECT_EQ(reporter_.Colour(), LabelColour::Red);
    EXPECT_TRUE(RequestsOf(CmdFinish).empty());
    // Blocks 1 and 2 each cost two reads (255 + 1), so four reads means the job stops on the first
    // mismatch.
    EXPECT_EQ(RequestsOf(CmdRead).size(), 4u) << "stops after block 2";
}

TEST_F(TransferJobTest, ReadReplacesTheEditorsImages) {
    const Images controller = PatternImages(11);
    sim_.LoadImages(controller);
    editor_ = PatternImages(12);
    // The editor's byte 256 is set to 0 so that the test can see the read bring back 0xFF there.
    editor_.main[256] = 0x00;

    EXPECT_EQ(RunWorker(JobCode::Read), JobOutcome::Success);
    EXPECT_EQ(reporter_.Label(), "Конфигурация считана");
    EXPECT_EQ(reporter_.Colour(), LabelColour::Blue);
    ExpectImagesEqual(editor_, controller);
    // Unlike Program and Compare, a Read leaves byte 138 as the controller holds it.
    EXPECT_EQ(editor_.main[138], controller.main[138]) << "a read keeps byte 138";
    EXPECT_EQ(editor_.main[256], 0xFF);
    const std::vector<std::string> labels = {"Идентификация...",      "Чтение [1-й блок] ...",
                                             "Чтение [2-й блок] ...", "Чтение [3-й блок] ...",
                                             "Чтение [4-й блок] ...", "Конфигурация считана"};
    EXPECT_EQ(reporter_.Labels(), labels);
    // A read sends no writes and no finish frame.
    EXPECT_TRUE(RequestsOf(CmdWrite).empty());
    EXPECT_TRUE(RequestsOf(CmdFinish).empty());
}

TEST_F(TransferJobTest, ReadThatFailsInBlockThreeLeavesTheEditorUntouched) {
    sim_.LoadImages(PatternImages(21));
    editor_ = PatternImages(22);
    editor_.main[256] = 0x17;
    const Images before = editor_;
    auto failBlock3 = [this](bool toController, std::string_view text) {
        // The bad checksum is injected when the frame that starts block 3 goes out, so it hits
        // that block's reads.
        if (toController && text.starts_with("010002FF"))
            sim_.InjectFault(CmdRead, SimFault::BadChecksum);
    };
    EXPECT_EQ(RunWorker(JobCode::Read, failBlock3), JobOutcome::Failed);
    EXPECT_EQ(reporter_.Label(), "Ошибка передачи данных");
    EXPECT_EQ(reporter_.Colour(), LabelColour::Red);
    // Blocks 1 and 2 were read successfully, yet the editor keeps all four old images, so read
    // results reach the editor only after every block has succeeded.
    EXPECT_EQ(editor_.main, before.main);
    EXPECT_EQ(editor_.text, before.text);
    EXPECT_EQ(editor_.phone, before.phone);
    EXPECT_EQ(editor_.touch, before.touch);
    // Block 4, the extended block, is never requested after the failure.
    EXPECT_TRUE(RequestsOf(CmdReadExt).empty());
}

// One compare scenario: an edit to the editor's copy and the result the job must report for it.
struct CompareCase {
    const char* name;
    std::function<void(Images&)> change;  // applied to the editor's copy of the controller
    JobOutcome outcome;
    std::string label;
    LabelColour colour;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareJobTest : public SimLinkTest, public ::testing::WithParamInterface<CompareCase> {};

// The editor starts as an exact copy of the controller, and c.change then alters at most one byte.
TEST_P(CompareJobTest, ComparesEveryBlockButByte138) {
    const CompareCase& c = GetParam();
    const Images controller = PatternImages(31);
    sim_.LoadImages(controller);
    editor_ = controller;
    c.change(editor_);
    Images expected = editor_;
    // A compare clears byte 138 in the editor, as Program does.
    expected.main[138] = 0;

    EXPECT_EQ(RunWorker(JobCode::Compare), c.outcome);
    EXPECT_EQ(reporter_.Label(), c.label);
    EXPECT_EQ(reporter_.Colour(), c.colour);
    // Only byte 138 of the editor changes; the controller is never written.
    EXPECT_EQ(editor_.main, expected.main);
    EXPECT_EQ(editor_.text, expected.text);
    EXPECT_EQ(editor_.touch, expected.touch);
    EXPECT_TRUE(RequestsOf(CmdWrite).empty());
    EXPECT_TRUE(RequestsOf(CmdWriteExt).empty());
    EXPECT_TRUE(RequestsOf(CmdFinish).empty());
    ExpectImagesEqual(sim_.ReadImages(), controller);
    // Every block is read, even after a difference: the listing needs all of them.
    EXPECT_EQ(RequestsOf(CmdRead).size() + RequestsOf(CmdReadExt).size(), 2u * 4u);
}

const std::string kSame = "Конфигурация контроллера соответствует текущей";
const std::string kDiffers = "Конфигурация контроллера отличается от текущей";

// Bytes 138 and 256 of main do not count as differences; a single changed bit anywhere else in the
// four blocks does, including the last byte of main's first 256 and of the touch block.
INSTANTIATE_TEST_SUITE_P(
    Differences, CompareJobTest,
    ::testing::Values(CompareCase{"Equal", [](Images&) {}, JobOutcome::Success, kSame,
                                  LabelColour::Blue},
                      CompareCase{"OnlyByte138", [](Images& i) { i.main[138] ^= 0x81; },
                                  JobOutcome::Success, kSame, LabelColour::Blue},
                      CompareCase{"OnlyByte256", [](Images& i) { i.main[256] ^= 0x81; },
                                  JobOutcome::Success, kSame, LabelColour::Blue},
                      CompareCase{"MainByte0", [](Images& i) { i.main[0] ^= 1; },
                                  JobOutcome::Different, kDiffers, LabelColour::Red},
                      CompareCase{"MainByte255", [](Images& i) { i.main[255] ^= 1; },
                                  JobOutcome::Different, kDiffers, LabelColour::Red},
                      CompareCase{"Text", [](Images& i) { i.text[17] ^= 0x40; },
                                  JobOutcome::Different, kDiffers, LabelColour::Red},
                      CompareCase{"Phone", [](Images& i) { i.phone[200] ^= 0x40; },
                                  JobOutcome::Different, kDiffers, LabelColour::Red},
                      CompareCase{"TouchLastByte", [](Images& i) { i.touch[255] ^= 0x40; },
                                  JobOutcome::Different, kDiffers, LabelColour::Red}),
    [](const auto& info) { return std::string(info.param.name); });

// One IMEI scenario: the 20 characters the simulator sends and the result expected for them.
struct ImeiCase {
    const char* name;
    std::string imei;
    // When true, the simulator ends the line with LF CR instead of the usual order, and the job
    // does not recognise it.
    bool lfCr;
    JobOutcome outcome;
    std::string label;  // "NOT_FOUND": the text with the port name
};

void PrintTo(const ImeiCase& c, std::ostream* os) {
    *os << c.name;
}

class ImeiJobTest : public SimLinkTest, public ::testing::WithParamInterface<ImeiCase> {};

// The label shows the line as received, cut at the first zero byte, with trailing blanks kept and
// bytes converted to the Cyrillic text given in the expected label.
TEST_P(ImeiJobTest, ShowsTheTwentyCharactersAsTheyCame) {
    const ImeiCase& c = GetParam();
    sim_.SetImei(c.imei, c.lfCr);
    EXPECT_EQ(RunWorker(JobCode::Imei), c.outcome);
    const bool ok = c.outcome == JobOutcome::Success;
    // On failure the label is kNotFound followed by the port's name.
    EXPECT_EQ(reporter_.Label(), ok ? c.label : kNotFound + port_.Port());
    EXPECT_EQ(reporter_.Colour(), ok ? LabelColour::Blue : LabelColour::Red);
    EXPECT_EQ(reporter_.CopyButtonShown(), ok);
    if (ok) {
        // A successful IMEI job moves the bar once, straight to 256.
        EXPECT_EQ(reporter_.Positions(), std::vector<int>{256});
    }
    // In every case, failures included, the IMEI line is asked for exactly once.
    EXPECT_EQ(RequestsOf(kImeiLine).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ImeiJobTest,
    ::testing::Values(ImeiCase{"CrLf", "IMEI: 35301234567890", false, JobOutcome::Success,
                               "IMEI: 35301234567890"},
                      ImeiCase{"Blanks", "353012345678901     ", false, JobOutcome::Success,
                               "353012345678901     "},
                      ImeiCase{"EndsAtZero", std::string("3530\0abcdefghijklmno", 20), false,
                               JobOutcome::Success, "3530"},
                      ImeiCase{"Cp1251", "\xC8\xCC\xC5\xC9 000000000000000", false,
                               JobOutcome::Success, "ИМЕЙ 000000000000000"},
                      ImeiCase{"LfCr", "IMEI: 35301234567890", true, JobOutcome::Failed,
                               "NOT_FOUND"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferJobTest, ClosedPortSendsNothing) {
    port_.Close();
    // Every job kind checks the port before sending anything, so all four end the same way.
    for (JobCode job : {JobCode::Read, JobCode::Program, JobCode::Compare, JobCode::Imei}) {
        // Each pass uses a fresh default reporter, which lets the dialog close without a
        // RequestClose call, unlike RecordingReporter(false) below.
        RecordingReporter reporter;
        TransferWorker worker(job, port_, editor_);
        worker.SetReporter(&reporter);
        worker.Start();
        worker.Wait();
        EXPECT_EQ(worker.Outcome(), JobOutcome::Failed);
        // The port label is the only label: there is no identification label and no progress.
        EXPECT_EQ(reporter.Labels(), std::vector<std::string>{"Указанный COM порт не найден"});
        EXPECT_EQ(reporter.Colour(), LabelColour::Red);
        // The close button is enabled once and the dialog is closed once, even without a close
        // request.
        EXPECT_EQ(reporter.CloseEnabled(), 1);
        EXPECT_EQ(reporter.DialogClosed(), 1);
    }
    // Across all four jobs the simulator never received a request.
    EXPECT_TRUE(sim_.Requests().empty());
}

// How the port came to be closed, and what a job then says: the first words always, then why.
struct ClosedPortCase {
    const char* name;
    // Leaves the fixture's port closed, or about to find out that its device is gone.
    std::function<void(ComPort& port, Simulator& sim, std::unique_ptr<ComPort>& holder)> make;
    std::string label;
};
void PrintTo(const ClosedPortCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedPortTest : public SimLinkTest, public ::testing::WithParamInterface<ClosedPortCase> {};

// The label is kPortNotFound, with the reason from the port layer in parentheses when there is
// one.
TEST_P(ClosedPortTest, JobSaysWhyThePortIsNotOpen) {
    std::unique_ptr<ComPort> holder;
    GetParam().make(port_, sim_, holder);
    EXPECT_EQ(RunWorker(JobCode::Program), JobOutcome::Failed);
    EXPECT_EQ(reporter_.Label(), GetParam().label);
    EXPECT_EQ(reporter_.Colour(), LabelColour::Red);
    // Afterwards the port is still not connected, and identification was never sent.
    EXPECT_FALSE(port_.Connected());
    EXPECT_TRUE(RequestsOf(CmdIdentify).empty());
}

const std::string kPortNotFound = "Указанный COM порт не найден";

INSTANTIATE_TEST_SUITE_P(
    Causes, ClosedPortTest,
    ::testing::Values(
        ClosedPortCase{"ClosedByTheProgram",
                       [](ComPort& port, Simulator&, std::unique_ptr<ComPort>&) { port.Close(); },
                       kPortNotFound},
        ClosedPortCase{"Missing",
                       [](ComPort& port, Simulator&, std::unique_ptr<ComPort>&) {
                           port.Close();
                           // A path with no device behind it makes Open fail with "no such
                           // device".
                           port.SetPort("/dev/ttyKVX-not-there");
                           EXPECT_FALSE(port.Open().ok());
                       },
                       kPortNotFound + " (no such device)"},
        ClosedPortCase{"Busy",
                       [](ComPort& port, Simulator& sim, std::unique_ptr<ComPort>& holder) {
                           port.Close();
                           // The second port opens the simulator's own device first, so the
                           // fixture's port cannot open it and reports "used by another program".
                           holder = std::make_unique<ComPort>(sim.SlavePath());
                           holder->Open();
                           EXPECT_FALSE(port.Open().ok());
                       },
                       kPortNotFound + " (used by another program)"},
        // Unplugged after the last use: the job's first purge finds the device gone.
        ClosedPortCase{"GoneSinceTheLastUse",
                       [](ComPort& port, Simulator& sim, std::unique_ptr<ComPort>&) {
                           // Here the port is still open; HangUp removes the device under it, so
                           // the job itself discovers the loss.
                           ASSERT_TRUE(port.Connected());
                           ASSERT_TRUE(sim.HangUp());
                       },
                       kPortNotFound + " (the device is gone)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferJobTest, FailedIdentificationEndsEveryJob) {
    sim_.SetVersion(" G.03.06");
    editor_ = PatternImages(40);
    const Images before = editor_;
    // An unsupported version fails the job right after the one identification request.
    EXPECT_EQ(RunWorker(JobCode::Program), JobOutcome::Failed);
    EXPECT_EQ(reporter_.Label(), "Контроллер версии  G.03.06 не поддерживается");
    EXPECT_EQ(sim_.Requests().size(), 1u);
    // The editor is left as it was, so nothing is cleared before identification succeeds.
    EXPECT_EQ(editor_.main, before.main) << "byte 138 is cleared only after identification";
}

// The device goes away in the middle of a job: the job ends with a red message naming the port
// layer's error and that the device is gone, the port is closed (so that it can be opened
// again), and the close request still ends the worker.
class VanishingDeviceTest : public SimLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VanishingDeviceTest, EndsTheJobInsteadOfHanging) {
    const bool hangUp = GetParam();
    editor_ = PatternImages(50);
    // At the tenth request the reply is held back, and the device goes away meanwhile.
    std::latch held(1);
    // sent counts outgoing frames only; replies do not change it.
    int sent = 0;
    auto holdTenth = [&](bool toController, std::string_view) {
        if (toController && ++sent == 10) {
            // The reply to the next write is held back for 2000 ms, long enough that only the
            // device's removal can end the job within the 1500 ms limit.
            sim_.InjectFault(CmdWrite, SimFault::Delay, 1, 2000);
            held.count_down();
        }
    };
    // The killer is declared after held and sent, so its destructor joins it before those two are
    // destroyed.
    std::jthread killer([&] {
        held.wait();
        // The 50 ms pause lets the worker settle into waiting for the held reply before the device
        // goes away.
        std::this_thread::sleep_for(50ms);
        // HangUp removes the device, while Stop ends the simulator; both must lead to the same red
        // "device is gone" message.
        if (hangUp)
            sim_.HangUp();
        else
            sim_.Stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWorker(JobCode::Program, holdTenth), JobOutcome::Failed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "not waited out";
    EXPECT_EQ(reporter_.Colour(), LabelColour::Red);
    EXPECT_TRUE(reporter_.Label().starts_with("Ошибка COM порта: ")) << reporter_.Label();
    EXPECT_TRUE(reporter_.Label().ends_with(" (the device is gone)")) << reporter_.Label();
    EXPECT_FALSE(port_.Connected());
    // Exactly ten frames: after the device goes away the worker sends nothing more.
    EXPECT_EQ(sent, 10);
}

INSTANTIATE_TEST_SUITE_P(Ways, VanishingDeviceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HangUp" : "Stop"; });

TEST_F(TransferJobTest, WaitsForTheCloseRequestWhileDrainingThePort) {
    // With false the reporter does not close the dialog by itself, so the test controls when the
    // close request arrives.
    RecordingReporter reporter(false);
    TransferWorker worker(JobCode::Imei, port_, editor_);
    worker.SetReporter(&reporter);
    worker.Start();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Poll for up to 5 s until the job has finished and enabled the close button.
    while (reporter.CloseEnabled() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(reporter.CloseEnabled(), 1);
    // The outcome is already set before Wait, while the worker keeps draining the port.
    EXPECT_EQ(worker.Outcome(), JobOutcome::Success);

    // 400 ms is longer than one 315 ms read, so a dialog that closed on its own would show by now.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(reporter.DialogClosed(), 0) << "the dialog stays until the close request";
    const auto asked = std::chrono::steady_clock::now();
    reporter.RequestClose();
    worker.Wait();
    // The worker checks for the close request between reads, so it needs at most one 315 ms 3-byte
    // read to notice it.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "one 3-byte read (315 ms) at most";
    EXPECT_EQ(reporter.DialogClosed(), 1);
    // Identification and the IMEI line are the only two requests: draining the port sends nothing.
    EXPECT_EQ(sim_.Requests().size(), 2u) << "the wait only reads";
}

TEST_F(TransferJobTest, ClosedPortWaitEndsAtTheCloseRequest) {
    port_.Close();
    RecordingReporter reporter(false);
    TransferWorker worker(JobCode::Read, port_, editor_);
    worker.SetReporter(&reporter);
    worker.Start();
    // Even with nothing sent, the worker waits for the close request after enabling the close
    // button.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(reporter.CloseEnabled(), 1);
    EXPECT_EQ(reporter.DialogClosed(), 0);
    reporter.RequestClose();
    worker.Wait();
    EXPECT_EQ(reporter.DialogClosed(), 1);
}

TEST_F(TransferJobTest, WorkerWithoutDialogReportsNothingAndStopsWhenDestroyed) {
    RecordingReporter reporter;
    {
        // No reporter is attached to this worker.
        TransferWorker worker(JobCode::Program, port_, editor_);
        worker.Start();
        std::this_thread::sleep_for(50ms);
        // After 50 ms the job is still running, since it had no dialog to report to.
        EXPECT_FALSE(worker.Finished());
    }
    // Leaving the block destroys the worker, which ends its thread before any request was sent.
    EXPECT_TRUE(sim_.Requests().empty());
}

}  // namespace
}  // namespace kvx
