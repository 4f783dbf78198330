// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The request and reply cycle of a transfer job, identification, the four block routines and the
// IMEI query. Every routine returns its problem (none on success); the reporter gets only the
// version and the progress. Errors of the port layer (EComPort) pass through to the caller.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/problem.h"
#include "link/frame.h"
#include "link/frame_trace.h"
#include "link/transfer_reporter.h"

namespace kvx {

class ComPort;

// The most data bytes of one write request: CmdWrite, CmdWriteExt.
inline constexpr std::size_t kWritePieceLimit = 14;
inline constexpr std::size_t kWriteExtPieceLimit = 13;

// The firmware version in a decoded identification reply: bytes 2..9, ending early at a zero
// byte, as the controller's own (Windows-1251) bytes. The poller's state query reads it too.
std::string FirmwareVersion(const Bytes& identifyReply);
// Exactly " G.02.06" or " G.04.06", compared as the controller's bytes.
bool IsSupportedVersion(std::string_view version);

class ControllerLink {
  public:
    ControllerLink(ComPort& port, TransferReporter& reporter);

    // Sends the request and reads replyLength characters; the request goes out again (three times
    // at most) only while the reply is short. Returns what arrived.
    std::string Exchange(std::string_view request, std::size_t replyLength);
    Problem Identify();

    Problem WriteBlock(std::uint16_t address, std::size_t length, const std::uint8_t* image);
    Problem ReadBlock(std::uint16_t address, std::size_t length, std::uint8_t* image);
    Problem WriteBlockExt(std::uint32_t address, std::size_t length, const std::uint8_t* image);
    Problem ReadBlockExt(std::uint32_t address, std::size_t length, std::uint8_t* image);
    // The IMEI job's query: the IMEI line's text into imei, the progress bar filled.
    Problem ReadImei(std::string& imei);
    // The IMEI line's text (its first 20 characters, ending early at a zero byte), or nothing
    // when no valid line came; shows nothing either way.
    std::optional<std::string> QueryImei();
    // The firmware version of the last identification, UTF-8; empty before one.
    const std::string& Version() const { return version_; }
    // End of programming; no reply is awaited.
    void SendFinish();

    // Every text sent (toController true) and every reply received, as it went over the line.
    FrameTraceFn Trace;

  private:
    struct BlockCommand;
    // source for writes, destination for reads; the other is null.
    Problem TransferBlock(const BlockCommand& command, std::uint32_t address, std::size_t length,
                          const std::uint8_t* source, std::uint8_t* destination);
    Problem NotFound() const;
    void Send(std::string_view text);

    ComPort& port_;
    TransferReporter& reporter_;
    int progressMax_ = 256;  // the dialog starts with this maximum
    std::string version_;
};

}  // namespace kvx
