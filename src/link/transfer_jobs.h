// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four controller operations: program with verification, read, compare, IMEI.
#include <cstdint>

#include "model/field.h"
#include "model/images.h"

namespace kvx {

class ControllerLink;
class TransferReporter;

enum class JobCode : std::uint8_t { Read = 0, Program = 1, Compare = 2, Imei = 3 };

// Success; Different: the controller's configuration differs (compare) or did not verify
// (program); Failed: no controller, a transfer error, a port error.
enum class JobOutcome { Success, Different, Failed };

// The images in the order their blocks travel: main, text, phone numbers, touch keys.
inline constexpr ImageId kBlockOrder[] = {ImageId::Main, ImageId::Text, ImageId::Phone,
                                          ImageId::Touch};
// One image's block as it travels: the main image's byte 256 never counts.
bool SameBlock(const Images& a, const Images& b, ImageId image);

// editor: the images being edited. readBack: the worker's private images for what is read back.
// Program and compare set byte 138 of editor.main to 0 and never count a difference there.
// Read replaces the editor's images only after all four blocks were read; byte 256 becomes 0xFF.
JobOutcome RunJob(JobCode job, ControllerLink& link, TransferReporter& reporter, Images& editor,
                  Images& readBack);

}  // namespace kvx
