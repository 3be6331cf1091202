#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
struct Settings;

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
    // The key of the cookbook the settings name, of either kind.
    static QString CookbookKey(const Settings &settings);

    // True when this program is the first on the key; it then answers later starts.
    bool acquire();

    // A switch to another cookbook while the program runs, in two steps so that it can be
    // given up. reserve takes the lock of key beside this one (true at once for the key already
    // held); false when another program holds it, and then nothing changes. commitReserved
    // lets the earlier cookbook go and answers later starts on the reserved one instead;
    // dropReserved gives the reserved lock up.
    bool reserve(const QString &key);
    void commitReserved();
    void dropReserved();
    // For a later start: asks the first program to show its window. True once it answered.
    bool raiseFirst(int timeoutMs = 3000);

signals:
    // A later start asked for the window.
    void raiseRequested();

private:
    static QString BaseOf(const QString &key);
    void listen();

    QString m_base; // the lock's path without its ending
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QString m_reservedBase;
    std::unique_ptr<QLockFile> m_reserved;
};
