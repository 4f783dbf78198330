// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_job.h"

#include "link/com_port.h"
#include "link/transfer_worker.h"

namespace kvx {

PortJobRun RunJobOnPort(JobCode job, const std::string& portName, Images& images,
                        TransferReporter& reporter, const PortJobSettings& settings) {
    ComPort port(portName);
    // A port that did not open is the job's to report, with the reason the port keeps.
    (void)port.Open();
    PortJobRun run;
    {
        TransferWorker worker(job, port, images);
        worker.Trace = settings.trace;
        if (settings.backup) worker.Backup = TransferWorker::SaveToBackupFolder;
        worker.Identified = settings.identified;
        worker.SetReporter(&reporter);
        worker.Run();
        run.result = worker.Result();
        run.who = worker.Identity();
    }
    // Lets the last frame (the end of programming) leave before the device is released.
    port.Close();
    return run;
}

}  // namespace kvx
