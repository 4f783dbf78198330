// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The request and reply cycle of a transfer job, identification, the four block routines and the
// IMEI query. Every routine returns its problem (none on success), a failed call of the port
// among them (ProblemCode::PortError); the reporter gets only the version and the progress.
#include <chrono>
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

    // What an exchange brought: the characters that arrived, how long the last request took
    // from its sending to its last character, and the port's problem that cut it short.
    struct Reply {
        std::string text;
        std::chrono::steady_clock::duration roundTrip{};
        Problem problem;
    };
    // Sends the request and reads replyLength characters; the request goes out again (three times
    // at most) only while the reply is short.
    Reply Exchange(std::string_view request, std::size_t replyLength);
    Problem Identify();

    // The writes add to `written` (when given) each piece the controller has acknowledged, also
    // when a later piece fails: what a job reports as written, however it ended.
    Problem WriteBlock(std::uint16_t address, std::size_t length, const std::uint8_t* image,
                       std::size_t* written = nullptr);
    Problem ReadBlock(std::uint16_t address, std::size_t length, std::uint8_t* image);
    Problem WriteBlockExt(std::uint32_t address, std::size_t length, const std::uint8_t* image,
                          std::size_t* written = nullptr);
    Problem ReadBlockExt(std::uint32_t address, std::size_t length, std::uint8_t* image);
    // The IMEI job's query: the IMEI line's text into imei, the progress bar filled.
    Problem ReadImei(std::string& imei);
    struct ImeiAnswer {
        std::optional<std::string> imei;  // nothing when no valid line came
        Problem problem;                  // the port's
    };
    // The IMEI line's text (its first 20 characters, ending early at a zero byte); shows nothing.
    ImeiAnswer QueryImei();
    // The firmware version of the last identification, UTF-8; empty before one.
    const std::string& Version() const { return version_; }
    // How long the last answered identification took, from the request's first character to
    // the reply's last: the line's speed as the user sees it. Nothing before one.
    std::optional<std::chrono::milliseconds> RoundTrip() const { return roundTrip_; }
    // End of programming; no reply is awaited.
    Problem SendFinish();

    // Every text sent (toController true) and every reply received, as it went over the line.
    FrameTraceFn Trace;

  private:
    struct BlockCommand;
    // source for writes, destination for reads; the other is null. Each piece done is added to
    // `moved` when given.
    Problem TransferBlock(const BlockCommand& command, std::uint32_t address, std::size_t length,
                          const std::uint8_t* source, std::uint8_t* destination,
                          std::size_t* moved = nullptr);
    Problem NotFound() const;
    Problem Send(std::string_view text);

    ComPort& port_;
    TransferReporter& reporter_;
    int progressMax_ = 256;  // the dialog starts with this maximum
    std::string version_;
    std::optional<std::chrono::milliseconds> roundTrip_;
};

}  // namespace kvx
