// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A second start with a file ("open with" from the file manager) hands the file to the running
// window, which opens it as Open does, instead of being turned away. The running window listens
// on a local socket beside its lock file; the second copy sends the file's absolute path as one
// line and waits for "ok". Only the lock's holder listens, so a socket left by a copy that died
// is removed and replaced.
#include <QObject>
#include <QString>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace kvx {

class FileHandoffServer : public QObject {
    Q_OBJECT
  public:
    explicit FileHandoffServer(QObject* parent = nullptr);
    // Listens at path, for this user alone. False (and nothing handed over) when it cannot.
    bool Listen(const QString& path);

  signals:
    void fileReceived(const QString& path);

  private:
    void OnConnection();
    void OnReadable(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

// The socket beside the lock file at lockPath.
QString HandoffSocketPath(const std::string& lockPath);

// Sends file to the copy listening at socketPath; true once it has taken it.
bool HandFileToRunningCopy(const QString& socketPath, const QString& file, int timeoutMs = 3000);

}  // namespace kvx
