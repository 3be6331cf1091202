#include "data/modDatabase.h"

#include "core/Errors.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/RecordsetLoader.h"
#include "data/SqliteTextRows.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace modDatabase {

namespace {

// Never destroyed with the other statics: a connection still held then would be closed after
// Qt's own registry of connections is gone. With an application object it is released when the
// application ends, as it should be.
std::shared_ptr<Connection> &sharedSlot()
{
    static auto *slot = new std::shared_ptr<Connection>();
    static const bool releasedAtExit = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine([] { sharedSlot().reset(); });
        return true;
    }();
    Q_UNUSED(releasedAtExit);
    return *slot;
}

QString g_lastErrorSource;
QString g_lastError;

std::shared_ptr<Connection> openedSharedConnection()
{
    if (!IsConnectionOpen())
        OpenConnection();
    if (!IsConnectionOpen())
        throw AppError(g_lastErrorSource, g_lastError);
    return sharedSlot();
}

} // namespace

void OpenConnection()
{
    sharedSlot().reset();
    Connection::Opened opened = Connection::open(CurrentSettings());
    sharedSlot() = std::move(opened.connection);
    g_lastErrorSource = opened.errorSource;
    g_lastError = opened.errorText;
}

QString LastConnectionError()
{
    return g_lastError;
}

bool IsConnectionOpen()
{
    return sharedSlot() && sharedSlot()->isOpen();
}

std::shared_ptr<Connection> SharedConnection()
{
    return sharedSlot();
}

void SetSharedConnection(std::shared_ptr<Connection> connection)
{
    sharedSlot() = std::move(connection);
}

Recordset GetRecordset(const QString &strSQL, const QVariantList &params)
{
    return passOn("modDatabase:GetRecordset",
        [&] { return RecordsetLoader::load(openedSharedConnection(), strSQL, params); });
}

Recordset GetForwardRecordset(const QString &strSQL, const QVariantList &params)
{
    return passOn("modDatabase:GetForwardRecordset",
        [&] { return RecordsetLoader::open(openedSharedConnection(), strSQL, params); });
}

QList<QStringList> GetTextRows(const QString &strSQL, const QVariantList &params)
{
    return passOn("modDatabase:GetTextRows", [&] {
        const std::shared_ptr<Connection> connection = openedSharedConnection();
        if (sqlite3 *db = connection->sqliteHandle())
            return sqliteTextRows::Read(*connection, db, strSQL, params);
        QList<QStringList> rows;
        for (Recordset rs = RecordsetLoader::open(connection, strSQL, params); !rs.isEOF();
             rs.moveNext()) {
            QStringList texts;
            texts.reserve(rs.fieldCount());
            for (int column = 0; column < rs.fieldCount(); ++column)
                texts.append(NullToStr(rs.field(column)));
            rows.append(std::move(texts));
        }
        return rows;
    });
}

void DeleteRecordset(Recordset &rs)
{
    passOn("modDatabase:DeleteRecordset", [&] {
        while (!rs.isEOF()) {
            rs.deleteCurrent();
            rs.moveNext();
        }
    });
}

void CloseConnection()
{
    passOn("modDatabase:CloseConnection", [&] {
        if (sharedSlot())
            sharedSlot()->close();
        sharedSlot().reset();
    });
}

void ReleaseCachedPages()
{
    const std::shared_ptr<Connection> connection = sharedSlot();
    if (!connection || !connection->isOpen()
        || connection->dialect() != Connection::Dialect::SQLite)
        return;
    QSqlQuery shrink(connection->database());
    shrink.exec(QStringLiteral("PRAGMA shrink_memory;"));
}

bool ReopenReplacedFile()
{
    const std::shared_ptr<Connection> current = sharedSlot();
    if (!current || current->kind() != Connection::Kind::File || !current->fileGone())
        return false;
    Settings settings = CurrentSettings();
    settings.DatabaseName = current->filePath();
    Connection::Opened opened = Connection::open(settings);
    if (!opened.connection->isOpen())
        return false;
    sharedSlot() = std::move(opened.connection);
    return true;
}

QVariant StrToNull(const QString &strValue)
{
    return strValue.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(strValue);
}

QString NullToStr(const QVariant &varValue)
{
    return varValue.isNull() ? QString() : varValue.toString();
}

// Only the outermost guard on a connection begins, commits and rolls back; inner guards are
// part of the outer work, which therefore happens whole or not at all: an inner guard that ends
// without commit makes the outer commit fail and roll back.
Transaction::Transaction()
{
    passOn("modDatabase:Transaction", [&] {
        m_connection = openedSharedConnection();
        const int depth = m_connection->transactionDepth();
        if (depth == 0) {
            if (!m_connection->database().transaction())
                throw m_connection->error(m_connection->database().lastError());
            m_connection->setTransactionAbandoned(false);
        }
        m_connection->setTransactionDepth(depth + 1);
    });
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    const int depth = m_connection->transactionDepth() - 1;
    m_connection->setTransactionDepth(depth);
    if (depth == 0)
        m_connection->database().rollback();
    else
        m_connection->setTransactionAbandoned(true);
}

void Transaction::commit()
{
    passOn("modDatabase:Transaction", [&] {
        if (m_done)
            return;
        const int depth = m_connection->transactionDepth() - 1;
        if (depth == 0) {
            if (m_connection->transactionAbandoned())
                throw AppError::fromProgram(
                    QStringLiteral("Dela ni mogoče shraniti, ker se del ni izvedel."));
            if (!m_connection->database().commit())
                throw m_connection->error(m_connection->database().lastError());
        }
        m_connection->setTransactionDepth(depth);
        m_done = true;
    });
}

} // namespace modDatabase
