// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/main_window.h"
#include "app/problem_message.h"
#include "app/system_check_dialog.h"
#include "link/system_check.h"

namespace kvx {

// The system check runs first for this port, so the box can quote the first failing check. The
// button is offered only when a check failed.
void ShowPortError(QWidget* parent, const Problem& problem, const std::string& port) {
    const std::vector<CheckResult> results = CheckSystem(port, SystemRoots{}, CurrentUser());
    const CheckResult* failing = FirstProblem(results);
    QMessageBox box(QMessageBox::Critical, MainWindow::Title(),
                    PortProblemMessage(problem, failing), QMessageBox::Ok, parent);
    // Stays null when every check passed, so the check dialog below can only open after a failing
    // check and a click on this button.
    QPushButton* check = nullptr;
    if (failing != nullptr) {
        check = box.addButton(QCoreApplication::translate("kvx::PortErrorBox", "Проверка системы…"),
                              QMessageBox::ActionRole);
        // Gives the button the known object name from kSystemCheckButton, so it can be looked up
        // by that name.
        check->setObjectName(QString::fromLatin1(kSystemCheckButton));
    }
    box.exec();
    if (check != nullptr && box.clickedButton() == check) {
        // Opened only after the error box has closed, for the same port and with the same parent.
        SystemCheckDialog dialog(port, parent);
        dialog.exec();
    }
}

}  // namespace kvx
