#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

class Connection;

namespace exchange {

// One statement prepared once on the program's connection and run many times with bound
// values: the many rows of an import are not parsed anew for each row. Every failure throws
// the database's error.
class PreparedStatement
{
public:
    explicit PreparedStatement(const QString &sql);
    // An INSERT into table whose new key keyColumn is read back, as the database kind allows.
    PreparedStatement(const QString &table, const QStringList &columns, const QString &keyColumn);

    // Runs the statement; a query is then positioned before its first row.
    QSqlQuery &run(const QVariantList &values);
    // Runs the INSERT and returns the key the database gave the new row.
    qint64 insert(const QVariantList &values);

private:
    void prepare(QSqlQuery &query, const QString &sql);

    std::shared_ptr<Connection> m_connection;
    QSqlQuery m_query;
    QSqlQuery m_lastKey; // SQLite only: the key of this connection's last insert
    bool m_keyReturned = false; // SQL Server hands the key back from the INSERT itself
    bool m_keyKnown = false; // SQLite's own driver knows the key of the insert it made
};

} // namespace exchange
