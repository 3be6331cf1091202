#include "data/SqliteFile.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace sqliteFile {

QSqlDatabase Open(const QString &connectionName, const QString &path)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    // Full encoding keeps a "?" or "#" in a file name from ending the path early.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    database.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    database.open();
    return database;
}

AppError::Cause CauseOf(int resultCode)
{
    using Cause = AppError::Cause;
    if (resultCode == SQLITE_READONLY_DBMOVED)
        return Cause::FileGone;
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return Cause::NotWritable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Busy;
    default:
        return Cause::Unexpected;
    }
}

} // namespace sqliteFile
