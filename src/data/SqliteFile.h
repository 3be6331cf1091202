#pragma once

#include "core/Errors.h"

#include <QSqlDatabase>
#include <QString>

// The one way the program opens an SQLite file through Qt.
namespace sqliteFile {

// Adds a QSQLITE connection of that name on the file at path and opens it; the caller checks
// isOpen() and lastError(). Never creates a file: with mode=rw SQLite itself refuses a missing
// one. Waits up to five seconds for a lock another program holds.
QSqlDatabase Open(const QString &connectionName, const QString &path);

// What the user can mend about an SQLite result code (extended or primary): a full disk, a file
// or folder that cannot be written, a lock another program holds, a file moved away.
AppError::Cause CauseOf(int resultCode);

} // namespace sqliteFile
