// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_link_fixture.h"

#include "link/transfer_worker.h"

namespace kvx {

// Each text is appended rather than replacing the last one, so a test can check every step a job
// showed, in order; Label() gives only the latest.
void RecordingReporter::SetLabelText(const std::string& text) {
    std::lock_guard lock(mutex_);
    labels_.push_back(text);
}

void RecordingReporter::ShowResult(const JobResult& result) {
    std::lock_guard lock(mutex_);
    // On Success the colour turns blue and the label takes result.done; any other outcome turns it
    // red and shows the text ProblemText gives for result.problem.
    const bool success = result.outcome == JobOutcome::Success;
    colour_ = success ? LabelColour::Blue : LabelColour::Red;
    labels_.push_back(success ? result.done : ProblemText(result.problem));
    result_ = result;
}

JobResult RecordingReporter::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

void RecordingReporter::SetProgressMax(int maximum) {
    std::lock_guard lock(mutex_);
    maxima_.push_back(maximum);
}

void RecordingReporter::SetProgressPosition(int position) {
    std::lock_guard lock(mutex_);
    positions_.push_back(position);
}

void RecordingReporter::SetVersionText(const std::string& text) {
    std::lock_guard lock(mutex_);
    version_ = text;
}

void RecordingReporter::ShowCopyButton() {
    std::lock_guard lock(mutex_);
    copyButton_ = true;
}

void RecordingReporter::EnableClose() {
    {
        std::lock_guard lock(mutex_);
        // The count is taken under the lock, but closeRequested_ is atomic and set after it; with
        // autoClose_ CloseRequested turns true as soon as close is enabled, otherwise only
        // RequestClose sets it.
        ++closeEnabled_;
    }
    if (autoClose_) closeRequested_ = true;
}

void RecordingReporter::CloseDialog() {
    std::lock_guard lock(mutex_);
    ++dialogClosed_;
}

// Each getter returns a copy taken under the lock, so a test may read while the worker's thread is
// still reporting.
std::vector<std::string> RecordingReporter::Labels() const {
    std::lock_guard lock(mutex_);
    return labels_;
}

std::string RecordingReporter::Label() const {
    std::lock_guard lock(mutex_);
    // An empty string while nothing has been shown.
    return labels_.empty() ? std::string() : labels_.back();
}

LabelColour RecordingReporter::Colour() const {
    std::lock_guard lock(mutex_);
    return colour_;
}

std::string RecordingReporter::Version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

std::vector<int> RecordingReporter::Maxima() const {
    std::lock_guard lock(mutex_);
    return maxima_;
}

std::vector<int> RecordingReporter::Positions() const {
    std::lock_guard lock(mutex_);
    return positions_;
}

bool RecordingReporter::CopyButtonShown() const {
    std::lock_guard lock(mutex_);
    return copyButton_;
}

int RecordingReporter::CloseEnabled() const {
    std::lock_guard lock(mutex_);
    return closeEnabled_;
}

int RecordingReporter::DialogClosed() const {
    std::lock_guard lock(mutex_);
    return dialogClosed_;
}

void RecordingReporter::ShowDifferences(const std::vector<DifferenceRow>& rows) {
    std::lock_guard lock(mutex_);
    differences_ = rows;
}

void RecordingReporter::ReportBackup(const BackupReport& backup) {
    std::lock_guard lock(mutex_);
    // The note comes first; an error then wins over the path, so with both set only the error is
    // kept. Example: note "x" and path "/p" give "note: x" then "/p".
    if (!backup.note.empty()) backupReports_.push_back("note: " + backup.note);
    if (!backup.error.empty()) {
        backupReports_.push_back("error: " + backup.error);
    } else if (!backup.path.empty()) {
        backupReports_.push_back(backup.path);
    }
}

std::vector<DifferenceRow> RecordingReporter::Differences() const {
    std::lock_guard lock(mutex_);
    return differences_;
}

std::vector<std::string> RecordingReporter::BackupReports() const {
    std::lock_guard lock(mutex_);
    return backupReports_;
}

Images PatternImages(std::uint8_t seed) {
    Images images;
    std::uint8_t v = seed;
    auto fill = [&v](auto& image) {
        for (auto& b : image) {
            // Each byte is the previous value times 73 plus 41, wrapping at 256, and v carries on
            // across main, text, phone and touch in that order. Example: seed 0 gives 41, then
            // 41*73+41 = 3034, which wraps to 218.
            v = static_cast<std::uint8_t>(v * 73 + 41);
            b = v;
        }
    };
    fill(images.main);
    fill(images.text);
    fill(images.phone);
    fill(images.touch);
    return images;
}

void SimLinkTest::SetUp() {
    // The simulator must be running before the port can be pointed at its slave path; a failed
    // ASSERT ends SetUp and prints sim_.Error().
    ASSERT_TRUE(sim_.Start()) << sim_.Error();
    port_.SetPort(sim_.SlavePath());
    port_.Open();
    ASSERT_TRUE(port_.Connected());
}

void SimLinkTest::TearDown() {
    port_.Close();
    sim_.Stop();
}

JobOutcome SimLinkTest::RunWorker(
    JobCode job, std::function<void(bool toController, std::string_view text)> trace) {
    TransferWorker worker(job, port_, editor_);
    // Trace, Backup and GoOnWithoutBackup are set before Start; the reporter is attached only
    // after Start.
    worker.Trace = std::move(trace);
    worker.Backup = backup_;
    worker.GoOnWithoutBackup = goOnWithoutBackup_;
    worker.Start();
    worker.SetReporter(&reporter_);
    worker.Wait();
    EXPECT_TRUE(worker.Finished());
    // reporter_ lives for the whole test and its counters are never reset, so each test gets one
    // RunWorker that passes these two checks; a second call would see 2.
    EXPECT_EQ(reporter_.CloseEnabled(), 1);
    EXPECT_EQ(reporter_.DialogClosed(), 1);
    // Read after Wait, once the worker has finished.
    identity_ = worker.Identity();
    return worker.Outcome();
}

// Keeps the order of the simulator's log; empty when the command was never requested.
std::vector<SimRequest> SimLinkTest::RequestsOf(int command) const {
    std::vector<SimRequest> out;
    for (const SimRequest& r : sim_.Requests())
        if (r.command == command) out.push_back(r);
    return out;
}

}  // namespace kvx
