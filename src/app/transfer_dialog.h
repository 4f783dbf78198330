// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Передача данных": the modal dialog of one controller operation. The transfer worker reports
// into it from its own thread; every report is carried out on the window's thread in the order
// the worker issued it (queued for the label and the progress bar, blocking where the worker
// must wait for the change). The dialog never closes itself: a button sets CloseRequested, and
// the worker closes the dialog once it has finished with the port.
#include <QColor>
#include <QDialog>
#include <QString>
#include <atomic>
#include <vector>

#include "link/transfer_reporter.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kvx {

// The colour a job's end is shown in, here and wherever the window shows one (the station's
// lines): what was done in blue, a problem in red.
QColor ResultColour(JobOutcome outcome);

class TransferDialog : public QDialog, public TransferReporter {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 376;
    static constexpr int kClientHeight = 115;

    explicit TransferDialog(QWidget* parent = nullptr);

    // --- TransferReporter, called by the worker's thread. ---
    void SetLabelText(const std::string& text) override;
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

    QLabel* actionName() const { return actionName_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QPushButton* closeButton() const { return button1_; }
    QPushButton* copyButton() const { return button2_; }
    // The list of differences, null until a compare has found some.
    QTableWidget* differences() const { return differences_; }
    // The page of the row last double-clicked in the list; -1 for none. The window selects it
    // once the dialog has closed.
    int ChosenPage() const { return chosenPage_; }

  signals:
    // The controller's firmware version, for panel 2 of the window's status bar.
    void versionText(const QString& text);

  protected:
    // Escape and the window manager's close request would end the modal loop while the worker
    // still runs: only the worker closes this dialog.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  private:
    // Runs `call` on the dialog's thread: queued, or queued and waited for when `wait` is set.
    template <typename Call>
    void OnDialogThread(Call call, bool wait);
    void CopyToClipboard();
    // Places `area` under what is shown already (the progress bar, an earlier area), widens the
    // dialog to `width` and moves the buttons down below it.
    void AddArea(QWidget* area, int width, int height);

    QLabel* actionName_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* button1_ = nullptr;  // "Закрыть"
    QPushButton* button2_ = nullptr;  // "Скопировать в буфер"
    QTableWidget* differences_ = nullptr;
    QString copyText_;  // what "Скопировать в буфер" copies: the list, else the label's text
    int chosenPage_ = -1;
    int extraHeight_ = 0;  // what AddArea has added under the progress bar
    std::atomic<bool> closeRequested_{false};
    bool closing_ = false;  // set by CloseDialog: the one close that is let through
};

}  // namespace kvx
