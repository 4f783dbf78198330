// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame.h"

namespace kvx {

std::uint8_t FrameChecksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < count; ++i) x ^= bytes[i];
    // The two's complement of the XOR, so a frame of the single byte 0x21 gets 0xDF, giving the
    // text "21DF".
    return static_cast<std::uint8_t>(-x);
}

std::uint8_t FrameChecksum(const Bytes& bytes) {
    return FrameChecksum(bytes.data(), bytes.size());
}

std::string EncodeFrame(const Bytes& frame) {
    std::string text;
    text.reserve(frame.size() * 2 + 1);
    for (std::uint8_t b : frame) AppendHexByte(text, b);
    text.push_back('\r');
    return text;
}

std::string BuildFrame(Bytes request) {
    request.push_back(FrameChecksum(request));
    return EncodeFrame(request);
}

Bytes DecodeFrame(std::string_view reply) {
    Bytes bytes;
    if (reply.empty()) return bytes;
    // The last character, the carriage return, is left out; an even-length reply also loses its
    // unpaired last character. "21DF\r" (5 characters) gives 2 bytes.
    const std::size_t pairs = (reply.size() - 1) / 2;
    bytes.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i)
        bytes.push_back(
            static_cast<std::uint8_t>(HexValue(reply[2 * i]) << 4 | HexValue(reply[2 * i + 1])));
    return bytes;
}

bool ChecksumOk(const Bytes& decoded) {
    // An empty decode has no checksum byte to compare.
    if (decoded.empty()) return false;
    return FrameChecksum(decoded.data(), decoded.size() - 1) == decoded.back();
}

bool WholeReply(std::string_view reply, std::size_t length) {
    // The length test comes before back(): with length > 0, a size equal to it means the reply is
    // not empty.
    return length > 0 && reply.size() == length && reply.back() == '\r';
}

}  // namespace kvx
