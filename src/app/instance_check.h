// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of the program: refuse to run beside a running copy, or hand it the file to open.
#include <QString>

namespace kvx {

class SingleInstanceLock;

// Takes the lock and returns false; or, when another copy holds it, hands it `file` (when there
// is one) and returns true. Where there is no file, or the running copy does not take it,
// "Программа уже запущена" is shown first. The running copy is not otherwise disturbed.
bool RefuseSecondInstance(SingleInstanceLock& lock, const QString& file = {});

}  // namespace kvx
