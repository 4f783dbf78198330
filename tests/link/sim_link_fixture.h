// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated controller on a real pseudo-terminal, opened through the real port layer, and a
// reporter that records what a job shows.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "link/com_port.h"
#include "link/transfer_jobs.h"
#include "link/transfer_reporter.h"
#include "link/transfer_worker.h"
#include "model/images.h"
#include "sim/simulator.h"

namespace kvx {

// How the window marks the result on its label: blue for a success, red for the rest; Default
// while no result has come.
enum class LabelColour { Default, Red, Blue };

class RecordingReporter : public TransferReporter {
  public:
    // autoClose: the close request comes with EnableClose, as in the command-line tool.
    explicit RecordingReporter(bool autoClose = true) : autoClose_(autoClose) {}

    void SetLabelText(const std::string& text) override;
    // The result's text joins the label texts, as it replaces the step on the window's label.
    void ShowResult(const JobResult& result) override;
    void SetProgressMax(int maximum) override;
    void SetProgressPosition(int position) override;
    void SetVersionText(const std::string& text) override;
    void ShowCopyButton() override;
    void EnableClose() override;
    bool CloseRequested() const override { return closeRequested_.load(); }
    void CloseDialog() override;

    void ShowDifferences(const std::vector<DifferenceRow>& rows) override;
    void ReportBackup(const BackupReport& backup) override;

    void RequestClose() { closeRequested_ = true; }

    std::vector<std::string> Labels() const;
    std::string Label() const;  // the last text
    LabelColour Colour() const;
    JobResult Result() const;
    std::string Version() const;
    std::vector<int> Maxima() const;
    std::vector<int> Positions() const;
    bool CopyButtonShown() const;
    int CloseEnabled() const;
    int DialogClosed() const;
    std::vector<DifferenceRow> Differences() const;
    // Per ReportBackup call: "note: text" when it has a note, then "path" or "error: text".
    std::vector<std::string> BackupReports() const;

  private:
    const bool autoClose_;
    std::atomic<bool> closeRequested_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> labels_;
    LabelColour colour_ = LabelColour::Default;
    JobResult result_;
    std::string version_;
    std::vector<int> maxima_;
    std::vector<int> positions_;
    bool copyButton_ = false;
    int closeEnabled_ = 0;
    int dialogClosed_ = 0;
    std::vector<DifferenceRow> differences_;
    std::vector<std::string> backupReports_;
};

// Images with something in every byte, so that a misplaced piece shows.
Images PatternImages(std::uint8_t seed);

class SimLinkTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a whole job on a worker, as the window does, and waits until it has ended. The trace
    // sees every text just before it is sent, which lets a test act at a chosen point of a job.
    JobOutcome RunWorker(JobCode job,
                         std::function<void(bool toController, std::string_view text)> trace = {});
    // Requests of one command from the simulator's log.
    std::vector<SimRequest> RequestsOf(int command) const;

    // When set, every worker of RunWorker saves backups through it.
    std::function<TransferWorker::BackupResult(const Images&, const ControllerIdentity&)> backup_;
    // When set, what every worker of RunWorker asks when a backup of program changes failed.
    std::function<bool(const std::string& reason)> goOnWithoutBackup_;
    ControllerIdentity identity_;  // what the last RunWorker learnt

    Simulator sim_;
    ComPort port_;
    Images editor_ = FreshImages();
    RecordingReporter reporter_;
};

}  // namespace kvx
