/*
 * Hands Qt a file URI instead of a bare path, because the mode=rw parameter can only travel in a
 * URI.
 */
#include "data/SqliteFile.h"

#include <QFileInfo>
#include <QUrl>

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

} // namespace sqliteFile
