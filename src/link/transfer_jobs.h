// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controller operations: program with verification, read, compare, IMEI, and program only
// what changed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/problem.h"
#include "link/job_result.h"
#include "model/field.h"
#include "model/images.h"

namespace kvx {

class ControllerLink;
class TransferReporter;

enum class JobCode : std::uint8_t {
    Read = 0,
    Program = 1,
    Compare = 2,
    Imei = 3,
    ProgramChanges = 4
};

// The images in the order their blocks travel: main, text, phone numbers, touch keys.
inline constexpr ImageId kBlockOrder[] = {ImageId::Main, ImageId::Text, ImageId::Phone,
                                          ImageId::Touch};
// One image's block as it travels: the main image's byte 256 never counts.
bool SameBlock(const Images& a, const Images& b, ImageId image);

// Who answered a job: the firmware version (UTF-8, as identification gave it) and the IMEI
// line's text (empty when the controller did not answer it or was not asked).
struct ControllerIdentity {
    std::string firmware;
    std::string imei;
    // The identification's round trip (ControllerLink::RoundTrip), once it was answered.
    std::optional<std::chrono::milliseconds> roundTrip;
};

struct JobOptions {
    // Asks the IMEI once, right after identification (the backup's name needs it).
    bool askImei = false;
    // Called once every block of the controller's configuration has been read, with the bytes
    // as the controller holds them: by read, compare and program changes. Never after a read
    // that failed part way. A problem stops the job there as failed with it, before program
    // changes writes anything.
    std::function<Problem(const Images& read, const ControllerIdentity& who)> configurationRead;
    // Called right after identification (and the IMEI, when asked), before anything is read or
    // written: a station chooses here what this very unit gets. A problem stops the job as
    // failed with it.
    std::function<Problem(const ControllerIdentity& who)> identified;
};

// A piece of a block that program changes writes: its first byte and its length.
struct Piece {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const Piece&) const = default;
};

// The pieces of the write grid (pieceLimit bytes each, the last one shorter) that hold at least
// one byte in which `controller` and `wanted` differ, in address order, plus the piece holding
// `alwaysByte` when given.
std::vector<Piece> ChangedPieces(const std::uint8_t* controller, const std::uint8_t* wanted,
                                 std::size_t length, std::size_t pieceLimit,
                                 std::optional<std::size_t> alwaysByte = std::nullopt);

// editor: the images being edited. readBack: the worker's private images for what is read back.
// Program, compare and program changes set byte 138 of editor.main to 0 and never count a
// difference there. Read replaces the editor's images only after all four blocks were read; byte
// 256 becomes 0xFF. Compare reads all four blocks even after a difference; readBack then holds
// the controller's configuration (byte 138 cleared). who: filled as the job learns it. Shows the
// steps and the progress; the result is the caller's to show.
JobResult RunJob(JobCode job, ControllerLink& link, TransferReporter& reporter, Images& editor,
                 Images& readBack, const JobOptions& options = {},
                 ControllerIdentity* who = nullptr);

}  // namespace kvx
