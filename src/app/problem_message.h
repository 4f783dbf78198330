// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the window puts a problem into words: its own text first ("Невозможно
// открыть файл"), then the file and the reason, as the command-line tool names them.
#include <QString>

#include "files/problem.h"

namespace kvx {

struct CheckResult;

// "LEAD: PATH: reason" for a file's problem, "LEAD: text" for any other.
QString ProblemMessage(const QString& lead, const Problem& problem);

// The text of a problem alone (the transfer dialog's result), the detail in the system's encoding
// where it names a file.
QString ProblemMessage(const Problem& problem);

// A port's problem followed by the first system check that fails ("Проверка системы: NAME: what
// was found", then its fix), which usually says why; the problem alone when every check passed.
QString PortProblemMessage(const Problem& problem, const CheckResult* firstFailing);

}  // namespace kvx
