// SPDX-License-Identifier: GPL-3.0-or-later
// Program changes, the compare listing and the backup hook of the jobs that read the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "link/transfer_jobs.h"
#include "link/transfer_worker.h"
#include "model/codecs.h"
#include "sim/simulator.h"
#include "sim_link_fixture.h"

namespace kvx {
namespace {

using namespace std::chrono_literals;

struct PieceCase {
    const char* name;
    std::vector<std::size_t> changed;  // bytes of `wanted` that differ from the controller
    std::size_t limit;
    std::optional<std::size_t> always;
    std::vector<Piece> pieces;
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedPiecesTest : public ::testing::TestWithParam<PieceCase> {};

// The controller's copy is all 0x5A and flipping bit 0 makes each listed byte differ, so the
// expected pieces follow only from the grid. With limit 14, byte 255 falls in the piece starting
// at 18 × 14 = 252, which is cut to 4 bytes by the block's end. With limit 13, bytes 195..207 and
// 247..255 are pieces 15 and 19, the last one 9 bytes long.
TEST_P(ChangedPiecesTest, PicksThePiecesOfTheWriteGridThatDiffer) {
    const PieceCase& c = GetParam();
    std::vector<std::uint8_t> controller(kBlockSize, 0x5A);
    std::vector<std::uint8_t> wanted = controller;
    // XOR with 0x01 turns 0x5A into 0x5B. Listing the same index twice would flip it back and
    // leave the byte unchanged.
    for (const std::size_t i : c.changed) wanted[i] ^= 0x01;
    EXPECT_EQ(ChangedPieces(controller.data(), wanted.data(), kBlockSize, c.limit, c.always),
              c.pieces);
}

// The name lambda turns each case's name into the test's name, and PrintTo above shows that name
// in failure messages.
INSTANTIATE_TEST_SUITE_P(
    Grid, ChangedPiecesTest,
    ::testing::Values(
        PieceCase{"NoChange", {}, 14, std::nullopt, {}},
        // The main block always writes the piece of byte 138 (bytes 126..139).
        PieceCase{"NoChangeButByte138", {}, 14, 138, {{126, 14}}},
        PieceCase{"Byte138ItselfOnce", {138}, 14, 138, {{126, 14}}},
        PieceCase{"FirstAndLastByte", {0, 255}, 14, std::nullopt, {{0, 14}, {252, 4}}},
        PieceCase{"PieceEdges", {13, 14}, 14, std::nullopt, {{0, 14}, {14, 14}}},
        // The touch keys go in pieces of 13: byte 200 lies in 195..207, byte 255 in 247..255.
        PieceCase{"TouchKeys", {200, 255}, 13, std::nullopt, {{195, 13}, {247, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

using ProgramChangesTest = SimLinkTest;

// What a full program leaves in the controller: the editor with byte 138 cleared.
Images AfterFullProgram(Images editor) {
    // The controller is compared with this image rather than with the editor itself. That is why
    // the tests below that zero byte 138 before comparing or listing do not see it as a
    // difference.
    editor.main[138] = 0;
    return editor;
}

// Only one phone number changes here. So the job should write the piece of byte 138 plus the phone
// pieces that ChangedPieces finds, and read each written piece back.
TEST_F(ProgramChangesTest, OnePhoneNumberWritesOnlyItsPiecesAndByte138) {
    Images controller = PatternImages(21);
    controller.main[138] = 0;
    sim_.LoadImages(controller);
    editor_ = controller;
    // Byte 138 differs from the controller here. After the job the editor's own copy must be 0, as
    // the later check shows.
    editor_.main[138] = 0x77;  // cleared and always written, as by the full program
    EncodePhoneNumber(editor_.phone, 2, "+79001234567");
    const Images wanted = AfterFullProgram(editor_);

    // A successful run must leave the simulator holding the editor's images with byte 138 cleared,
    // and must clear the editor's copy of byte 138 too.
    EXPECT_EQ(RunWorker(JobCode::ProgramChanges), JobOutcome::Success);
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), wanted));
    EXPECT_EQ(editor_.main[138], 0);

    // Main block: only the piece of byte 138. Phone block: the pieces the number touches.
    const std::vector<Piece> phonePieces =
        ChangedPieces(controller.phone.data(), editor_.phone.data(), kBlockSize, 14);
    ASSERT_FALSE(phonePieces.empty());
    // The main block's only write is bytes 126..139, at address 126. Phone pieces follow at their
    // offset plus 0x0200, the phone block's base in the 16-bit space. The reported byte count
    // starts at those 14 bytes.
    std::vector<std::pair<std::uint32_t, int>> expected = {{126, 14}};
    std::size_t bytes = 14;
    for (const Piece& p : phonePieces) {
        expected.emplace_back(0x0200 + static_cast<std::uint32_t>(p.offset),
                              static_cast<int>(p.length));
        bytes += p.length;
    }
    std::vector<std::pair<std::uint32_t, int>> writes;
    for (const SimRequest& r : RequestsOf(CmdWrite)) writes.emplace_back(r.address, r.n);
    EXPECT_EQ(writes, expected);
    EXPECT_TRUE(RequestsOf(CmdWriteExt).empty());
    // The whole configuration is read (2 requests a block), then every written piece once.
    EXPECT_EQ(RequestsOf(CmdRead).size(), 6u + expected.size());
    EXPECT_EQ(RequestsOf(CmdReadExt).size(), 2u);
    // The finish frame gets no reply: give it its line time.
    for (int i = 0; i < 100 && RequestsOf(CmdFinish).empty(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(RequestsOf(CmdFinish).size(), 1u);

    // The success label carries the total written: 14 for byte 138's piece plus the length of
    // every phone piece.
    EXPECT_EQ(reporter_.Label(),
              "Программирование завершено успешно, записано байт: " + std::to_string(bytes));
    EXPECT_EQ(reporter_.Colour(), LabelColour::Blue);
}

// Touch byte 200 lies in the 13-byte piece 195..207. It must go out as a single extended write at
// 0x000200 + 195. The only plain write left is the main block's piece of byte 138.
TEST_F(ProgramChangesTest, AChangeInTheTouchKeysUsesTheExtendedWrites) {
    Images controller = PatternImages(22);
    sim_.LoadImages(controller);
    editor_ = AfterFullProgram(controller);
    editor_.touch[200] ^= 0x10;
    EXPECT_EQ(RunWorker(JobCode::ProgramChanges), JobOutcome::Success);
    EXPECT_TRUE(CompareImages(sim_.ReadImages(), AfterFullProgram(editor_)));
    const auto ext = RequestsOf(CmdWriteExt);
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_EQ(ext[0].address, 0x000200u + 195);
    EXPECT_EQ(ext[0].n, 13);
    EXPECT_EQ(RequestsOf(CmdWrite).size(), 1u) << "only the piece of byte 138";
}

// The text block's byte 5 is changed, so the job writes the 14-byte piece at 0x0100. The hook
// below then damages the controller's copy before that piece is read back.
TEST_F(ProgramChangesTest, AVerificationMismatchIsTheProgramsError) {
    Images controller = PatternImages(23);
    sim_.LoadImages(controller);
    editor_ = AfterFullProgram(controller);
    editor_.text[5] ^= 0x22;
    // The controller loses the text byte between its writing and its read-back.
    auto spoil = [this](bool toController, std::string_view text) {
        // "01000" matches a CmdRead frame whose low address byte is 0. The decoded check for high
        // byte 0x01 and n = 14 picks out the read-back of the text piece, not the whole-block
        // reads.
        if (toController && text.starts_with("01000")) {
            const Bytes request = DecodeFrame(std::string(text));
            if (request.size() > 3 && request[2] == 0x01 && request[3] == 14)
                sim_.Poke(0x0105, ~sim_.Peek(0x0105));
        }
    };
    // The read-back disagrees with what was written, so the outcome is Different. No finish frame
    // may be sent after it.
    EXPECT_EQ(RunWorker(JobCode::ProgramChanges, spoil), JobOutcome::Different);
    EXPECT_EQ(reporter_.Label(), "Ошибка в конфигурации контроллера");
    EXPECT_EQ(reporter_.Colour(), LabelColour::Red);
    EXPECT_TRUE(RequestsOf(CmdFinish).empty());
}

// The faulty reply to the extended read fails the job while the configuration is still being read.
// Neither a write nor a finish frame may follow.
TEST_F(ProgramChangesTest, ATransferErrorEndsTheJobBeforeAnyWrite) {
    sim_.LoadImages(PatternImages(24));
    editor_ = PatternImages(25);
    sim_.InjectFault(CmdReadExt, SimFault::BadChecksum);
    EXPECT_EQ(RunWorker(JobCode::ProgramChanges), JobOutcome::Failed);
    EXPECT_EQ(reporter_.Label(), "Ошибка передачи данных");
    EXPECT_TRUE(RequestsOf(CmdWrite).empty());
    EXPECT_TRUE(RequestsOf(CmdFinish).empty());
}

// The editor equals the controller, byte 138 included (both 0). The piece of byte 138 is still
// written, and the label counts exactly its 14 bytes.
TEST_F(ProgramChangesTest, NothingChangedWritesOnlyThePieceOfByte138) {
    Images controller = PatternImages(26);
    controller.main[138] = 0;
    sim_.LoadImages(controller);
    editor_ = controller;
    EXPECT_EQ(RunWorker(JobCode::ProgramChanges), JobOutcome::Success);
    EXPECT_EQ(RequestsOf(CmdWrite).size(), 1u);
    EXPECT_TRUE(RequestsOf(CmdWriteExt).empty());
    EXPECT_EQ(reporter_.Label(), "Программирование завершено успешно, записано байт: 14");
}

// The compare job lists every field that differs, in all four images, controller against editor.
TEST_F(ProgramChangesTest, CompareListsTheDifferencesOfAllFourImages) {
    const Images controller = PatternImages(27);
    sim_.LoadImages(controller);
    editor_ = controller;
    editor_.main[0] ^= 0x01;
    editor_.text[17] ^= 0x40;
    EncodePhoneNumber(editor_.phone, 2, "+79001234567");
    editor_.touch[255] ^= 0x40;
    EXPECT_EQ(RunWorker(JobCode::Compare), JobOutcome::Different);
    EXPECT_EQ(reporter_.Label(), "Конфигурация контроллера отличается от текущей");

    // The expected listing compares the controller's images, with byte 138 taken as 0, against the
    // editor.
    Images read = controller;
    read.main[138] = 0;
    const auto rows = reporter_.Differences();
    EXPECT_EQ(DifferenceText(rows), DifferenceText(DifferenceRows(DiffImages(read, editor_))));
    // Each image's change is listed on its own, the touch keys of the last block too.
    const std::function<void(Images&)> changes[] = {
        [](Images& i) { i.main[0] ^= 0x01; }, [](Images& i) { i.text[17] ^= 0x40; },
        [](Images& i) { EncodePhoneNumber(i.phone, 2, "+79001234567"); },
        [](Images& i) { i.touch[255] ^= 0x40; }};
    // Each change is applied alone to the read images. Every row it produces must appear in the
    // job's listing with the same field and values, so that no image's difference goes missing.
    // The page is not compared.
    for (const auto& change : changes) {
        Images one = read;
        change(one);
        const auto own = DifferenceRows(DiffImages(read, one));
        ASSERT_FALSE(own.empty());
        for (const DifferenceRow& r : own) {
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const DifferenceRow& x) {
                return x.field == r.field && x.a == r.a && x.b == r.b;
            });
            EXPECT_TRUE(listed) << r.page << ": " << r.field;
        }
    }
    // This fixture leaves backup_ unset, so a compare that differs must report no backup.
    EXPECT_TRUE(reporter_.BackupReports().empty()) << "no backup hook set";
}

TEST_F(ProgramChangesTest, CompareWithoutDifferenceListsNothing) {
    sim_.LoadImages(PatternImages(28));
    editor_ = PatternImages(28);
    EXPECT_EQ(RunWorker(JobCode::Compare), JobOutcome::Success);
    EXPECT_TRUE(reporter_.Differences().empty());
}

struct BackupCase {
    const char* name;
    JobCode job;
    // The failed read is set up by the hook in the test below.
    bool failRead;      // block 3 of the read fails
    bool imeiAnswered;  // the controller answers the IMEI line
    bool saved;
};

void PrintTo(const BackupCase& c, std::ostream* os) {
    *os << c.name;
}

class BackupHookTest : public SimLinkTest, public ::testing::WithParamInterface<BackupCase> {};

// The backup hook may run at most once, and only after a job has read the whole configuration. It
// gets the images exactly as read and the controller's firmware and IMEI.
TEST_P(BackupHookTest, SavesWhatAWholeReadBrought) {
    const BackupCase& c = GetParam();
    Images controller = PatternImages(29);
    // Byte 138 is left non-zero so that the check on the saved images shows the backup is not
    // cleared the way a program's result is.
    controller.main[138] = 0x99;  // a backup holds the controller's bytes as they are
    sim_.LoadImages(controller);
    editor_ = PatternImages(30);
    // With the IMEI line unanswered three times, the backup is still made, with an empty IMEI. The
    // count below expects exactly three attempts.
    if (!c.imeiAnswered) sim_.InjectFault(kImeiLine, SimFault::NoReply, 3);
    int calls = 0;
    Images saved;
    ControllerIdentity who;
    backup_ = [&](const Images& read, const ControllerIdentity& identity) {
        ++calls;
        saved = read;
        who = identity;
        return TransferWorker::BackupResult{"/backups/x.cnt", "", ""};
    };
    if (c.failRead) {
        // Blocks 1 and 2 arrive; the third block's first read (address 0x0200) fails.
        RunWorker(c.job, [this](bool toController, std::string_view text) {
            if (toController && text.starts_with("010002"))
                sim_.InjectFault(CmdRead, SimFault::BadChecksum);
        });
    } else {
        RunWorker(c.job);
    }
    // Every case except a failed read or a full program must call the hook once and report the
    // path it returned.
    EXPECT_EQ(calls, c.saved ? 1 : 0);
    EXPECT_EQ(reporter_.BackupReports(),
              c.saved ? std::vector<std::string>{"/backups/x.cnt"} : std::vector<std::string>{});
    if (!c.saved) return;
    EXPECT_TRUE(CompareImages(saved, controller));
    EXPECT_EQ(who.firmware, " G.04.06");
    EXPECT_EQ(who.imei, c.imeiAnswered ? sim_.Imei() : "");
    EXPECT_EQ(RequestsOf(kImeiLine).size(), c.imeiAnswered ? 1u : 3u)
        << "asked once (three attempts while no reply comes)";
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, BackupHookTest,
    ::testing::Values(BackupCase{"Read", JobCode::Read, false, true, true},
                      BackupCase{"Compare", JobCode::Compare, false, true, true},
                      BackupCase{"ProgramChanges", JobCode::ProgramChanges, false, true, true},
                      BackupCase{"NoImeiAnswer", JobCode::Read, false, false, true},
                      BackupCase{"FailedRead", JobCode::Read, true, true, false},
                      BackupCase{"FailedCompare", JobCode::Compare, true, true, false},
                      BackupCase{"FullProgram", JobCode::Program, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup that could not be saved: read and compare overwrite nothing and go on; program
// changes is about to overwrite the only copy of what it read, so it writes only when told to.
struct FailedBackupCase {
    const char* name;
    JobCode job;
    // When nullopt, goOnWithoutBackup_ is left unset, so the job has no one to ask.
    std::optional<bool> answer;  // what GoOnWithoutBackup says; nullopt: nobody to ask
    JobOutcome outcome;
    bool written;       // the controller now holds the editor's configuration
    const char* label;  // the result text starts with it
    std::vector<std::string> reports;
};

class FailedBackupTest : public SimLinkTest,
                         public ::testing::WithParamInterface<FailedBackupCase> {};

TEST_P(FailedBackupTest, StopsProgramChangesBeforeItsFirstWrite) {
    const FailedBackupCase& c = GetParam();
    const Images controller = PatternImages(31);
    sim_.LoadImages(controller);
    // Only program changes gets an editor that differs. Read and compare are given an identical
    // editor, so their labels are the "no difference" ones.
    editor_ = c.job == JobCode::ProgramChanges ? PatternImages(32) : controller;
    // The hook fails with an empty path and a reason, and every case uses that reason.
    backup_ = [](const Images&, const ControllerIdentity&) {
        return TransferWorker::BackupResult{"", "/full: No space left on device", ""};
    };
    std::vector<std::string> asked;
    if (c.answer) {
        goOnWithoutBackup_ = [&asked, &c](const std::string& reason) {
            asked.push_back(reason);
            return *c.answer;
        };
    }
    EXPECT_EQ(RunWorker(c.job), c.outcome);
    EXPECT_TRUE(reporter_.Label().starts_with(c.label)) << reporter_.Label();
    EXPECT_EQ(reporter_.BackupReports(), c.reports);
    // Only program changes asks whether to go on without a backup, and only when a question hook
    // is set. It passes the backup's failure reason.
    const bool asks = c.answer && c.job == JobCode::ProgramChanges;
    EXPECT_EQ(asked, asks ? std::vector<std::string>{"/full: No space left on device"}
                          : std::vector<std::string>{});
    if (c.job != JobCode::ProgramChanges) return;
    // Writes, plain or extended, must have been sent exactly when the case expects the editor's
    // configuration in the controller.
    EXPECT_EQ(RequestsOf(CmdWrite).empty() && RequestsOf(CmdWriteExt).empty(), !c.written);
    // Byte 138 is zeroed on both sides because a completed program changes writes it anyway.
    // Without this, a stopped job would fail the comparison on that byte alone.
    Images held = sim_.ReadImages();
    held.main[138] = 0;
    Images wanted = c.written ? editor_ : controller;
    wanted.main[138] = 0;
    for (const ImageId image : kBlockOrder) EXPECT_TRUE(SameBlock(held, wanted, image));
}

// This label is expected when program changes stops because the backup failed and nobody, or a
// refusal, let it go on.
const char kStopped[] =
    "Резервная копия не сохранена: /full: No space left on device. Контроллер не программировался";

// Read and compare go on and report the error. Program changes reports it only when allowed to go
// on, and writes nothing otherwise.
INSTANTIATE_TEST_SUITE_P(
    Jobs, FailedBackupTest,
    ::testing::Values(FailedBackupCase{"Read",
                                       JobCode::Read,
                                       std::nullopt,
                                       JobOutcome::Success,
                                       false,
                                       "Конфигурация считана",
                                       {"error: /full: No space left on device"}},
                      FailedBackupCase{"Compare",
                                       JobCode::Compare,
                                       true,
                                       JobOutcome::Success,
                                       false,
                                       "Конфигурация контроллера соответствует текущей",
                                       {"error: /full: No space left on device"}},
                      FailedBackupCase{"ChangesNobodyToAsk",
                                       JobCode::ProgramChanges,
                                       std::nullopt,
                                       JobOutcome::Failed,
                                       false,
                                       kStopped,
                                       {}},
                      FailedBackupCase{"ChangesRefused",
                                       JobCode::ProgramChanges,
                                       false,
                                       JobOutcome::Failed,
                                       false,
                                       kStopped,
                                       {}},
                      FailedBackupCase{"ChangesAllowed",
                                       JobCode::ProgramChanges,
                                       true,
                                       JobOutcome::Success,
                                       true,
                                       "Программирование завершено успешно, записано байт: ",
                                       {"error: /full: No space left on device"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvx
