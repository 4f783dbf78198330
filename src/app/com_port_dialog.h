// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Выбор COM порта": the user picks the serial port of the controller, or types its path, or has
// it found ("Найти контроллер"). "OK" moves the window's port object to the chosen name (the
// by-id name of a USB adapter that has one, which survives a replug) and opens it; the dialog
// stays open while the port is not open or reported an error, so the user can try another one or
// cancel. The list follows the devices that come and go while the dialog is up.
#include <QDialog>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/controller_probe.h"
#include "link/port_choices.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace kvx {

class ComPort;
class PortEvents;

class PortDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 197;
    static constexpr int kClientHeight = 130;
    static constexpr int kListWidth = 145;

    using Lister = std::function<PortChoices()>;

    // ports: the serial ports present, in the order to show. The port's current name is always
    // listed (in its place in that order) and selected. The dialog grows wider when a name
    // needs it. relist: where the list comes from again when devices come or go; none: the list
    // stays as given.
    PortDialog(ComPort& port, std::vector<PortChoice> ports, QWidget* parent = nullptr,
               Lister relist = {});
    ~PortDialog() override;

    QComboBox* comboBox() const { return comComboBox1_; }
    QPushButton* okButton() const { return button1_; }
    QPushButton* cancelButton() const { return button2_; }
    QPushButton* findButton() const { return findButton_; }
    QLabel* findResult() const { return findResult_; }
    bool Finding() const { return probe_.joinable(); }

    // The ports "Найти контроллер" asks: by default those `kvx3180-cli find` asks. The window's
    // own port, when open, is asked through its open port object.
    std::function<std::vector<std::string>()> FindCandidates;
    // Where the by-id names of USB adapters are; OK opens a port by its by-id name when it has one.
    std::string ByIdFolder = PortRoots{}.byId;

  private:
    void Fill(std::vector<PortChoice> ports, const QString& text);
    void Relist();
    void Find();
    void Found(const std::vector<ProbeResult>& results);
    void ShowFindResult(const QString& text);
    void Confirm();

    ComPort& port_;
    Lister relist_;
    QFrame* panel_ = nullptr;
    QComboBox* comComboBox1_ = nullptr;
    QPushButton* button1_ = nullptr;  // "OK"
    QPushButton* button2_ = nullptr;  // "Отмена"
    QPushButton* findButton_ = nullptr;
    QLabel* findResult_ = nullptr;
    PortEvents* events_ = nullptr;
    QTimer* relistTimer_ = nullptr;
    std::thread probe_;  // the find under way; joined before the dialog goes
};

}  // namespace kvx
