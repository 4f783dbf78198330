// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A system error in the words every message of the programs puts after its own text: the causes
// a user can act on in plain words, the rest as the system says them.
#include <string>

namespace kvx {

// A text for the user, in the chosen language (Tr), or as written, whatever the language, for a
// file that other tools read (the production log) and for traces.
enum class Wording { Shown, AsWritten };

std::string OsReason(int error, Wording wording = Wording::AsWritten);

}  // namespace kvx
