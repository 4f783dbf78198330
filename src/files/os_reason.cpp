// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/os_reason.h"

#include <cerrno>
#include <system_error>

namespace kvx {

std::string OsReason(int error) {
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
            return std::generic_category().message(error);
    }
}

}  // namespace kvx
