/*
 * Signals between instances over a per-user local socket. The first instance listens under a name
 * built from the user id and a hash of the lock path; the second connects, writes one line and
 * disconnects. Each time an accepted socket has data, the callback runs if that data holds the
 * message.
 */
#include "platform/qt/InstanceAlert.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform {
namespace {

const QByteArray kMessage = "activate\n";

} // namespace

InstanceAlert::InstanceAlert(const QString& lockPath)
{
    // Sixteen hex digits of the SHA-1 keep the name short whatever the length of the lock path,
    // and the user id keeps the names of different users apart.
    const QByteArray digest = QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = QStringLiteral("r5520-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

InstanceAlert::~InstanceAlert() = default;

bool InstanceAlert::Listen(std::function<void()> onAlert)
{
    onAlert_ = std::move(onAlert);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the instance lock, so a socket left by a crashed instance is stale.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_))
        return false;
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceAlert::OnConnection);
    return true;
}

void InstanceAlert::OnConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each accepted socket deletes itself once its peer disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kMessage.trimmed()) && onAlert_)
                onAlert_();
        });
    }
}

bool InstanceAlert::Notify(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kMessage);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace platform
