// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a transfer job shows while it runs: the transfer dialog in the window, the terminal in the
// command-line tool. The worker calls these from its own thread, in order; the window forwards
// them to its thread (queued for the label and progress bar, blocking where the worker waits).
#include <string>
#include <vector>

#include "link/job_result.h"
#include "model/difference_list.h"

namespace kvx {

// What became of the backup of a configuration read whole: the file written or why none was (one
// of the two is empty), and what the user should know either way (a folder tightened).
struct BackupReport {
    std::string path;
    std::string error;
    std::string note;
};

class TransferReporter {
  public:
    virtual ~TransferReporter() = default;

    // A step of the job ("Идентификация..."), UTF-8; each replaces the one before.
    virtual void SetLabelText(const std::string& text) = 0;
    // How the job ended, once, after its last step: the front end words it and marks it (the
    // window: blue for a success, red for the rest).
    virtual void ShowResult(const JobResult& result) = 0;
    virtual void SetProgressMax(int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // Panel 2 of the main window's status bar: the controller's firmware version.
    virtual void SetVersionText(const std::string& text) = 0;
    // Makes "Скопировать в буфер" visible; returns once it is.
    virtual void ShowCopyButton() = 0;
    // Enables "Закрыть" and gives it the focus; returns once it is.
    virtual void EnableClose() = 0;
    // Set by either button; read by the worker while it waits after the job. Must be safe to call
    // from the worker's thread (an atomic flag).
    virtual bool CloseRequested() const = 0;
    // Ends the dialog's modal display; the worker ends right after it.
    virtual void CloseDialog() = 0;

    // After a compare that found differences, before EnableClose: every field that differs,
    // controller (a) against editor (b). Returns once shown.
    virtual void ShowDifferences(const std::vector<DifferenceRow>& /*rows*/) {}
    // After a job that saved (or failed to save) a backup of the configuration it read, before
    // EnableClose. A failed backup fails no read or compare; program changes stops before its
    // first write unless told to go on, and then shows the failure as its result instead.
    virtual void ReportBackup(const BackupReport& /*backup*/) {}
};

}  // namespace kvx
