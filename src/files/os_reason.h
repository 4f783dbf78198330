// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A system error in the words every message of the programs puts after its own text: the causes
// a user can act on in plain words, the rest as the system says them.
#include <string>

namespace kvx {

std::string OsReason(int error);

}  // namespace kvx
