// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_jobs.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "link/controller_link.h"
#include "link/transfer_reporter.h"
#include "model/field.h"
#include "model/fields.h"
#include "model/russian_text.h"

namespace kvx {

namespace {

// Byte of the main image that the program and compare jobs clear and never compare.
constexpr std::size_t kIgnoredByte = fields::kJobsClearedByte.offset;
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

// A step on one block, from its whole sentence ("... [%1-й блок] ..."), in the chosen language.
std::string BlockStep(const char* step, int block) {
    return TrRussian(step, {std::to_string(block + 1)});
}

constexpr Piece kWholeBlock{0, kBlockSize};

// The write grid: the full program and program changes cut a block into the same pieces.
std::size_t PieceLimit(int block) {
    return kBlockMap[block].ext ? kWriteExtPieceLimit : kWritePieceLimit;
}

// Adds to `written` what the controller acknowledged, also when the write failed part way.
Problem WriteBlockOf(ControllerLink& link, int block, const Images& images, std::size_t& written,
                     Piece piece = kWholeBlock) {
    const Block& b = kBlockMap[block];
    const std::uint8_t* bytes = ImageBytes(images, b.image).data() + piece.offset;
    const auto address = b.address + static_cast<std::uint32_t>(piece.offset);
    return b.ext ? link.WriteBlockExt(address, piece.length, bytes, &written)
                 : link.WriteBlock(static_cast<std::uint16_t>(address), piece.length, bytes,
                                   &written);
}

Problem ReadBlockOf(ControllerLink& link, int block, Images& images, Piece piece = kWholeBlock) {
    const Block& b = kBlockMap[block];
    std::uint8_t* bytes = ImageBytes(images, b.image).data() + piece.offset;
    const auto address = b.address + static_cast<std::uint32_t>(piece.offset);
    return b.ext ? link.ReadBlockExt(address, piece.length, bytes)
                 : link.ReadBlock(static_cast<std::uint16_t>(address), piece.length, bytes);
}

void Show(TransferReporter& reporter, const std::string& text) {
    reporter.SetLabelText(text);
}

// Identification and, when the options want it, the IMEI; a controller that does not answer the
// IMEI query is still served, only its IMEI stays unknown.
Problem Identified(ControllerLink& link, TransferReporter& reporter, const JobOptions& options,
                   ControllerIdentity& who) {
    Show(reporter, TrRussian("Идентификация..."));
    if (Problem problem = link.Identify(); !problem.ok()) return problem;
    who.firmware = link.Version();
    who.roundTrip = link.RoundTrip();
    if (options.askImei) {
        ControllerLink::ImeiAnswer answer = link.QueryImei();
        who.imei = answer.imei.value_or(std::string());
        if (!answer.problem.ok()) return answer.problem;
    }
    return options.identified ? options.identified(who) : Problem{};
}

// All four blocks into readBack, each under its step text; then the configuration-read hook,
// which may stop the job.
Problem ReadConfiguration(ControllerLink& link, TransferReporter& reporter, const char* stepText,
                          Images& readBack, const JobOptions& options,
                          const ControllerIdentity& who) {
    for (int block = 0; block < kBlocks; ++block) {
        Show(reporter, BlockStep(stepText, block));
        if (Problem problem = ReadBlockOf(link, block, readBack); !problem.ok()) return problem;
    }
    return options.configurationRead ? options.configurationRead(readBack, who) : Problem{};
}

const char* const kReadBackText = "Чтение конфигурации [%1-й блок] ...";
const char* const kProgramText = "Программирование [%1-й блок] ...";
const char* const kProgrammed = "Программирование завершено успешно";

// The read-back step of the program job: reads the block into readBack and compares it with the
// What was programmed did not read back the same.
const JobResult kNotVerified{JobOutcome::Different, {ProblemCode::NotVerified, 0, {}}, {}};

// editor's, byte 138 not counted; a difference is the verification failure.
JobResult VerifyBlock(ControllerLink& link, TransferReporter& reporter, int block, Images& readBack,
                      const Images& editor) {
    Show(reporter, BlockStep(kReadBackText, block));
    if (Problem problem = ReadBlockOf(link, block, readBack); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    if (block == 0) readBack.main[kIgnoredByte] = 0;
    if (SameBlock(readBack, editor, kBlockMap[block].image)) return JobResult::Succeeded({});
    return kNotVerified;
}

JobResult ProgramBlocks(ControllerLink& link, TransferReporter& reporter, Images& editor,
                        Images& readBack, const JobOptions& options, ControllerIdentity& who,
                        std::size_t& written) {
    if (Problem problem = Identified(link, reporter, options, who); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    editor.main[kIgnoredByte] = 0;
    for (int block = 0; block < kBlocks; ++block) {
        Show(reporter, BlockStep(kProgramText, block));
        if (Problem problem = WriteBlockOf(link, block, editor, written); !problem.ok())
            return JobResult::FailedWith(std::move(problem));
        JobResult verified = VerifyBlock(link, reporter, block, readBack, editor);
        if (verified.outcome != JobOutcome::Success) return verified;
    }
    if (Problem problem = link.SendFinish(); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    return JobResult::Succeeded(TrRussian(kProgrammed));
}

// Reads the whole configuration first, then writes only the pieces of the write grid that
// differ (and the one holding byte 138, which the full program always leaves 0), each verified
// by reading it back: the bytes not written were just read and found equal. The controller ends
// up exactly as after the full program.
JobResult ProgramPieces(ControllerLink& link, TransferReporter& reporter, Images& editor,
                        Images& readBack, const JobOptions& options, ControllerIdentity& who,
                        std::size_t& written) {
    if (Problem problem = Identified(link, reporter, options, who); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    if (Problem problem = ReadConfiguration(link, reporter, kReadBackText, readBack, options, who);
        !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    editor.main[kIgnoredByte] = 0;
    for (int block = 0; block < kBlocks; ++block) {
        const ImageId image = kBlockMap[block].image;
        const std::vector<Piece> pieces =
            ChangedPieces(ImageBytes(readBack, image).data(), ImageBytes(editor, image).data(),
                          kBlockSize, PieceLimit(block),
                          block == 0 ? std::optional<std::size_t>(kIgnoredByte) : std::nullopt);
        if (pieces.empty()) continue;
        Show(reporter, BlockStep(kProgramText, block));
        for (const Piece& piece : pieces) {
            if (Problem problem = WriteBlockOf(link, block, editor, written, piece); !problem.ok())
                return JobResult::FailedWith(std::move(problem));
        }
        Show(reporter, BlockStep(kReadBackText, block));
        for (const Piece& piece : pieces) {
            if (Problem problem = ReadBlockOf(link, block, readBack, piece); !problem.ok())
                return JobResult::FailedWith(std::move(problem));
        }
        if (block == 0) readBack.main[kIgnoredByte] = 0;
        if (!SameBlock(readBack, editor, image)) return kNotVerified;
    }
    if (Problem problem = link.SendFinish(); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    return JobResult::Succeeded(TrRussian("Программирование завершено успешно, записано байт: %1",
                                          {std::to_string(written)}));
}

// The program jobs with what they wrote, also when they stopped part way.
template <typename Job>
JobResult CountingWrites(Job job, ControllerLink& link, TransferReporter& reporter, Images& editor,
                         Images& readBack, const JobOptions& options, ControllerIdentity& who) {
    std::size_t written = 0;
    JobResult result = job(link, reporter, editor, readBack, options, who, written);
    result.bytesWritten = written;
    return result;
}

JobResult ReadJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                  Images& readBack, const JobOptions& options, ControllerIdentity& who) {
    if (Problem problem = Identified(link, reporter, options, who); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    // All or nothing: a failed read leaves the editor exactly as it was.
    readBack.main[kCarriedByte] = 0xFF;
    if (Problem problem =
            ReadConfiguration(link, reporter, "Чтение [%1-й блок] ...", readBack, options, who);
        !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    editor = readBack;
    return JobResult::Succeeded(TrRussian("Конфигурация считана"));
}

// Reads every block even after a difference, so that the caller can list all that differs.
JobResult CompareJob(ControllerLink& link, TransferReporter& reporter, Images& editor,
                     Images& readBack, const JobOptions& options, ControllerIdentity& who) {
    if (Problem problem = Identified(link, reporter, options, who); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    editor.main[kIgnoredByte] = 0;
    if (Problem problem = ReadConfiguration(link, reporter, kReadBackText, readBack, options, who);
        !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    readBack.main[kIgnoredByte] = 0;
    if (!CompareImages(readBack, editor))
        return {JobOutcome::Different, {ProblemCode::ConfigurationDiffers, 0, {}}, {}};
    return JobResult::Succeeded(TrRussian("Конфигурация контроллера соответствует текущей"));
}

JobResult ImeiJob(ControllerLink& link, TransferReporter& reporter, ControllerIdentity& who) {
    if (Problem problem = Identified(link, reporter, JobOptions{}, who); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    std::string imei;
    if (Problem problem = link.ReadImei(imei); !problem.ok())
        return JobResult::FailedWith(std::move(problem));
    return JobResult::Succeeded(imei);
}

}  // namespace

bool SameBlock(const Images& a, const Images& b, ImageId image) {
    const auto x = ImageBytes(a, image);
    const auto y = ImageBytes(b, image);
    return std::equal(x.begin(), x.begin() + kBlockSize, y.begin());
}

std::vector<Piece> ChangedPieces(const std::uint8_t* controller, const std::uint8_t* wanted,
                                 std::size_t length, std::size_t pieceLimit,
                                 std::optional<std::size_t> alwaysByte) {
    std::vector<Piece> pieces;
    for (std::size_t offset = 0; offset < length; offset += pieceLimit) {
        const std::size_t n = std::min(pieceLimit, length - offset);
        const bool always = alwaysByte && *alwaysByte >= offset && *alwaysByte < offset + n;
        if (always || !std::equal(controller + offset, controller + offset + n, wanted + offset))
            pieces.push_back({offset, n});
    }
    return pieces;
}

JobResult RunJob(JobCode job, ControllerLink& link, TransferReporter& reporter, Images& editor,
                 Images& readBack, const JobOptions& options, ControllerIdentity* who) {
    ControllerIdentity unused;
    ControllerIdentity& identity = who != nullptr ? *who : unused;
    switch (job) {
        case JobCode::Read:
            return ReadJob(link, reporter, editor, readBack, options, identity);
        case JobCode::Program:
            return CountingWrites(ProgramBlocks, link, reporter, editor, readBack, options,
                                  identity);
        case JobCode::Compare:
            return CompareJob(link, reporter, editor, readBack, options, identity);
        case JobCode::Imei:
            return ImeiJob(link, reporter, identity);
        case JobCode::ProgramChanges:
            return CountingWrites(ProgramPieces, link, reporter, editor, readBack, options,
                                  identity);
    }
    return JobResult::FailedWith({ProblemCode::Unexpected, 0, "unknown job"});
}

}  // namespace kvx
