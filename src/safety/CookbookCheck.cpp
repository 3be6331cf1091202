#include "safety/CookbookCheck.h"

#include "safety/OnlineCopy.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace cookbookCheck {

namespace {

QString text(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// Runs sql and hands each row to describe; a failing statement is itself a finding.
void eachRow(sqlite3 *db, const char *sql, QStringList &findings,
    const std::function<QString(sqlite3_stmt *)> &describe)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(statement)) != SQLITE_ROW)
            break;
        const QString finding = describe(statement);
        if (!finding.isEmpty())
            findings << finding;
    }
    if (rc != SQLITE_DONE)
        findings << u"Preverjanja ni mogoče izvesti: "_s + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
}

} // namespace

QStringList Check(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return { u"Datoteka ne obstaja: "_s + path };
    // Else what a killed save left half-written would count as damage.
    onlineCopy::PlayBackJournal(path);
    sqlite3 *db = nullptr;
    QStringList findings;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        findings << u"Datoteke ni mogoče odpreti: "_s + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return findings;
    }
    eachRow(db, "PRAGMA integrity_check", findings, [](sqlite3_stmt *row) -> QString {
        const QString message = text(row, 0);
        return message == u"ok"_s ? QString() : u"Celovitost: "_s + message;
    });
    // A file that is not a database at all says so once, in the first check.
    if (!findings.isEmpty() && findings.first().startsWith(u"Preverjanja"_s)) {
        sqlite3_close_v2(db);
        return findings;
    }
    eachRow(db, "PRAGMA foreign_key_check", findings, [](sqlite3_stmt *row) -> QString {
        return u"Tabela "_s % text(row, 0) % u", vrstica "_s % text(row, 1)
            % u": sklic na tabelo "_s % text(row, 2) % u" kaže v prazno."_s;
    });
    eachRow(db,
        "SELECT recipeID, title FROM [Recipe] AS r WHERE NOT EXISTS "
        "(SELECT 1 FROM [RecipeSection] AS rs WHERE rs.recipeID = r.recipeID) ORDER BY recipeID",
        findings, [](sqlite3_stmt *row) -> QString {
            return u"Recept "_s % text(row, 0) % u" »"_s % text(row, 1)
                % u"« nima nobenega razdelka."_s;
        });
    eachRow(db,
        "SELECT recipeID, group_concat(place, ', ') FROM "
        "(SELECT recipeID, place FROM [RecipeSection] ORDER BY recipeID, place) "
        "GROUP BY recipeID HAVING min(place) <> 1 OR max(place) <> count(*) "
        "OR count(DISTINCT place) <> count(*) ORDER BY recipeID",
        findings, [](sqlite3_stmt *row) -> QString {
            return u"Recept "_s % text(row, 0) % u": razdelki so na mestih "_s % text(row, 1)
                % u" namesto od 1 naprej brez vrzeli."_s;
        });
    eachRow(db,
        "SELECT si.sectionIngredientID, si.sectionID, "
        "si.unitID IS NULL OR u.unitID IS NULL, si.ingredientID IS NULL OR i.ingredientID IS NULL "
        "FROM [SectionIngredient] AS si "
        "LEFT JOIN [Unit] AS u ON u.unitID = si.unitID "
        "LEFT JOIN [Ingredient] AS i ON i.ingredientID = si.ingredientID "
        "WHERE u.unitID IS NULL OR i.ingredientID IS NULL ORDER BY si.sectionIngredientID",
        findings, [](sqlite3_stmt *row) -> QString {
            const bool noUnit = sqlite3_column_int(row, 2) != 0;
            const bool noIngredient = sqlite3_column_int(row, 3) != 0;
            const QString what = noUnit && noIngredient ? u"enote in sestavine"_s
                : noUnit                                ? u"enote"_s
                                                        : u"sestavine"_s;
            return u"Vrstica sestavine "_s % text(row, 0) % u" razdelka "_s % text(row, 1)
                % u" nima "_s % what % u'.';
        });
    sqlite3_close_v2(db);
    return findings;
}

} // namespace cookbookCheck
