// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_check.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/file_handoff.h"
#include "app/main_window.h"
#include "app/single_instance_lock.h"

namespace kvx {

// Taking the lock returns false and the start goes on. True comes back silently only when a file
// was given and the running copy answered; otherwise the warning is shown before true.
bool RefuseSecondInstance(SingleInstanceLock& lock, const QString& file) {
    if (lock.TryAcquire()) return false;
    if (!file.isEmpty() && HandFileToRunningCopy(HandoffSocketPath(lock.path()), file)) return true;
    QMessageBox box(QMessageBox::Warning, MainWindow::Title(),
                    QCoreApplication::translate("kvx::InstanceCheck", "Программа уже запущена"),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("AlreadyRunning"));
    box.exec();
    return true;
}

}  // namespace kvx
