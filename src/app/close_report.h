// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What could not be kept when the window closed ("DODIrev.cfg", "default.cnt"), told before the
// window goes: a warning the user closes, or, when a signal is closing the window and nobody may
// be there to answer, lines on standard error. The window closes either way.
#include <vector>

#include "files/problem.h"

class QWidget;

namespace kvx {

class WindowPrompts;

// Nothing when problems is empty. toStandardError: a signal closes the window.
void ReportCloseProblems(const std::vector<Problem>& problems, bool toStandardError,
                         WindowPrompts& prompts, QWidget* parent);

}  // namespace kvx
