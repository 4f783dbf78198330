// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Пакетное программирование": the batch station in the window. The user ticks the ports (or
// types a path), may choose the per-unit table, full or changes only, the watch mode and the
// production log, then "Старт"; the editor's configuration is the template. One line a port
// follows its unit (IMEI, row, progress, the step in the transfer dialog's colours, the time),
// the counters under them say what is done, what failed and how many rows are left.
// "Повторить неудачные" serves again only the ports whose unit failed. The station's threads
// report here through queued calls; the board (link/station_board.*) holds what is shown.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/port_choices.h"
#include "link/station_board.h"
#include "model/images.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace kvx {

class BatchStation;

class StationDialog : public QDialog {
    Q_OBJECT
  public:
    // choices: the ports offered, ticked by the user; more can be typed.
    StationDialog(const Images& templateImages, const std::vector<PortChoice>& choices,
                  QWidget* parent = nullptr);
    ~StationDialog() override;  // stops the station and waits for it

    // Called on the window's thread before the station opens these ports (a start, a retry):
    // the window lets go of its own port when it is one of them.
    std::function<void(const std::vector<std::string>& ports)> BeforeRun;

    // Ticked and typed ports, in the list's order.
    std::vector<std::string> CheckedPorts() const;
    bool Running() const;

    QListWidget* ports() const { return ports_; }
    QLineEdit* typedPort() const { return typedPort_; }
    QPushButton* addPortButton() const { return addPort_; }
    QLineEdit* tableField() const { return table_; }
    QRadioButton* changesButton() const { return changes_; }
    QCheckBox* watchBox() const { return watch_; }
    QLineEdit* logField() const { return log_; }
    QLabel* problems() const { return problems_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* retryButton() const { return retry_; }
    QPushButton* closeButton() const { return close_; }
    QTableWidget* units() const { return units_; }
    QLabel* counters() const { return counters_; }

  signals:
    // The station has ended its run (every port done, or stopped).
    void runEnded();

  protected:
    // While the station runs the dialog stays: "Стоп" first.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void AddPort(const QString& name, const QString& detail, bool checked);
    void AddTypedPort();
    void ChooseTable();
    void ChooseLog();
    void Start();
    void Retry();
    void Stop();
    // Runs on the window's thread, later, in the order posted.
    template <typename Call>
    void Post(Call call);
    void ShowLine(int line);
    void ShowCounters();
    void Tick();
    void SetRunning(bool running);
    void ShowProblems(const QStringList& lines);

    const Images template_;
    std::unique_ptr<BatchStation> station_;
    std::unique_ptr<StationBoard> board_;
    bool hasTable_ = false;

    QListWidget* ports_ = nullptr;
    QLineEdit* typedPort_ = nullptr;
    QPushButton* addPort_ = nullptr;
    QLineEdit* table_ = nullptr;
    QRadioButton* full_ = nullptr;
    QRadioButton* changes_ = nullptr;
    QCheckBox* watch_ = nullptr;
    QLineEdit* log_ = nullptr;
    QLabel* problems_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* close_ = nullptr;
    QTableWidget* units_ = nullptr;
    QLabel* counters_ = nullptr;
    QList<QWidget*> settingsWidgets_;  // what a run leaves as it was started
    QTimer* timer_ = nullptr;
};

}  // namespace kvx
