// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error box of a port that would not open: the port layer's message, the first system check
// that fails for that port, and "Проверка системы…", which opens the whole check.
#include <QString>
#include <string>

#include "files/problem.h"

class QWidget;

namespace kvx {

inline constexpr char kSystemCheckButton[] = "SystemCheckButton";

void ShowPortError(QWidget* parent, const Problem& problem, const std::string& port);

}  // namespace kvx
