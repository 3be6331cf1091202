#pragma once

#include <QSqlDatabase>
#include <QString>

// The one way the program opens an SQLite file through Qt.
namespace sqliteFile {

// Adds a QSQLITE connection of that name on the file at path and opens it; the caller checks
// isOpen() and lastError(). Never creates a file: with mode=rw SQLite itself refuses a missing
// one. Waits up to five seconds for a lock another program holds.
QSqlDatabase Open(const QString &connectionName, const QString &path);

} // namespace sqliteFile
