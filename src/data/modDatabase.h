#pragma once

#include "data/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class Connection;

// The program's one database connection and its recordsets.
namespace modDatabase {

// Builds a new shared connection from the settings in memory and tries to open it. Never
// throws: the outcome is IsConnectionOpen(), the last failing step's text LastConnectionError().
void OpenConnection();
QString LastConnectionError();
bool IsConnectionOpen();

// The shared connection itself, for the settings dialog to keep and put back. May be null.
std::shared_ptr<Connection> SharedConnection();
void SetSharedConnection(std::shared_ptr<Connection> connection);

// Runs the query on the shared connection (reopened when closed) and returns its snapshot.
// Values are bound, in order, to the "?" markers of the text.
Recordset GetRecordset(const QString &strSQL, const QVariantList &params = {});
// The same, read forward only: each row is read as the recordset reaches it and none is kept,
// for a long read that goes through its rows once. Until it reaches its end (or is closed), a
// server connection runs no other query.
Recordset GetForwardRecordset(const QString &strSQL, const QVariantList &params = {});

// The rows of a query as a list shows them: every value as its text (a number in digits), a
// null as an empty text, in the order returned. On a file the values are read straight from
// SQLite, without a variant for each; a result of tens of thousands of rows reads markedly sooner.
QList<QStringList> GetTextRows(const QString &strSQL, const QVariantList &params = {});

// Deletes every row of rs from its current row to its end, one at a time.
void DeleteRecordset(Recordset &rs);

void CloseConnection();

// Gives back the memory of the pages the file database has cached, after a long read that the
// next work seldom needs again; they are read from the file again when needed. Nothing for a
// server, none on failure.
void ReleaseCachedPages();

// After the shared connection's file was replaced by another file at its path: opens the file
// now at the path instead. False (and the old connection kept) when the path holds no cookbook
// any more or the file is still the one that was opened.
bool ReopenReplacedFile();

QVariant StrToNull(const QString &strValue);
QString NullToStr(const QVariant &varValue);

// Multi-row writes that belong together: rolls back on destruction unless committed. Guards
// nest: only the outermost begins and commits; an inner guard that ends without commit makes
// the outer commit throw and roll back.
class Transaction
{
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    std::shared_ptr<Connection> m_connection;
    bool m_done = false;
};

} // namespace modDatabase
