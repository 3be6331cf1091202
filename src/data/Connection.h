#pragma once

#include <QSqlDatabase>
#include <QString>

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

    bool isOpen() const;
    Kind kind() const { return m_kind; }
    Dialect dialect() const { return m_dialect; }
    QSqlDatabase &database() { return m_database; }
    void close();

private:
    Kind m_kind;
    QSqlDatabase m_database;
    Dialect m_dialect;
};
