// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a transfer job shows while it runs: the transfer dialog in the window, the terminal in the
// command-line tool. The worker calls these from its own thread, in order; the window forwards
// them to its thread (queued for the label and progress bar, blocking where the worker waits).
#include <string>
#include <vector>

#include "model/difference_list.h"

namespace kvx {

// What became of the backup of a configuration read whole: the file written or why none was (one
// of the two is empty), and what the user should know either way (a folder tightened).
// The start of every text about a backup that was not saved; the reason follows.
inline constexpr char kBackupNotSaved[] = "Резервная копия не сохранена: ";

struct BackupReport {
    std::string path;
    std::string error;
    std::string note;
};

enum class LabelColour { Default, Red, Blue };

class TransferReporter {
  public:
    virtual ~TransferReporter() = default;

    // The label's text, UTF-8. A step text replaces the previous one; the result text stays.
    virtual void SetLabelText(const std::string& text) = 0;
    virtual void SetLabelColour(LabelColour colour) = 0;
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
