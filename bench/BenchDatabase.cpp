/*
 * Makes cookbooks of a requested size on disk, hands out those already there, and opens one as the
 * program's shared connection. The plain cookbook comes from an external generator process; the
 * one-subgroup variant is a copy of it altered through Qt's SQLite driver. BigSubgroup reads
 * through the shared connection, so UseCookbook has to run before it.
 */
#include "BenchDatabase.h"

#include "core/Settings.h"
#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

static QString DataFolder()
{
    const QString configured = qEnvironmentVariable("JEDILKO_BENCH_DATA");
    const QString folder
        = configured.isEmpty() ? QDir::current().absoluteFilePath(u"bench-data"_s) : configured;
    QDir().mkpath(folder);
    return folder;
}

QString CookbookWithRecipes(int recipes)
{
    const QString path = DataFolder() + u"/recipes-"_s + QString::number(recipes) + u".mdb"_s;
    // The name alone decides: a file already there is returned as it is, so new contents for the
    // same count need it deleted first.
    if (QFileInfo::exists(path))
        return path;
    QProcess tool;
    tool.start(QString::fromUtf8(JEDILKO_DB_TOOL),
        { u"generate"_s, path, u"--recipes"_s, QString::number(recipes), u"--seed"_s, u"1"_s });
    if (!tool.waitForFinished(15 * 60 * 1000) || tool.exitCode() != 0)
        throw std::runtime_error(
            "jedilko-db generate failed: " + tool.readAllStandardError().toStdString());
    return path;
}

QString CookbookWithOneSubgroup(int recipes)
{
    const QString path = DataFolder() + u"/one-subgroup-"_s + QString::number(recipes) + u".mdb"_s;
    if (QFileInfo::exists(path))
        return path;
    // The copy is altered under a second name, one-subgroup-1000.mdb.making for 1000 recipes, and
    // renamed last, so a run broken off midway is not taken for a finished cookbook.
    const QString making = path + u".making"_s;
    // QFile::copy does not overwrite, so a leftover must go first.
    QFile::remove(making);
    if (!QFile::copy(CookbookWithRecipes(recipes), making))
        throw std::runtime_error("cannot copy the cookbook");
    {
        // Query and connection object end with this block, because removeDatabase wants neither
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"one-subgroup"_s);
        db.setDatabaseName(making);
        QSqlQuery query(db);
        // The same min(typeID) that BigSubgroup looks up.
        if (!db.open()
            || !query.exec(u"UPDATE [Recipe] SET typeID = (SELECT min(typeID) FROM [Type])"_s))
            throw std::runtime_error("cannot move the recipes into one subgroup");
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"one-subgroup"_s);
    if (!QFile::rename(making, path))
        throw std::runtime_error("cannot rename the cookbook");
    return path;
}

qint32 BigSubgroup()
{
    QSqlQuery query(modDatabase::SharedConnection()->database());
    if (!query.exec(u"SELECT min(typeID) FROM [Type]"_s) || !query.next())
        throw std::runtime_error("no subgroup");
    return query.value(0).toInt();
}

void UseCookbook(const QString &path)
{
    Settings &settings = CurrentSettings();
    settings.DatabaseType = 1;
    settings.DatabaseName = path;
    settings.TempFilename = DefaultTempFilename();
    modDatabase::OpenConnection();
    if (!modDatabase::IsConnectionOpen())
        throw std::runtime_error(modDatabase::LastConnectionError().toStdString());
}

} // namespace bench
