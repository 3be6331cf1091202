#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

class AppError;
class QSqlError;
struct Settings;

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
    void close();

    // The error as the program raises it: the driver's name as source, its text as description.
    AppError error(const QSqlError &sqlError) const;

    // How many Transaction guards are open on this connection; only the outermost is real.
    int transactionDepth() const { return m_transactionDepth; }
    void setTransactionDepth(int depth) { m_transactionDepth = depth; }
    // Set when an inner guard ended without commit: the outer work must not be committed.
    bool transactionAbandoned() const { return m_transactionAbandoned; }
    void setTransactionAbandoned(bool abandoned) { m_transactionAbandoned = abandoned; }

private:
    Kind m_kind;
    QSqlDatabase m_database;
    Dialect m_dialect;
    int m_transactionDepth = 0;
    bool m_transactionAbandoned = false;
};
