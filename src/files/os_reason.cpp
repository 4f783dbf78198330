// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/os_reason.h"

#include <cerrno>
#include <system_error>

#include "model/text_catalogue.h"

namespace kvx {

namespace {

// Each of the first two wordings covers two errno values; any other error gives nullptr, so the
// caller uses the system's own message.
const char* Reason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "no permission";
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case ENOTDIR:
            return "not a folder";
        case EISDIR:
            return "is a folder";
        case ENOENT:
            return "no such file";
        default:
            return nullptr;
    }
}

}  // namespace

std::string OsReason(int error, Wording wording) {
    const char* reason = Reason(error);
    const std::string text = reason != nullptr ? reason : std::generic_category().message(error);
    // Only Shown passes the text through Tr; AsWritten returns the fixed wording or the system's
    // message unchanged.
    return wording == Wording::Shown ? Tr(text) : text;
}

}  // namespace kvx
