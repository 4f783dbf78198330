// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a controller operation ended, with its cause: what the front ends show as the result.
#include <cstddef>
#include <string>

#include "files/problem.h"

namespace kvx {

// Success; Different: the controller's configuration differs (compare) or did not verify
// (program); Failed: no controller, a transfer error, a port error.
enum class JobOutcome { Success, Different, Failed };

struct JobResult {
    JobOutcome outcome = JobOutcome::Failed;
    Problem problem;  // Different or Failed: what differed or failed
    std::string done;  // Success: what was done ("Конфигурация считана", the IMEI), UTF-8
    std::size_t bytesWritten = 0;  // program jobs: bytes written to the controller, failed or not

    static JobResult Succeeded(std::string text) {
        return {JobOutcome::Success, {}, std::move(text)};
    }
    static JobResult FailedWith(Problem why) { return {JobOutcome::Failed, std::move(why), {}}; }
};

}  // namespace kvx
