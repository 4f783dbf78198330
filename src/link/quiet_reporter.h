// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transfer reporter for a job nobody watches (a station's unit, a probe, a check that looks at
// the outcome): it shows nothing and asks to close as soon as the job has ended.
#include <string>

#include "link/transfer_reporter.h"

namespace kvx {

class QuietReporter : public TransferReporter {
  public:
    void SetLabelText(const std::string&) override {}
    void ShowResult(const JobResult&) override {}
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void SetVersionText(const std::string&) override {}
    void ShowCopyButton() override {}
    void EnableClose() override {}
    bool CloseRequested() const override { return true; }
    void CloseDialog() override {}
};

}  // namespace kvx
