// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hex frames on the line: bytes + checksum as upper-case hex text closed by a carriage return.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/hex.h"

namespace kvx {

using Bytes = std::vector<std::uint8_t>;

enum Cmd : std::uint8_t {
    CmdRead = 0x01,
    CmdReadExt = 0x02,
    CmdWrite = 0x11,
    CmdWriteExt = 0x12,
    CmdIdentify = 0x21,
    CmdRegister = 0x30,
    CmdSetClock = 0x31,
    CmdReadClock = 0x32,
    CmdAnalog = 0x34,
    CmdTouchKey = 0x35,
    CmdFinish = 0x36,
};

// Two's complement of the XOR of the first count bytes.
std::uint8_t FrameChecksum(const std::uint8_t* bytes, std::size_t count);
std::uint8_t FrameChecksum(const Bytes& bytes);

// Frame bytes (checksum included) -> text of 2*count + 1 characters.
std::string EncodeFrame(const Bytes& frameWithChecksum);
// Appends the checksum to the request bytes, then encodes.
std::string BuildFrame(Bytes request);
// Reply text of odd length r (carriage return last, checked by the caller) -> (r-1)/2 bytes.
Bytes DecodeFrame(std::string_view reply);
// True when the last decoded byte is the checksum of the ones before it.
bool ChecksumOk(const Bytes& decoded);
// The first check of every reply: exactly `length` characters, a carriage return last.
bool WholeReply(std::string_view reply, std::size_t length);

}  // namespace kvx
