#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

class Connection;
struct sqlite3;

// A query's rows as texts, read straight from SQLite: each value is made a text once, from the
// UTF-8 that SQLite holds, without the driver's UTF-16 copy and variant of it.
namespace sqliteTextRows {

// Every value as its text (a number in digits), a null as an empty text, in the order returned.
// Values are bound, in order, to the "?" markers. Throws the connection's error when the query
// fails, as the driver's would read.
QList<QStringList> Read(
    const Connection &connection, sqlite3 *db, const QString &sql, const QVariantList &params);

} // namespace sqliteTextRows
