// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One job on a serial port named by the user: the port opened, the job run on the calling thread
// through the very worker the window uses, the port closed. The command-line tool and the station
// open every port they use here.
#include <functional>
#include <string>

#include "files/problem.h"
#include "link/frame_trace.h"
#include "link/job_result.h"
#include "link/transfer_jobs.h"
#include "link/transfer_reporter.h"
#include "model/images.h"

namespace kvx {

struct PortJobSettings {
    FrameTraceFn trace;  // every frame, when set
    // Read, compare and program changes keep what they read in the user's backup folder.
    bool backup = false;
    // Called after identification and the IMEI, before anything is written (a station picks
    // the unit's values here); a problem fails the job with it.
    std::function<Problem(const ControllerIdentity& who)> identified;
};

struct PortJobRun {
    JobResult result;
    ControllerIdentity who;  // what the job learnt of the controller
};

// A port that cannot be opened is left to the job, which says so and why. The reporter sees the
// steps, the result and the backup; its close request should come with EnableClose.
PortJobRun RunJobOnPort(JobCode job, const std::string& portName, Images& images,
                        TransferReporter& reporter, const PortJobSettings& settings = {});

}  // namespace kvx
