// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/controller_link.h"

#include <algorithm>

#include "link/com_port.h"
#include "link/frame.h"
#include "link/transfer_reporter.h"
#include "model/cp1251.h"

namespace kvx {

namespace {

// Counted as TransferBlock counts a reply on the line (two characters per byte, plus one), 23
// characters carry 11 frame bytes, more than the 10 that FirmwareVersion needs.
constexpr std::size_t kIdentifyReplyLength = 23;
// The IMEI reply is plain text rather than a frame: 20 characters of text, then a carriage return
// and a line feed, which QueryImei checks.
constexpr std::size_t kImeiReplyLength = 22;
constexpr std::size_t kImeiTextLength = 20;

// Text of at most `limit` bytes that ends early at a zero byte.
std::string ZeroTerminated(const std::uint8_t* bytes, std::size_t limit) {
    // `bytes` must hold `limit` bytes; with no zero byte among them, all `limit` bytes are taken.
    std::size_t n = 0;
    while (n < limit && bytes[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

}  // namespace

std::string FirmwareVersion(const Bytes& identifyReply) {
    // A reply too short to hold bytes 2..9 yields an empty version, which IsSupportedVersion
    // rejects.
    if (identifyReply.size() < 10) return {};
    return ZeroTerminated(&identifyReply[2], 8);
}

bool IsSupportedVersion(std::string_view version) {
    // The comparison is on the controller's raw bytes, before any conversion to UTF-8.
    return version == " G.02.06" || version == " G.04.06";
}

// What tells the four block routines apart.
struct ControllerLink::BlockCommand {
    std::uint8_t code;
    std::size_t addressBytes;  // 2: 16-bit space, 3: 24-bit space
    // The most data bytes in one request; n goes out in a single byte, so this stays at 255 or
    // below.
    std::size_t pieceLimit;
    bool write;
    ProblemCode shortReply;  // the reply is short or not closed by a carriage return
    bool statusInMessage;    // echo or status wrong: the status is shown as a number
};

ControllerLink::ControllerLink(ComPort& port, TransferReporter& reporter)
    : port_(port), reporter_(reporter) {}

// Trace sees the text before the port does, so it is traced even when the write fails.
Problem ControllerLink::Send(std::string_view text) {
    if (Trace) Trace(true, text);
    return port_.Write(text).problem;
}

ControllerLink::Reply ControllerLink::Exchange(std::string_view request, std::size_t replyLength) {
    // The text is sized in advance so that Read can fill it in place; it is cut down to what
    // arrived at the end.
    Reply reply{std::string(replyLength, '\0'), {}, {}};
    std::size_t received = 0;
    // Only a short reply with no port problem sends the request again. Any problem from
    // ClearBuffer, Send or Read ends the loop, and that problem is returned.
    for (int attempts = 3; attempts > 0 && reply.problem.ok(); --attempts) {
        // Both buffers are emptied before each attempt, so late characters from an earlier attempt
        // cannot mix into this one.
        if (reply.problem = port_.ClearBuffer(true, true); !reply.problem.ok()) break;
        const auto sent = std::chrono::steady_clock::now();
        if (reply.problem = Send(request); !reply.problem.ok()) break;
        PortTransfer read = port_.Read(reply.text.data(), replyLength);
        reply.roundTrip = std::chrono::steady_clock::now() - sent;
        // Each attempt overwrites `received`, so the text returned is that of the last attempt
        // only. After three short answers with no problem, the short text comes back with an ok
        // problem, and callers check it with WholeReply.
        received = read.count;
        reply.problem = std::move(read.problem);
        if (Trace) Trace(false, std::string_view(reply.text.data(), received));
        if (received >= replyLength) break;
    }
    reply.text.resize(received);
    return reply;
}

Problem ControllerLink::NotFound() const {
    return {ProblemCode::ControllerNotFound, 0, port_.Port()};
}

Problem ControllerLink::Identify() {
    // A single space replaces the shown version at once, so a failed identification shows no
    // earlier version.
    reporter_.SetVersionText(" ");
    const Reply reply = Exchange(BuildFrame({CmdIdentify}), kIdentifyReplyLength);
    if (!reply.problem.ok()) return reply.problem;
    if (!WholeReply(reply.text, kIdentifyReplyLength)) return NotFound();
    const Bytes bytes = DecodeFrame(reply.text);
    if (!ChecksumOk(bytes) || bytes[0] != CmdIdentify) return NotFound();
    // The round trip and the version are kept once the checksum and command byte check out, also
    // for an unsupported version; the probe reads both in that case.
    roundTrip_ = std::chrono::duration_cast<std::chrono::milliseconds>(reply.roundTrip);

    const std::string raw = FirmwareVersion(bytes);
    const std::string version = Cp1251ToUtf8(raw);
    version_ = version;
    reporter_.SetVersionText(version);
    // The support check uses the raw bytes. The problem's detail carries the UTF-8 text for
    // display.
    if (IsSupportedVersion(raw)) return {};
    return {ProblemCode::UnsupportedVersion, 0, version};
}

Problem ControllerLink::TransferBlock(const BlockCommand& command, std::uint32_t address,
                                      std::size_t length, const std::uint8_t* source,
                                      std::uint8_t* destination, std::size_t* moved) {
    reporter_.SetProgressPosition(0);
    reporter_.SetProgressMax(static_cast<int>(length));
    // Kept so that ReadImei can later fill the bar to the last maximum.
    progressMax_ = static_cast<int>(length);

    // Header of request and reply alike: command, address (lowest byte first), n.
    const std::size_t headerBytes = 2 + command.addressBytes;
    std::size_t done = 0;
    while (done < length) {
        // Example: a 16-bit write of 30 bytes goes out as pieces of 14, 14 and 2.
        const std::size_t n = std::min(length - done, command.pieceLimit);
        const std::uint32_t pieceAddress = address + static_cast<std::uint32_t>(done);
        Bytes header{command.code};
        // Only the low `addressBytes` bytes of the piece address go out, lowest first. For
        // example, 0x1234 gives 0x34, 0x12.
        for (std::size_t i = 0; i < command.addressBytes; ++i)
            header.push_back(static_cast<std::uint8_t>(pieceAddress >> (8 * i)));
        header.push_back(static_cast<std::uint8_t>(n));

        Bytes request = header;
        if (command.write) request.insert(request.end(), source + done, source + done + n);
        // Write reply: header, status, checksum. Read reply: header, n data bytes, checksum.
        const std::size_t replyBytes = headerBytes + (command.write ? 1 : n) + 1;
        // Example: a 16-bit write of 14 bytes has headerBytes 4 and replyBytes 4+1+1=6, so 13
        // characters are expected. A 24-bit read of 255 bytes has 5+255+1=261 bytes, so 523
        // characters.
        const std::size_t replyLength = 2 * replyBytes + 1;

        const Reply reply = Exchange(BuildFrame(std::move(request)), replyLength);
        if (!reply.problem.ok()) return reply.problem;
        const Problem transferError{ProblemCode::TransferError, 0, {}};
        // A short reply gets the command's own code: ShortReadReply for ReadBlock, TransferError
        // for the others.
        if (!WholeReply(reply.text, replyLength)) return {command.shortReply, 0, {}};
        const Bytes bytes = DecodeFrame(reply.text);
        if (!ChecksumOk(bytes)) return transferError;
        // The reply must begin with the request's own header: the same command, address and count.
        const bool echoOk = std::equal(header.begin(), header.end(), bytes.begin());
        if (command.write) {
            // In a write reply, the status byte follows the echoed header directly.
            const std::uint8_t status = bytes[headerBytes];
            if (!echoOk || status != 0) {
                // Only WriteBlockExt reports a bad echo or a nonzero status as WriteRefused, with
                // the status number as detail.
                if (command.statusInMessage)
                    return {ProblemCode::WriteRefused, 0, std::to_string(status)};
                return transferError;
            }
        } else {
            if (!echoOk) return transferError;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(headerBytes), n,
                        destination + done);
        }
        done += n;
        // `moved` grows only after a piece has been fully confirmed, so pieces done before a
        // failure stay counted.
        if (moved != nullptr) *moved += n;
        reporter_.SetProgressPosition(static_cast<int>(done));
    }
    return {};
}

Problem ControllerLink::WriteBlock(std::uint16_t address, std::size_t length,
                                   const std::uint8_t* image, std::size_t* written) {
    static const BlockCommand command{
        CmdWrite, 2, kWritePieceLimit, true, ProblemCode::TransferError, false};
    return TransferBlock(command, address, length, image, nullptr, written);
}

Problem ControllerLink::ReadBlock(std::uint16_t address, std::size_t length, std::uint8_t* image) {
    static const BlockCommand command{CmdRead, 2, 255, false, ProblemCode::ShortReadReply, false};
    return TransferBlock(command, address, length, nullptr, image);
}

Problem ControllerLink::WriteBlockExt(std::uint32_t address, std::size_t length,
                                      const std::uint8_t* image, std::size_t* written) {
    static const BlockCommand command{
        CmdWriteExt, 3, kWriteExtPieceLimit, true, ProblemCode::TransferError, true};
    return TransferBlock(command, address, length, image, nullptr, written);
}

Problem ControllerLink::ReadBlockExt(std::uint32_t address, std::size_t length,
                                     std::uint8_t* image) {
    static const BlockCommand command{CmdReadExt, 3, 255, false, ProblemCode::TransferError, false};
    return TransferBlock(command, address, length, nullptr, image);
}

ControllerLink::ImeiAnswer ControllerLink::QueryImei() {
    // The query goes out as plain text, without BuildFrame.
    const Reply reply = Exchange("IMEI\r", kImeiReplyLength);
    const std::string& line = reply.text;
    if (!reply.problem.ok()) return {std::nullopt, reply.problem};
    // A malformed line returns no IMEI and no problem, which tells it apart from a failure of the
    // port.
    if (line.size() != kImeiReplyLength || line[20] != '\r' || line[21] != '\n') return {};
    return {Cp1251ToUtf8(ZeroTerminated(reinterpret_cast<const std::uint8_t*>(line.data()),
                                        kImeiTextLength)),
            {}};
}

Problem ControllerLink::ReadImei(std::string& imei) {
    ImeiAnswer answer = QueryImei();
    if (!answer.problem.ok()) return answer.problem;
    // A port that replied, but with no valid IMEI line, counts as no controller found.
    if (!answer.imei) return NotFound();
    // Fills the bar to the maximum of the last block transfer, or 256 if none has run yet.
    reporter_.SetProgressPosition(progressMax_);
    imei = *std::move(answer.imei);
    return {};
}

Problem ControllerLink::SendFinish() {
    // Stale input is discarded before the finish frame; no read follows it.
    if (Problem problem = port_.ClearBuffer(true, true); !problem.ok()) return problem;
    return Send(BuildFrame({CmdFinish}));
}

}  // namespace kvx
