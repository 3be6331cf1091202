// Importing a JSON file of 10,000 recipes, made by the export of a generated cookbook, into an
// empty cookbook, beside its floor: the same file parsed by Qt's JSON reader into nothing, plus
// the same rows inserted with prepared statements through SQLite's C interface in one
// transaction.
#include "BenchDatabase.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "exchange/RecipeDraftStore.h"
#include "exchange/RecipeExport.h"
#include "exchange/RecipeReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The export of the generated cookbook, made once.
const QByteArray &ExportedFile(int recipes)
{
    static QHash<int, QByteArray> files;
    if (!files.contains(recipes)) {
        bench::UseCookbook(bench::CookbookWithRecipes(recipes));
        files.insert(recipes, exchange::WriteRecipes(exchange::ExportScope::All, 0));
        modDatabase::CloseConnection();
    }
    return files[recipes];
}

// An empty cookbook with one group and one subgroup (key 1), made once and copied for each run.
QString EmptyCookbook()
{
    const QString path = QDir(QFileInfo(bench::CookbookWithRecipes(1000)).absolutePath())
                             .filePath(u"import-empty.mdb"_s);
    if (!QFileInfo::exists(path)) {
        schema::CreateDatabaseFile(path);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"import-empty"_s);
            db.setDatabaseName(path);
            if (!db.open())
                throw std::runtime_error("cannot open the empty cookbook");
            QSqlQuery query(db);
            query.exec(u"INSERT INTO [Group] (name) VALUES ('Uvoženi recepti')"_s);
            query.exec(u"INSERT INTO [Type] (groupID, name) VALUES (1, 'Uvoženo')"_s);
        }
        QSqlDatabase::removeDatabase(u"import-empty"_s);
    }
    return path;
}

QString FreshCopy()
{
    const QString copy = EmptyCookbook() + u".run"_s;
    QFile::remove(copy);
    if (!QFile::copy(EmptyCookbook(), copy))
        throw std::runtime_error("cannot copy the empty cookbook");
    return copy;
}

void BM_ImportJsonFile(benchmark::State &state)
{
    const QByteArray &file = ExportedFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench::UseCookbook(FreshCopy());
        state.ResumeTiming();
        const exchange::ReadResult read = exchange::readRecipes(file, u"recepti.json"_s, QString());
        const QList<qint64> stored = exchange::storeRecipes(read.recipes, 1);
        if (stored.size() != state.range(0))
            throw std::runtime_error("not every recipe was imported");
        state.PauseTiming();
        modDatabase::CloseConnection();
        state.ResumeTiming();
    }
}

// The rows of the file, worked out before the floor runs: the floor only inserts them.
struct Rows
{
    QList<QByteArray> sources, units, ingredients;
    struct Line
    {
        int amount, unit, ingredient;
    };
    struct Section
    {
        QByteArray title, instructions;
        QList<Line> lines;
    };
    struct Recipe
    {
        int source;
        QByteArray title;
        QList<Section> sections;
    };
    QList<Recipe> recipes;
};

Rows RowsOf(const QByteArray &file)
{
    Rows rows;
    QHash<QString, int> sources, units, ingredients;
    const auto index
        = [](QHash<QString, int> &known, QList<QByteArray> &list, const QString &name) {
              const auto found = known.constFind(name);
              if (found != known.constEnd())
                  return *found;
              list.append(name.toUtf8());
              return *known.insert(name, int(list.size()));
          };
    for (const exchange::ImportedRecipe &recipe :
        exchange::readRecipes(file, u"recepti.json"_s, QString()).recipes) {
        Rows::Recipe row { index(sources, rows.sources, recipe.source), recipe.title.toUtf8(), {} };
        for (const exchange::ImportedSection &section : recipe.sections) {
            Rows::Section s { recipe.sections.size() > 1 ? section.title.toUtf8() : QByteArray(),
                section.instructions.toUtf8(), {} };
            for (const exchange::ImportedLine &line : section.lines)
                s.lines.append({ line.amount, index(units, rows.units, line.unit),
                    index(ingredients, rows.ingredients, line.ingredient) });
            row.sections.append(s);
        }
        rows.recipes.append(row);
    }
    return rows;
}

void Check(int result, sqlite3 *db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_ImportJsonFile_Floor(benchmark::State &state)
{
    const QByteArray &file = ExportedFile(int(state.range(0)));
    const Rows rows = RowsOf(file);
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = FreshCopy().toUtf8();
        state.ResumeTiming();
        benchmark::DoNotOptimize(QJsonDocument::fromJson(file).isArray());

        sqlite3 *db = nullptr;
        Check(sqlite3_open(path.constData(), &db), db);
        Check(sqlite3_exec(db, "PRAGMA foreign_keys = ON; BEGIN", nullptr, nullptr, nullptr), db);
        const auto prepare = [db](const char *sql) {
            sqlite3_stmt *statement = nullptr;
            Check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db);
            return statement;
        };
        sqlite3_stmt *source = prepare("INSERT INTO [Source] (name) VALUES (?)");
        sqlite3_stmt *unit = prepare("INSERT INTO [Unit] (name) VALUES (?)");
        sqlite3_stmt *ingredient = prepare("INSERT INTO [Ingredient] (name) VALUES (?)");
        sqlite3_stmt *recipe
            = prepare("INSERT INTO [Recipe] (typeID, sourceID, title) VALUES (1, ?, ?)");
        sqlite3_stmt *section
            = prepare("INSERT INTO [Section] (title, instructions) VALUES (?, ?)");
        sqlite3_stmt *link
            = prepare("INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (?, ?, ?)");
        sqlite3_stmt *line = prepare("INSERT INTO [SectionIngredient] (sectionID, ingredientID, "
                                     "unitID, amount) VALUES (?, ?, ?, ?)");
        const auto step = [db](sqlite3_stmt *statement) {
            Check(sqlite3_step(statement), db);
            sqlite3_reset(statement);
            return sqlite3_last_insert_rowid(db);
        };
        const auto text = [](sqlite3_stmt *statement, int column, const QByteArray &value) {
            if (value.isNull())
                sqlite3_bind_null(statement, column);
            else
                sqlite3_bind_text(
                    statement, column, value.constData(), int(value.size()), SQLITE_STATIC);
        };
        // The lists are new in an empty cookbook: their keys are 1, 2, 3, ... in order.
        for (const auto &[statement, names] : { std::pair { source, &rows.sources },
                 std::pair { unit, &rows.units }, std::pair { ingredient, &rows.ingredients } })
            for (const QByteArray &name : *names) {
                text(statement, 1, name);
                step(statement);
            }
        for (const Rows::Recipe &r : rows.recipes) {
            sqlite3_bind_int(recipe, 1, r.source);
            text(recipe, 2, r.title);
            const sqlite3_int64 recipeID = step(recipe);
            int place = 0;
            for (const Rows::Section &s : r.sections) {
                text(section, 1, s.title);
                text(section, 2, s.instructions);
                const sqlite3_int64 sectionID = step(section);
                sqlite3_bind_int64(link, 1, recipeID);
                sqlite3_bind_int64(link, 2, sectionID);
                sqlite3_bind_int(link, 3, ++place);
                step(link);
                for (const Rows::Line &l : s.lines) {
                    sqlite3_bind_int64(line, 1, sectionID);
                    sqlite3_bind_int(line, 2, l.ingredient);
                    sqlite3_bind_int(line, 3, l.unit);
                    sqlite3_bind_int(line, 4, l.amount);
                    step(line);
                }
            }
        }
        for (sqlite3_stmt *statement : { source, unit, ingredient, recipe, section, link, line })
            sqlite3_finalize(statement);
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
    }
}

} // namespace

BENCHMARK(BM_ImportJsonFile)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportJsonFile_Floor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
