#include "link/transfer_jobs.h"

#include <string>

#include "link/controller_link.h"
#include "link/transfer_reporter.h"

namespace kvx {

namespace {

// Byte of the main image that the program and compare jobs clear and never compare.
constexpr std::size_t kIgnoredByte = 138;
// Byte 256 never travels; a read leaves it as a fresh image has it.
constexpr std::size_t kCarriedByte = 256;

constexpr int kBlocks = 4;
constexpr std::uint16_t kMainAddress = 0x0000;
constexpr std::uint16_t kTextAddress = 0x0100;
constexpr std::uint16_t kPhoneAddress = 0x0200;
constexpr std::uint32_t kTouchAddress = 0x000200;  // 24-bit space

std::string BlockName(int block) {
    return "[" + std::to_string(block + 1) + "-й блок] ...";
}

bool WriteBlockOf(ControllerLink& link, int block, const Images& images) {
    switch (block) {
        case 0:
            return link.WriteBlock(kMainAddress, kBlockSize, images.main.data());
        case 1:
            return link.WriteBlock(kTextAddress, kBlockSize, images.text.data());
        case 2:
            return link.WriteBlock(kPhoneAddress, kBlockSize, images.phone.data());
        default:
            return link.WriteBlockExt(kTouchAddress, kBlockSize, images.touch.data());
    }
}

bool ReadBlockOf(ControllerLink& link, int block, Images& images) {
    switch (block) {
        case 0:
            return link.ReadBlock(kMainAddress, kBlockSize, images.main.data());
        case 1:
            return link.ReadBlock(kTextAddress, kBlockSize, images.text.data());
        case 2:
            return link.ReadBlock(kPhoneAddress, kBlockSize, images.phone.data());
        default:
            return link.ReadBlockExt(kTouchAddress, kBlockSize, images.touch.data());
    }
}

bool SameBlock(int block, const Images& a, const Images& b) {
    switch (block) {
        case 0:
            return CompareMainImages(a.main, b.main);
        case 1:
            return CompareAuxImages(a.text, b.text);
        case 2:
            return CompareAuxImages(a.phone, b.phone);
        default:
            return CompareAuxImages(a.touch, b.touch);
    }
}

void Show(TransferReporter& reporter, const std::string& text) {
    reporter.SetLabelText(text);
}

void Result(TransferReporter& reporter, LabelColour colour, const std::string& text) {
    reporter.SetLabelColour(colour);
    reporter.SetLabelText(text);
}

bool Identified(ControllerLink& link, TransferReporter& reporter) {
    Show(reporter, "Идентификация...");
    return link.Identify();
}

JobOutcome ProgramJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                      Images& readBack) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    editor.main[kIgnoredByte] = 0;
    for (int block = 0; block < kBlocks; ++block) {
        Show(reporter, "Программирование " + BlockName(block));
        if (!WriteBlockOf(link, block, editor)) return JobOutcome::Failed;
        Show(reporter, "Чтение конфигурации " + BlockName(block));
        if (!ReadBlockOf(link, block, readBack)) return JobOutcome::Failed;
        if (block == 0) readBack.main[kIgnoredByte] = 0;
        if (!SameBlock(block, readBack, editor)) {
            Result(reporter, LabelColour::Red, "Ошибка в конфигурации контроллера");
            return JobOutcome::Different;
        }
    }
    link.SendFinish();
    Result(reporter, LabelColour::Blue, "Программирование завершено успешно");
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
    Result(reporter, LabelColour::Blue, "Конфигурация считана");
    return JobOutcome::Success;
}

JobOutcome CompareJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                      Images& readBack) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    editor.main[kIgnoredByte] = 0;
    for (int block = 0; block < kBlocks; ++block) {
        Show(reporter, "Чтение конфигурации " + BlockName(block));
        if (!ReadBlockOf(link, block, readBack)) return JobOutcome::Failed;
        if (block == 0) readBack.main[kIgnoredByte] = 0;
        if (!SameBlock(block, readBack, editor)) {
            Result(reporter, LabelColour::Red, "Конфигурация контроллера отличается от текущей");
            return JobOutcome::Different;
        }
    }
    Result(reporter, LabelColour::Blue, "Конфигурация контроллера соответствует текущей");
    return JobOutcome::Success;
}

JobOutcome ImeiJob(ControllerLink& link, TransferReporter& reporter) {
    if (!Identified(link, reporter)) return JobOutcome::Failed;
    return link.ReadImei() ? JobOutcome::Success : JobOutcome::Failed;
}

}  // namespace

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
