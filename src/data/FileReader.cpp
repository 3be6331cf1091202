#include "data/FileReader.h"

#include "core/Errors.h"
#include "data/NoCaseIndexes.h"

#include <QFile>
#include <QStringList>
#include <sqlite3.h>

FileReader::FileReader(const QString &path)
{
    QStringList keptIndexes;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK
        || noCaseIndexes::RegisterTextRules(m_db, keptIndexes) != SQLITE_OK) {
        const AppError failure = error();
        sqlite3_close_v2(m_db);
        throw failure;
    }
}

FileReader::~FileReader()
{
    sqlite3_close_v2(m_db);
}

AppError FileReader::error() const
{
    return AppError(QStringLiteral("SQLite"),
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
             : QStringLiteral("Zbirke podatkov ni mogoče odpreti."));
}

QString FileReader::Row::text(int column) const
{
    return QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
        sqlite3_column_bytes(m_statement, column));
}

qint64 FileReader::Row::number(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

void FileReader::forEachRow(const QString &sql, const std::function<void(const Row &)> &row)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw error();
    int rc = SQLITE_ROW;
    try {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(Row(statement));
    } catch (...) {
        sqlite3_finalize(statement);
        throw;
    }
    if (rc != SQLITE_DONE) {
        const AppError failure = error();
        sqlite3_finalize(statement);
        throw failure;
    }
    sqlite3_finalize(statement);
}
