#include "data/Connection.h"

#include "core/Errors.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "data/NoCaseIndexes.h"
#include "data/ServerDriver.h"
#include "data/SqliteFile.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Qt keeps connections in one table keyed by name, and adding a name again replaces the earlier
// connection, so each opening needs a name of its own.
QString newConnectionName()
{
    static QAtomicInt counter;
    // The fetch returns the value before the addition, hence the + 1: the first name is jedilko-1.
    // Relaxed ordering is enough, since the number only has to be unique.
    return QStringLiteral("jedilko-") + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

// What the program finds wrong with a database path before SQLite ever sees it; SQLite would
// otherwise create a missing file, or open a stranger's file and fail only at the first query.
QString checkDatabaseFile(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("Ime datoteke zbirke podatkov ni podano.");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Datoteka zbirke podatkov ne obstaja: ") + path;
    if (info.isDir())
        return QStringLiteral("Pot zbirke podatkov je mapa, ne datoteka: ") + path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Datoteke zbirke podatkov ni mogoče brati: ") + path
            + QStringLiteral(" (") + file.errorString() + u')';
    static const QByteArray header("SQLite format 3\0", 16);
    const QByteArray start = file.read(19);
    if (start.startsWith(header))
        return {};
    // A cookbook of Jedilko for Windows names its engine at offset 4.
    const QByteArray engine = start.mid(4);
    if (engine == "Standard Jet DB" || engine == "Standard ACE DB")
        return QStringLiteral("Datoteka je zbirka podatkov Access, kakršno uporablja Jedilko za "
                              "Windows: ")
            + path
            + QStringLiteral("\r\nV novo kuharsko knjigo jo pretvorite tako, da jo izberete z "
                             "gumbom »...«.");
    return QStringLiteral("Datoteka ni zbirka podatkov SQLite: ") + path;
}

// The variant stores the pointer itself, so its data is a pointer to a pointer. The type name is
// compared first, because the cast would misread any other handle. The driver keeps ownership: the
// result must not be closed here, nor used after the connection closes.
sqlite3 *sqliteHandle(const QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Asks the ODBC driver which database it talks to, since SQLite can also be reached this way and
// reads new keys back differently. A foreign handle type, a failed call or any other name counts
// as SQL Server.
Connection::Dialect odbcDialect(const QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    if (handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
        const auto hdbc = *static_cast<const SQLHANDLE *>(handle.constData());
        SQLCHAR name[64] = {};
        SQLSMALLINT length = 0;
        // Only the first six letters count, so a name with a version after SQLite matches too.
        if (SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &length))
            && qstrnicmp(reinterpret_cast<const char *>(name), "SQLite", 6) == 0)
            return Connection::Dialect::SQLite;
    }
    return Connection::Dialect::SqlServer;
}

int registerTextRules(sqlite3 *db, const QString &path)
{
    QStringList indexes;
    const int rc = noCaseIndexes::RegisterTextRules(db, indexes);
    if (rc == SQLITE_OK && !indexes.isEmpty())
        LogError(noCaseIndexes::LogEntry(path, indexes));
    return rc;
}

// SQLite's default page cache (2 MB) no longer holds the recipe table and its indexes once a
// cookbook passes about 100,000 recipes, and the tree then reads the same pages again and again.
// An eighth of the file holds them with room to spare; the cache takes memory only as it fills.
// (A map of the file would read less, but every touched page counts as the program's memory.)
bool sizeCacheForFile(QSqlQuery &query, const QString &path)
{
    // A file of 100 MiB gives 102400 / 8 = 12800 KiB. Files up to 16 MiB get the floor of 2048
    // KiB, those from 512 MiB up the ceiling of 65536 KiB.
    const qint64 kibibytes = std::clamp<qint64>(QFileInfo(path).size() / 1024 / 8, 2048, 65536);
    // The minus sign makes SQLite read the number as KiB; a positive one would count pages.
    return query.exec(QStringLiteral("PRAGMA cache_size = -") + QString::number(kibibytes));
}

Connection::Opened openFile(const QString &path)
{
    const QString problem = checkDatabaseFile(path);
    if (!problem.isEmpty()) {
        return { std::make_shared<Connection>(
                     Connection::Kind::File, QSqlDatabase(), Connection::Dialect::SQLite),
            QStringLiteral("Jedilko"), problem };
    }
    QSqlDatabase database = sqliteFile::Open(newConnectionName(), path);
    auto connection = std::make_shared<Connection>(
        Connection::Kind::File, database, Connection::Dialect::SQLite);
    connection->rememberFile(path);
    if (!database.isOpen())
        return { connection, database.driverName(), database.lastError().text() };

    QString failure;
    if (sqlite3 *db = sqliteHandle(database); !db || registerTextRules(db, path) != SQLITE_OK)
        failure = db ? QString::fromUtf8(sqlite3_errmsg(db))
                     : QStringLiteral("Gonilnik QSQLITE ne ponuja povezave SQLite.");
    QSqlQuery query(database);
    // Reading the schema is the first step that makes SQLite look at the file's contents.
    if (failure.isEmpty()
        && (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON"))
            || !sizeCacheForFile(query, path)
            || !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))))
        failure = query.lastError().text();
    query.finish();
    if (!failure.isEmpty()) {
        connection->close();
        return { connection, database.driverName(), failure };
    }
    return { connection, {}, {} };
}

Connection::Opened openServer(const Settings &settings)
{
    const serverDriver::Description &driver = serverDriver::Current();
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), newConnectionName());
    database.setConnectOptions(serverDriver::ConnectOptions(driver));
    database.setDatabaseName(serverDriver::ConnectionString(driver, settings));
    if (!database.open()) {
        // A driver may repeat parts of the connection string in its message, so the text passes
        // through HidePassword before it leaves this function.
        const QString text
            = serverDriver::HidePassword(database.lastError().text(), settings.Password);
        return { std::make_shared<Connection>(
                     Connection::Kind::Server, database, Connection::Dialect::SqlServer),
            database.driverName(), text };
    }
    // The dialect can be asked for only now, because the query needs a live ODBC handle; the
    // failed branch above uses SqlServer unasked.
    return { std::make_shared<Connection>(
                 Connection::Kind::Server, database, odbcDialect(database)),
        {}, {} };
}

} // namespace

Connection::Connection(Kind kind, QSqlDatabase database, Dialect dialect)
    : m_kind(kind)
    , m_database(std::move(database))
    , m_dialect(dialect)
{ }

// The order matters: the name is read while the handle is still valid, and the member is emptied
// before removeDatabase, which expects no copy of the connection to be in use. Queries made on it
// must be gone by then too.
Connection::~Connection()
{
    if (!m_database.isValid())
        return;
    const QString name = m_database.connectionName();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

Connection::Opened Connection::open(const Settings &settings)
{
    // Standard exceptions thrown on either branch become an error text, which keeps the promise
    // that open reports failures only through its result.
    try {
        switch (settings.DatabaseType) {
        case 1:
            return openFile(settings.DatabaseName);
        case 2:
            return openServer(settings);
        default:
            return { std::make_shared<Connection>(Kind::File, QSqlDatabase(), Dialect::SQLite),
                QStringLiteral("Jedilko"),
                QStringLiteral("Neznana vrsta zbirke podatkov: ")
                    + QString::number(settings.DatabaseType) };
        }
    } catch (const std::exception &e) {
        return { std::make_shared<Connection>(Kind::File, QSqlDatabase(), Dialect::SQLite),
            QStringLiteral("Jedilko"), QString::fromLocal8Bit(e.what()) };
    }
}

bool Connection::isOpen() const
{
    return m_database.isValid() && m_database.isOpen();
}

// Keeps the handle and its registered name; only the destructor removes them. An invalid database
// is left alone.
void Connection::close()
{
    if (m_database.isValid())
        m_database.close();
}

sqlite3 *Connection::sqliteHandle() const
{
    return isOpen() ? ::sqliteHandle(m_database) : nullptr;
}

AppError Connection::error(const QSqlError &sqlError) const
{
    const QString source
        = m_database.isValid() ? m_database.driverName() : QStringLiteral("Jedilko");
    return AppError(source, sqlError.text(), fileCause(sqlError));
}

AppError::Cause Connection::fileCause(const QSqlError &sqlError) const
{
    using Cause = AppError::Cause;
    if (m_kind != Kind::File || !m_database.isValid())
        return Cause::Unexpected;
    bool numbered = false;
    const int primary = sqlError.nativeErrorCode().toInt(&numbered);
    if (!numbered || primary == SQLITE_OK)
        return Cause::Unexpected;
    // The handle's extended code belongs to this error only when it extends the same code.
    int extended = primary;
    if (sqlite3 *db = ::sqliteHandle(m_database);
        db && (sqlite3_extended_errcode(db) & 0xff) == primary)
        extended = sqlite3_extended_errcode(db);
    if (fileGone())
        return AppError::Cause::FileGone;
    return sqliteFile::CauseOf(extended);
}

std::optional<Connection::ChangeStamp> Connection::changeStamp()
{
    sqlite3 *db = sqliteHandle();
    if (!db)
        return std::nullopt;
    // data_version counts the commits of other connections only, total_changes this one's rows.
    QSqlQuery version(m_database);
    if (!version.exec(QStringLiteral("PRAGMA data_version")) || !version.next())
        throw error(version.lastError());
    return ChangeStamp { m_database.connectionName(), version.value(0).toLongLong(),
        sqlite3_total_changes64(db) };
}

void Connection::rememberFile(const QString &path)
{
    m_filePath = QFileInfo(path).absoluteFilePath();
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) == 0) {
        m_fileDevice = info.st_dev;
        m_fileInode = info.st_ino;
    }
}

bool Connection::fileGone() const
{
    if (m_filePath.isEmpty())
        return false;
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) != 0)
        return true;
    return info.st_dev != m_fileDevice || info.st_ino != m_fileInode;
}
