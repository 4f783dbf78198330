// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The problems of the port layer in words: the message of a failed call ("Unable to open com port
// (error code: 16, Device or resource busy)") and the short reason a closed port gives ("used by
// another program"), both from the call, the system's error number and, for a missing
// permission, the group to join.
#include <cstddef>
#include <string>

#include "files/problem.h"

namespace kvx {

// What one read or write did: the bytes that went, and the problem that stopped it (none when
// the call ran to its end or its time ran out).
struct PortTransfer {
    std::size_t count = 0;
    Problem problem;
};

// The port calls that can fail, numbered as the messages have always been.
enum class PortCall : int {
    Open = 1,       // "Unable to open com port"
    Write = 2,      // "WriteFile function failed"
    Read = 3,       // "ReadFile function failed"
    Purge = 5,      // "PurgeComm function failed"
    SetState = 7,   // "SetCommState function failed"
    Timeouts = 8,   // "SetCommTimeouts failed"
    Setup = 9,      // "SetupComm function failed"
    Escape = 12,    // "EscapeCommFunction function failed"
    PortList = 23,  // "Registry error"
};

const char* PortCallText(PortCall call);

// What a read, a write or a flush meets once the device has gone: an unplugged adapter, a line
// hung up, a pseudo-terminal whose other side has closed.
bool IsGone(int osError);

// A failed call: ProblemCode::PortError with the call's message as its detail. group: the group
// that may use the device, named in the advice for EACCES.
Problem PortProblem(PortCall call, int osError, const std::string& group = "dialout");

// Both as written, in English: ShownPortText gives them in the user's language.

// Why a device could not be used, in words for the user: "used by another program", "no such
// device", the group to join for a missing permission, ... The message itself where no shorter
// reason fits.
std::string PortReason(PortCall call, int osError, const std::string& group = "dialout");

}  // namespace kvx
