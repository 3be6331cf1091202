#include "safety/SafetyFixture.h"

#include "data/Schema.h"
#include "safety/Backups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace safetyFixture {

void MakeCookbook(const QString &path, int extraKiB)
{
    schema::CreateDatabaseFile(path);
    schema::FillSampleCookbook(path);
    if (extraKiB <= 0)
        return;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery query(db);
        // Long instructions in new sections of the first recipe, a KiB each.
        const QString sql = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            u"WHERE i < %1) INSERT INTO [Section] (title, instructions) SELECT "
                            u"'Dodatek ' || i, hex(randomblob(512)) FROM n"_s.arg(extraKiB);
        if (!query.exec(sql))
            qFatal("cannot grow %s: %s", qPrintable(path), qPrintable(query.lastError().text()));
        if (!query.exec(u"INSERT INTO [RecipeSection] (recipeID, sectionID, place) SELECT "
                        u"(SELECT min(recipeID) FROM [Recipe]), sectionID, 100 + sectionID FROM "
                        u"[Section] WHERE title LIKE 'Dodatek %'"_s))
            qFatal("cannot link: %s", qPrintable(query.lastError().text()));
        // Keep the places 1 to n.
        query.exec(u"UPDATE [RecipeSection] SET place = (SELECT count(*) FROM [RecipeSection] o "
                   u"WHERE o.recipeID = [RecipeSection].recipeID AND o.recipeSectionID <= "
                   u"[RecipeSection].recipeSectionID)"_s);
    }
    QSqlDatabase::removeDatabase(name);
}

void Damage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot damage %s", qPrintable(path));
    const qint64 pageSize = 4096;
    const qint64 pages = file.size() / pageSize;
    // The last pages hold rows of the tables filled last; page 1 (the schema) stays whole.
    for (qint64 page = std::max<qint64>(2, pages - 3); page < pages; ++page) {
        file.seek(page * pageSize + 8);
        file.write(QByteArray(int(pageSize - 16), '\x5a'));
    }
}

void LeaveHalfSave(const QString &path)
{
    // The change runs on a copy, which is taken with its journal while the change is half-way:
    // no process holds the lock of what is left behind.
    const QString work = path + u".pisanje"_s;
    QFile::remove(work);
    if (!QFile::copy(path, work))
        qFatal("cannot copy %s", qPrintable(path));
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(work);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(work));
        QSqlQuery query(db);
        // A cache this small spills the changed pages into the file before the commit.
        for (const QString &sql : { u"PRAGMA cache_size = 1"_s, u"BEGIN"_s,
                 u"UPDATE [Section] SET instructions = instructions || hex(randomblob(3000))"_s,
                 u"UPDATE [Recipe] SET title = title || ' (napol)'"_s }) {
            if (!query.exec(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        }
        QFile::remove(path);
        QFile::remove(path + u"-journal"_s);
        if (!QFile::copy(work, path) || !QFile::copy(work + u"-journal"_s, path + u"-journal"_s))
            qFatal("cannot leave the half save");
        query.exec(u"ROLLBACK"_s);
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(work);
}

qint64 Recipes(const QString &path)
{
    return backups::CountRecipes(path);
}

int LaterStart(const QString &worker, const QString &key)
{
    QProcess later;
    later.start(worker, { u"raise"_s, key });
    if (!later.waitForStarted(10'000))
        qFatal("the later start does not start");
    QElapsedTimer waited;
    waited.start();
    while (later.state() != QProcess::NotRunning && waited.elapsed() < 10'000)
        QTest::qWait(10);
    return later.state() == QProcess::NotRunning ? later.exitCode() : -1;
}

} // namespace safetyFixture
