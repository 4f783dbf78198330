// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Передача данных": the modal dialog of one controller operation. The transfer worker reports
// into it from its own thread; every report is carried out on the window's thread in the order
// the worker issued it (queued for the label and the progress bar, blocking where the worker
// must wait for the change). The dialog never closes itself: a button sets CloseRequested, and
// the worker closes the dialog once it has finished with the port.
#include <QDialog>
#include <QString>
#include <atomic>

#include "link/transfer_reporter.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvx {

class TFormReadWriteAtion : public QDialog, public TransferReporter {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 376;
    static constexpr int kClientHeight = 115;

    explicit TFormReadWriteAtion(QWidget* parent = nullptr);

    // --- TransferReporter, called by the worker's thread. ---
    void SetLabelText(const std::string& text) override;
    void SetLabelColour(LabelColour colour) override;
    void SetProgressMax(int maximum) override;
    void SetProgressPosition(int position) override;
    void SetVersionText(const std::string& text) override;
    void ShowCopyButton() override;
    void EnableClose() override;
    bool CloseRequested() const override { return closeRequested_.load(); }
    void CloseDialog() override;

    QLabel* actionName() const { return actionName_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QPushButton* closeButton() const { return button1_; }
    QPushButton* copyButton() const { return button2_; }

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

    QLabel* actionName_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* button1_ = nullptr;  // "Закрыть"
    QPushButton* button2_ = nullptr;  // "Скопировать в буфер"
    std::atomic<bool> closeRequested_{false};
    bool closing_ = false;  // set by CloseDialog: the one close that is let through
};

}  // namespace kvx
