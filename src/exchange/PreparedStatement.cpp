#include "exchange/PreparedStatement.h"

#include "core/Errors.h"
#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QSqlError>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace exchange {

namespace {

std::shared_ptr<Connection> OpenedConnection()
{
    // Reopens a closed connection as every query of the program does.
    modDatabase::GetRecordset(u"SELECT 1;"_s).close();
    return modDatabase::SharedConnection();
}

} // namespace

PreparedStatement::PreparedStatement(const QString &sql)
    : m_connection(OpenedConnection())
{
    prepare(m_query, sql);
}

PreparedStatement::PreparedStatement(
    const QString &table, const QStringList &columns, const QString &keyColumn)
    : m_connection(OpenedConnection())
{
    m_keyReturned = m_connection->dialect() == Connection::Dialect::SqlServer;
    const QStringList markers(columns.size(), u"?"_s);
    const QString output = m_keyReturned ? u" OUTPUT INSERTED."_s % keyColumn : QString();
    prepare(m_query,
        u"INSERT INTO ["_s % table % u"] ("_s % columns.join(u", "_s) % u')' % output
            % u" VALUES ("_s % markers.join(u", "_s) % u')');
    // Through ODBC, SQLite returns no rows from INSERT ... RETURNING, nor the last key; its own
    // function does, on the same connection.
    m_keyKnown = m_connection->database().driverName() == u"QSQLITE"_s;
    if (!m_keyReturned && !m_keyKnown)
        prepare(m_lastKey, u"SELECT last_insert_rowid()"_s);
}

void PreparedStatement::prepare(QSqlQuery &query, const QString &sql)
{
    query = QSqlQuery(m_connection->database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw m_connection->error(query.lastError());
}

QSqlQuery &PreparedStatement::run(const QVariantList &values)
{
    m_query.finish();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // A null of no particular type cannot be bound by every driver; a null text can.
        m_query.bindValue(
            int(i), value.isValid() ? value : QVariant(QMetaType::fromType<QString>()));
    }
    if (!m_query.exec())
        throw m_connection->error(m_query.lastError());
    return m_query;
}

qint64 PreparedStatement::insert(const QVariantList &values)
{
    QSqlQuery *key = &run(values);
    if (m_keyKnown) {
        const qint64 id = m_query.lastInsertId().toLongLong();
        if (id <= 0)
            throw AppError::fromProgram(u"Zbirka podatkov ni vrnila ključa."_s);
        return id;
    }
    if (!m_keyReturned) {
        m_query.finish();
        m_lastKey.finish();
        if (!m_lastKey.exec())
            throw m_connection->error(m_lastKey.lastError());
        key = &m_lastKey;
    }
    if (!key->next())
        throw key->lastError().isValid()
            ? m_connection->error(key->lastError())
            : AppError::fromProgram(u"Zbirka podatkov ni vrnila ključa."_s);
    const qint64 id = key->value(0).toLongLong();
    key->finish();
    return id;
}

} // namespace exchange
