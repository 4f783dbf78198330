// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_problem.h"

#include <cerrno>
#include <cstring>

#include "files/port_texts.h"
#include "model/text_catalogue.h"

namespace kvx {

namespace {

// The text is copied into the returned std::string before buf goes out of scope, so the result
// stays valid whether strerror_r handed back buf or a text of its own.
std::string ErrorText(int err) {
    char buf[256];
    // GNU strerror_r: returns the text, which may or may not live in buf.
    return strerror_r(err, buf, sizeof buf);
}

// As written: the display translates it (ShownPortText).
std::string Message(PortCall call, int osError, const std::string& group) {
    const std::string number = std::to_string(osError);
    // Only EACCES takes the longer message, whose fourth filler names the group to join; EPERM and
    // every other number get the three-part message of call, number and system text.
    if (osError == EACCES) {
        return Fill(kPortCallMessageWithGroup,
                    {PortCallText(call), number, ErrorText(osError), group});
    }
    return Fill(kPortCallMessage, {PortCallText(call), number, ErrorText(osError)});
}

}  // namespace

// A value outside the enumeration matches no case and falls through to the general text.
const char* PortCallText(PortCall call) {
    switch (call) {
        case PortCall::Open:
            return "Unable to open com port";
        case PortCall::Write:
            return "WriteFile function failed";
        case PortCall::Read:
            return "ReadFile function failed";
        case PortCall::Purge:
            return "PurgeComm function failed";
        case PortCall::SetState:
            return "SetCommState function failed";
        case PortCall::Timeouts:
            return "SetCommTimeouts failed";
        case PortCall::Setup:
            return "SetupComm function failed";
        case PortCall::Escape:
            return "EscapeCommFunction function failed";
        case PortCall::PortList:
            return "Registry error";
    }
    return "Com port error";
}

// ENOENT is not among these, so PortReason tests it on its own as a missing device.
bool IsGone(int osError) {
    return osError == EIO || osError == ENXIO || osError == ENODEV;
}

Problem PortProblem(PortCall call, int osError, const std::string& group) {
    return {ProblemCode::PortError, osError, Message(call, osError, group)};
}

std::string PortReason(PortCall call, int osError, const std::string& group) {
    // Short reasons are tried in order (permission, busy, not a tty, gone or missing); any other
    // number falls back to the full message of Message.
    switch (osError) {
        case EACCES:
        case EPERM:
            return Fill(kNoPermissionReason, {group});
        case EBUSY:
            return "used by another program";
        case ENOTTY:
        case EISDIR:
            return "not a serial port";
        default:
            break;
    }
    // Worked cases: ENODEV on Read gives "the device is gone", ENODEV on Open gives "no such
    // device", and ENOENT gives "no such device" on any call.
    if (IsGone(osError) || osError == ENOENT) {
        // Gone while in use, or not there to be opened at all.
        return call == PortCall::Open || osError == ENOENT ? "no such device"
                                                           : "the device is gone";
    }
    return Message(call, osError, group);
}

}  // namespace kvx
