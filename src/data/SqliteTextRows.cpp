#include "data/SqliteTextRows.h"

#include "data/Connection.h"

#include <QSqlError>
#include <memory>
#include <sqlite3.h>

namespace sqliteTextRows {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Worded as the driver words its own errors, so that a failure reads the same either way.
AppError failure(const Connection &connection, sqlite3 *db, const char *step, int rc)
{
    return connection.error(QSqlError(QString::fromUtf8(step),
        QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError, QString::number(rc)));
}

int bind(sqlite3_stmt *statement, int position, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, position);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(
            statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(
            statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// As the driver's value would read as a text.
QString text(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column)).toString();
    default:
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column));
    }
}

} // namespace

QList<QStringList> Read(
    const Connection &connection, sqlite3 *db, const QString &sql, const QVariantList &params)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    const char *rest = nullptr;
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &prepared, &rest);
    const Statement statement(prepared, &sqlite3_finalize);
    if (rc != SQLITE_OK)
        throw failure(connection, db, "Unable to execute statement", rc);
    // One statement only, as through the driver.
    if (!QByteArrayView(rest, utf8.constData() + utf8.size() - rest).trimmed().isEmpty())
        throw failure(
            connection, db, "Unable to execute multiple statements at a time", SQLITE_MISUSE);
    if (!statement)
        return {};
    if (sqlite3_bind_parameter_count(statement.get()) != params.size())
        throw connection.error(QSqlError(
            QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
    for (int i = 0; i < params.size(); ++i) {
        if ((rc = bind(statement.get(), i + 1, params.at(i))) != SQLITE_OK)
            throw failure(connection, db, "Unable to bind parameters", rc);
    }
    const int columns = sqlite3_column_count(statement.get());
    QList<QStringList> rows;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column)
            texts.append(text(statement.get(), column));
        rows.append(std::move(texts));
    }
    if (rc != SQLITE_DONE)
        throw failure(connection, db, "Unable to fetch row", rc);
    return rows;
}

} // namespace sqliteTextRows
