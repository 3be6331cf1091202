#pragma once

#include "core/Errors.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

class QSqlError;
struct Settings;
struct sqlite3;

// One open (or failed) database connection under its own Qt connection name. Closed and
// removed when the last owner lets go of it.
class Connection
{
public:
    enum class Kind { File, Server };
    // How a new row's key is read back after an INSERT.
    enum class Dialect { SQLite, SqlServer };

    Connection(Kind kind, QSqlDatabase database, Dialect dialect);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    struct Opened
    {
        std::shared_ptr<Connection> connection; // never null; closed when the open failed
        QString errorSource; // empty when nothing failed
        QString errorText;
    };
    // Builds a connection of the kind the settings name and opens it. Never throws and never
    // creates a database file.
    static Opened open(const Settings &settings);

    bool isOpen() const;
    Kind kind() const { return m_kind; }
    Dialect dialect() const { return m_dialect; }
    QSqlDatabase &database() { return m_database; }
    // The open file's SQLite connection; null for a server, also when SQLite is reached
    // through ODBC.
    sqlite3 *sqliteHandle() const;
    void close();

    // The error as the program raises it: the driver's name as source, its text as description,
    // and for a file what the user can mend about it (full disk, no write access, locked, gone).
    AppError error(const QSqlError &sqlError) const;

    // The file a file connection opened; empty for the server kind.
    const QString &filePath() const { return m_filePath; }
    void rememberFile(const QString &path);
    // True when the file at filePath() is no longer the one this connection opened: removed,
    // moved away or replaced by another file.
    bool fileGone() const;

    // Two stamps of a file connection differ when rows of the file were written in between,
    // through this connection or any other, and stamps of two connections always differ. None
    // for a server, which cannot tell as cheaply.
    struct ChangeStamp
    {
        QString connection;
        qint64 othersCommits = 0;
        qint64 ownChanges = 0;
        bool operator==(const ChangeStamp &) const = default;
    };
    std::optional<ChangeStamp> changeStamp();

    // How many Transaction guards are open on this connection; only the outermost is real.
    int transactionDepth() const { return m_transactionDepth; }
    void setTransactionDepth(int depth) { m_transactionDepth = depth; }
    // Set when an inner guard ended without commit: the outer work must not be committed.
    bool transactionAbandoned() const { return m_transactionAbandoned; }
    void setTransactionAbandoned(bool abandoned) { m_transactionAbandoned = abandoned; }

private:
    AppError::Cause fileCause(const QSqlError &sqlError) const;

    Kind m_kind;
    QSqlDatabase m_database;
    Dialect m_dialect;
    int m_transactionDepth = 0;
    bool m_transactionAbandoned = false;
    QString m_filePath;
    // Device and inode of the opened file.
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
};
