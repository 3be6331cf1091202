#include "safety/InstanceLock.h"

#include "core/Folders.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kRaise = "raise\n"_ba;
const QByteArray kRaised = "raised\n"_ba;

} // namespace

InstanceLock::InstanceLock(const QString &key, QObject *parent)
    : QObject(parent)
    , m_base(folders::TemporaryFolder() % u"/jedilko-"_s
          % QString::fromLatin1(
              QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)))
{ }

InstanceLock::~InstanceLock() = default;

QString InstanceLock::FileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool InstanceLock::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_base + u".lock"_s);
    // Only a lock whose program no longer runs is stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    const QString name = m_base + u".sock"_s;
    // A socket left by a crashed program; the lock says that no one listens on it.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine() || socket->readLine() != kRaise)
                    return;
                emit raiseRequested();
                socket->write(kRaised);
                socket->flush();
            });
        }
    });
    m_server->listen(name);
    return true;
}

bool InstanceLock::raiseFirst(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_base + u".sock"_s);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == kRaised;
}
