/*
 * Reads the SQL schema texts from built-in resources and turns the SQLite one into a new database
 * file. Creation goes through a temporary file in the target's directory, which is filled, closed
 * and then renamed, so a failure at any step throws and leaves nothing at the requested path.
 */
#include "data/Schema.h"

#include "core/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>

// Resources of a static library are linked in only when something names them.
static QString readSchemaResource(const QString &name)
{
    // The macro must expand outside any namespace, which is why this function stands before
    // namespace schema.
    Q_INIT_RESOURCE(schema);
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::fromProgram(
            QStringLiteral("Opisa zbirke podatkov ni mogoče brati: ") + name);
    return QString::fromUtf8(file.readAll());
}

namespace schema {

namespace {

// Runs the schema in one transaction on a connection of its own.
void buildDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist; an empty one counts as an empty
    // database.
    int rc
        = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char *message = nullptr;
    if (rc == SQLITE_OK) {
        const QByteArray script = "BEGIN;\n" + SqliteSchema().toUtf8() + "\nCOMMIT;";
        rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &message);
    }
    // Copied before the message is freed and the connection closed, since both end the life of
    // these strings.
    const QString text = message ? QString::fromUtf8(message)
                                 : QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK)
        rc = SQLITE_ERROR;
    if (rc != SQLITE_OK)
        throw AppError(QStringLiteral("SQLite"), text);
}

} // namespace

QString SqliteSchema()
{
    return readSchemaResource(QStringLiteral("sqlite.sql"));
}

QString SqlServerSchema()
{
    return readSchemaResource(QStringLiteral("sqlserver.sql"));
}

void CreateDatabaseFile(const QString &path)
{
    passOn("schema:CreateDatabaseFile", [&] {
        const QFileInfo target(path);
        // exists() follows links, so a dangling link is caught only by isSymLink().
        if (target.exists() || target.isSymLink())
            throw AppError::fromProgram(QStringLiteral("Datoteka ali mapa že obstaja: ") + path);
        // The database is built beside its place and moved there only when it is whole.
        QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName()
            + QStringLiteral(".XXXXXX"));
        if (!file.open())
            throw AppError::fromProgram(QStringLiteral("Zbirke podatkov ni mogoče ustvariti: ")
                + path + QStringLiteral(" (") + file.errorString() + u')');
        file.close();
        buildDatabase(file.fileName());
        // QFile::rename fails if the target has appeared meanwhile, so nothing is overwritten.
        if (!QFile::rename(file.fileName(), target.absoluteFilePath()))
            throw AppError::fromProgram(
                QStringLiteral("Zbirke podatkov ni mogoče ustvariti: ") + path);
    });
}

} // namespace schema
