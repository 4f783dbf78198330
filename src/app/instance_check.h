// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of the program: refuse to run beside a running copy.
class QWidget;

namespace kvx {

class SingleInstanceLock;

// Takes the lock, or shows "Программа уже запущена" and returns true when another copy holds it.
// The running copy is not disturbed.
bool RefuseSecondInstance(SingleInstanceLock& lock);

}  // namespace kvx
