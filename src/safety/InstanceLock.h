#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One running program per user and per cookbook. The first start takes a lock named after the
// cookbook (a lock left by a crashed program does not count) and listens; a later start finds
// the lock taken, asks the first program to bring its window to the front, and ends.
class InstanceLock : public QObject
{
    Q_OBJECT
public:
    // key names the cookbook: its file's canonical path, or the server and database.
    explicit InstanceLock(const QString &key, QObject *parent = nullptr);
    ~InstanceLock() override;

    // The key of a file cookbook: its canonical path, so that every way of naming it is one.
    static QString FileKey(const QString &path);

    // True when this program is the first on the key; it then answers later starts.
    bool acquire();
    // For a later start: asks the first program to show its window. True once it answered.
    bool raiseFirst(int timeoutMs = 3000);

signals:
    // A later start asked for the window.
    void raiseRequested();

private:
    QString m_base; // the lock's path without its ending
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
