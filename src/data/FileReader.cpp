#include "data/FileReader.h"

#include "core/Errors.h"
#include "data/NoCaseIndexes.h"
#include "data/SlovenianText.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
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
    m_sqliteNoCase = !keptIndexes.isEmpty();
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

std::string_view FileReader::Row::utf8(int column) const
{
    return std::string_view(
        reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
        static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

int FileReader::compareNoCase(std::string_view left, std::string_view right) const
{
    if (!m_sqliteNoCase)
        return slovenianText::CompareNoCase(left, right);
    // SQLite's own NOCASE: ASCII letters without case, byte by byte, then the shorter first.
    const std::size_t common = std::min(left.size(), right.size());
    const int start = sqlite3_strnicmp(left.data(), right.data(), static_cast<int>(common));
    return start != 0 ? start : static_cast<int>(left.size()) - static_cast<int>(right.size());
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
