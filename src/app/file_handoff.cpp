// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_handoff.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace kvx {

namespace {

// The only reply HandFileToRunningCopy accepts: these exact bytes, and nothing after them.
const QByteArray kTaken = QByteArrayLiteral("ok\n");
// A path longer than any the system allows is no path: the line is not waited for.
constexpr qint64 kLongestLine = 8192;

}  // namespace

FileHandoffServer::FileHandoffServer(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    // UserAccessOption lets only the current user connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &FileHandoffServer::OnConnection);
}

bool FileHandoffServer::Listen(const QString& path) {
    // Removing first clears a socket left by a copy that died, which would make listen fail; it
    // also removes a live one, so only the lock's holder may call this.
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void FileHandoffServer::OnConnection() {
    // One newConnection signal may stand for several connections, so all pending ones are taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        OnReadable(socket);  // the line may have come with the connection
    }
}

void FileHandoffServer::OnReadable(QLocalSocket* socket) {
    // A partial line waits for the next readyRead; once more than kLongestLine bytes have come
    // without a newline, the connection is dropped with no reply.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestLine) socket->abort();
        return;
    }
    // chopped(1) removes the newline; only the first line is read. An empty line is still answered
    // "ok" but hands nothing over.
    const QString path = QString::fromUtf8(socket->readLine()).chopped(1);
    socket->write(kTaken);
    socket->flush();
    // The disconnect fires disconnected, which deletes the socket later.
    socket->disconnectFromServer();
    if (!path.isEmpty()) emit fileReceived(path);
}

QString HandoffSocketPath(const std::string& lockPath) {
    QString path = QString::fromLocal8Bit(lockPath.c_str());
    // "/tmp/kvx.lock" becomes "/tmp/kvx.socket"; a path without ".lock" just gets ".socket" added.
    if (path.endsWith(QStringLiteral(".lock"))) path.chop(5);
    return path + QStringLiteral(".socket");
}

bool HandFileToRunningCopy(const QString& socketPath, const QString& file, int timeoutMs) {
    // The running copy may be starting still, its socket not yet there: try until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        socket.abort();
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
    socket.write(file.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    QByteArray reply;
    while (!reply.contains('\n') &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        reply += socket.readAll();
    }
    // This also collects what came with the last signal or after the deadline; a timeout, a
    // partial reply or any other text is a refusal.
    reply += socket.readAll();
    return reply == kTaken;
}

}  // namespace kvx
