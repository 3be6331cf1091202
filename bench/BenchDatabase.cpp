#include "BenchDatabase.h"

#include "core/Settings.h"
#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bench {

QString DataFolder()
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

// A copy of the generated cookbook changed by the statements, made once under its own name.
static QString ChangedCookbook(const QString &name, int recipes, const QStringList &statements)
{
    const QString path = DataFolder() + u'/' + name + u'-' + QString::number(recipes) + u".mdb"_s;
    if (QFileInfo::exists(path))
        return path;
    const QString making = path + u".making"_s;
    QFile::remove(making);
    if (!QFile::copy(CookbookWithRecipes(recipes), making))
        throw std::runtime_error("cannot copy the cookbook");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"changed"_s);
        db.setDatabaseName(making);
        if (!db.open())
            throw std::runtime_error("cannot open the copy");
        QSqlQuery query(db);
        for (const QString &statement : statements)
            if (!query.exec(statement))
                throw std::runtime_error(query.lastError().text().toStdString());
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"changed"_s);
    if (!QFile::rename(making, path))
        throw std::runtime_error("cannot rename the cookbook");
    return path;
}

QString CookbookWithOneSubgroup(int recipes)
{
    return ChangedCookbook(u"one-subgroup"_s, recipes,
        { u"UPDATE [Recipe] SET typeID = (SELECT min(typeID) FROM [Type])"_s });
}

QString CookbookWithRareIngredient(int recipes)
{
    return ChangedCookbook(u"rare-ingredient"_s, recipes,
        { u"INSERT INTO [Ingredient] (name) VALUES ('Črni tartufi')"_s,
            u"INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) "
            "SELECT (SELECT max(sectionID) / 2 FROM [Section]), max(ingredientID), "
            "(SELECT min(unitID) FROM [Unit]), 1 FROM [Ingredient]"_s });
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
