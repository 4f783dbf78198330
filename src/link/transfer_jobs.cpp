// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_jobs.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "link/controller_link.h"
#include "link/transfer_reporter.h"
#include "model/field.h"

namespace kvx {

namespace {

// Byte of the main image that the program and compare jobs clear and never compare.
constexpr std::size_t kIgnoredByte = 138;
// Byte 256 never travels; a read leaves it as a fresh image has it.
constexpr std::size_t kCarriedByte = 256;

// Where each block lies, in kBlockOrder: blocks 1 to 3 in the 16-bit space, the touch keys in
// the 24-bit space.
struct Block {
    ImageId image;
    std::uint32_t address;
    bool ext;  // CmdWriteExt / CmdReadExt
};
constexpr Block kBlockMap[] = {
    {kBlockOrder[0], 0x0000, false},
    {kBlockOrder[1], 0x0100, false},
    {kBlockOrder[2], 0x0200, false},
    {kBlockOrder[3], 0x000200, true},
};
constexpr int kBlocks = static_cast<int>(std::size(kBlockMap));
static_assert(std::size(kBlockMap) == std::size(kBlockOrder));

std::string BlockName(int block) {
    return "[" + std::to_string(block + 1) + "-й блок] ...";
}

bool WriteBlockOf(ControllerLink& link, int block, const Images& images) {
    const Block& b = kBlockMap[block];
    const std::uint8_t* bytes = ImageBytes(images, b.image).data();
    return b.ext ? link.WriteBlockExt(b.address, kBlockSize, bytes)
                 : link.WriteBlock(static_cast<std::uint16_t>(b.address), kBlockSize, bytes);
}

bool ReadBlockOf(ControllerLink& link, int block, Images& images) {
    const Block& b = kBlockMap[block];
    std::uint8_t* bytes = ImageBytes(images, b.image).data();
    return b.ext ? link.ReadBlockExt(b.address, kBlockSize, bytes)
                 : link.ReadBlock(static_cast<std::uint16_t>(b.address), kBlockSize, bytes);
}

void Show(TransferReporter& reporter, const std::string& text) {
    reporter.SetLabelText(text);
}

bool Identified(ControllerLink& link, TransferReporter& reporter) {
    Show(reporter, "Идентификация...");
    return link.Identify();
}

// The read-back step of the program and compare jobs: reads the block into readBack and compares
// it with the editor's, byte 138 not counted; a difference shows `differentText` in red.
JobOutcome VerifyBlock(ControllerLink& link, TransferReporter& reporter, int block,
                       Images& readBack, const Images& editor, const char* differentText) {
    Show(reporter, "Чтение конфигурации " + BlockName(block));
    if (!ReadBlockOf(link, block, readBack)) return JobOutcome::Failed;
    if (block == 0) readBack.main[kIgnoredByte] = 0;
    if (SameBlock(readBack, editor, kBlockMap[block].image)) return JobOutcome::Success;
    ShowResult(reporter, LabelColour::Red, differentText);
    return JobOutcome::Different;
}

JobOutcome ProgramJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                      Images& readBack) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    editor.main[kIgnoredByte] = 0;
    for (int block = 0; block < kBlocks; ++block) {
        Show(reporter, "Программирование " + BlockName(block));
        if (!WriteBlockOf(link, block, editor)) return JobOutcome::Failed;
        const JobOutcome verified = VerifyBlock(link, reporter, block, readBack, editor,
                                                "Ошибка в конфигурации контроллера");
        if (verified != JobOutcome::Success) return verified;
    }
    link.SendFinish();
    ShowResult(reporter, LabelColour::Blue, "Программирование завершено успешно");
    return JobOutcome::Success;
}

JobOutcome ReadJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                   Images& readBack) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    for (int block = 0; block < kBlocks; ++block) {
        Show(reporter, "Чтение " + BlockName(block));
        // All or nothing: a failed read leaves the editor exactly as it was.
        if (!ReadBlockOf(link, block, readBack)) return JobOutcome::Failed;
    }
    readBack.main[kCarriedByte] = 0xFF;
    editor = readBack;
    ShowResult(reporter, LabelColour::Blue, "Конфигурация считана");
    return JobOutcome::Success;
}

JobOutcome CompareJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                      Images& readBack) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    editor.main[kIgnoredByte] = 0;
    for (int block = 0; block < kBlocks; ++block) {
        const JobOutcome verified = VerifyBlock(link, reporter, block, readBack, editor,
                                                "Конфигурация контроллера отличается от текущей");
        if (verified != JobOutcome::Success) return verified;
    }
    ShowResult(reporter, LabelColour::Blue, "Конфигурация контроллера соответствует текущей");
    return JobOutcome::Success;
}

JobOutcome ImeiJob(ControllerLink& link, TransferReporter& reporter) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    return link.ReadImei() ? JobOutcome::Success : JobOutcome::Failed;
}

}  // namespace

bool SameBlock(const Images& a, const Images& b, ImageId image) {
    const auto x = ImageBytes(a, image);
    const auto y = ImageBytes(b, image);
    return std::equal(x.begin(), x.begin() + kBlockSize, y.begin());
}

JobOutcome RunJob(JobCode job, ControllerLink& link, TransferReporter& reporter, Images& editor,
                  Images& readBack) {
    switch (job) {
        case JobCode::Read:
            return ReadJob(link, reporter, editor, readBack);
        case JobCode::Program:
            return ProgramJob(link, reporter, editor, readBack);
        case JobCode::Compare:
            return CompareJob(link, reporter, editor, readBack);
        case JobCode::Imei:
            return ImeiJob(link, reporter);
    }
    return JobOutcome::Failed;
}

}  // namespace kvx
