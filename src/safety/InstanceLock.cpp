#include "safety/InstanceLock.h"

#include "core/Folders.h"
#include "core/Settings.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kRaise = "raise\n"_ba;
const QByteArray kRaised = "raised\n"_ba;

// The lock of base; null when another program holds it.
std::unique_ptr<QLockFile> takeLock(const QString &base)
{
    auto lock = std::make_unique<QLockFile>(base + u".lock"_s);
    // Only a lock whose program no longer runs is stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

InstanceLock::InstanceLock(const QString &key, QObject *parent)
    : QObject(parent)
    , m_base(BaseOf(key))
{ }

QString InstanceLock::BaseOf(const QString &key)
{
    return folders::TemporaryFolder() % u"/jedilko-"_s
        % QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::FileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString InstanceLock::CookbookKey(const Settings &settings)
{
    if (settings.DatabaseType == 1)
        return FileKey(settings.DatabaseName);
    return u"server:"_s % settings.ServerName.toLower() % u'/' % settings.DatabaseName.toLower();
}

bool InstanceLock::acquire()
{
    m_lock = takeLock(m_base);
    if (!m_lock)
        return false;
    listen();
    return true;
}

bool InstanceLock::reserve(const QString &key)
{
    dropReserved();
    const QString base = BaseOf(key);
    if (base == m_base)
        return true;
    m_reserved = takeLock(base);
    if (!m_reserved)
        return false;
    m_reservedBase = base;
    return true;
}

void InstanceLock::commitReserved()
{
    if (!m_reserved)
        return;
    delete m_server;
    m_server = nullptr;
    m_lock = std::move(m_reserved);
    m_base = m_reservedBase;
    m_reservedBase.clear();
    listen();
}

void InstanceLock::dropReserved()
{
    m_reserved.reset();
    m_reservedBase.clear();
}

void InstanceLock::listen()
{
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
