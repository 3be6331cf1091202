// Converting a cookbook of Jedilko for Windows, beside its floor: the same tables read through
// libmdb into nothing, plus the same rows inserted with prepared statements in one transaction.
#include "BenchDatabase.h"
#include "Require.h"
#include "access/Conversion.h"
#include "access/CookbookTables.h"
#include "access/JetCookbook.h"
#include "access/MdbDatabase.h"
#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <glib.h>
#include <mdbtools.h>
#include <sqlite3.h>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::Require;

// The Jet 4 file of that many recipes, each with two sections of three lines, made once.
QString AccessCookbook(int recipes)
{
    const QString path = bench::DataFolder() + u"/access-"_s + QString::number(recipes) + u".mdb"_s;
    if (QFileInfo::exists(path))
        return path;
    const QString making = path + u".making"_s;
    Require(JetCookbook::Generated(recipes).write(making), "cannot write the Access cookbook");
    Require(QFile::rename(making, path), "cannot name the Access cookbook");
    return path;
}

void BM_ConvertAccessCookbook(benchmark::State &state)
{
    const QString source = AccessCookbook(static_cast<int>(state.range(0)));
    QTemporaryDir folder(bench::DataFolder() + u"/convert-XXXXXX"_s);
    const QString target = folder.filePath(u"Nova.mdb"_s);
    for (auto _ : state) {
        QFile::remove(target);
        benchmark::DoNotOptimize(conversion::Convert(source, target));
    }
}

using Cell = std::variant<std::monostate, qint64, QByteArray>;
using Rows = std::vector<std::vector<Cell>>;

Cell key(qint64 value)
{
    return value == cookbookTables::kNull ? Cell {} : Cell { value };
}

Cell text(const QString &value, bool mayBeNull)
{
    return value.isEmpty() && mayBeNull ? Cell {} : Cell { value.toUtf8() };
}

struct Insert
{
    const char *sql;
    Rows rows;
};

// The rows of the file as the conversion writes them, read once before the measuring.
std::vector<Insert> RowsOf(const QString &path)
{
    const mdb::Database database(path);
    const cookbookTables::Cookbook book = cookbookTables::Read(database, [] {});
    std::vector<Insert> inserts;
    const auto entries = [&](const char *sql, const QList<cookbookTables::Entry> &list) {
        Insert insert { sql, {} };
        for (const auto &row : list)
            insert.rows.push_back(
                { key(row.id), text(row.name, false), text(row.description, true) });
        inserts.push_back(std::move(insert));
    };
    entries("INSERT INTO [Group] (groupID, name, description) VALUES (?, ?, ?)", book.groups);
    Insert types { "INSERT INTO [Type] (typeID, groupID, name, description) VALUES (?, ?, ?, ?)",
        {} };
    for (const auto &row : book.types)
        types.rows.push_back(
            { key(row.id), key(row.groupID), text(row.name, false), text(row.description, true) });
    inserts.push_back(std::move(types));
    entries("INSERT INTO [Source] (sourceID, name, description) VALUES (?, ?, ?)", book.sources);
    entries("INSERT INTO [Unit] (unitID, name, description) VALUES (?, ?, ?)", book.units);
    entries("INSERT INTO [Ingredient] (ingredientID, name, description) VALUES (?, ?, ?)",
        book.ingredients);
    Insert recipes { "INSERT INTO [Recipe] (recipeID, typeID, sourceID, title) VALUES (?, ?, ?, ?)",
        {} };
    for (const auto &row : book.recipes)
        recipes.rows.push_back(
            { key(row.id), key(row.typeID), key(row.sourceID), text(row.title, false) });
    inserts.push_back(std::move(recipes));
    Insert sections { "INSERT INTO [Section] (sectionID, title, instructions) VALUES (?, ?, ?)",
        {} };
    for (const auto &row : book.sections)
        sections.rows.push_back(
            { key(row.id), text(row.title, true), text(row.instructions, false) });
    inserts.push_back(std::move(sections));
    Insert links { "INSERT INTO [RecipeSection] (recipeSectionID, recipeID, sectionID, place) "
                   "VALUES (?, ?, ?, ?)",
        {} };
    for (const auto &row : book.recipeSections)
        links.rows.push_back(
            { key(row.id), key(row.recipeID), key(row.sectionID), key(row.place) });
    inserts.push_back(std::move(links));
    Insert lines { "INSERT INTO [SectionIngredient] (sectionIngredientID, sectionID, "
                   "ingredientID, unitID, amount) VALUES (?, ?, ?, ?, ?)",
        {} };
    for (const auto &row : book.sectionIngredients)
        lines.rows.push_back({ key(row.id), key(row.sectionID), key(row.ingredientID),
            key(row.unitID), key(row.amount) });
    inserts.push_back(std::move(lines));
    return inserts;
}

void ReadIntoNothing(const QString &path)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    Require(mdb && mdb_read_catalog(mdb, MDB_TABLE), "libmdb cannot open the file");
    for (const QString &name : cookbookTables::TableNames()) {
        QByteArray tableName = name.toUtf8();
        MdbTableDef *table = mdb_read_table_by_name(mdb, tableName.data(), MDB_TABLE);
        Require(table && mdb_read_columns(table), "libmdb cannot read a table");
        mdb_rewind_table(table);
        while (mdb_fetch_row(table))
            benchmark::DoNotOptimize(table->cur_row);
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
}

void InsertAll(const QString &path, const std::vector<Insert> &inserts)
{
    schema::CreateDatabaseFile(path);
    sqlite3 *db = nullptr;
    Require(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK,
        "cannot open the new file");
    Require(sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr,
                nullptr, nullptr)
            == SQLITE_OK,
        "cannot begin");
    for (const Insert &insert : inserts) {
        sqlite3_stmt *statement = nullptr;
        Require(
            sqlite3_prepare_v2(db, insert.sql, -1, &statement, nullptr) == SQLITE_OK, "prepare");
        for (const auto &row : insert.rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                const int at = static_cast<int>(i) + 1;
                if (const auto *number = std::get_if<qint64>(&row[i]))
                    sqlite3_bind_int64(statement, at, *number);
                else if (const auto *bytes = std::get_if<QByteArray>(&row[i]))
                    sqlite3_bind_text(statement, at, bytes->constData(),
                        static_cast<int>(bytes->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(statement, at);
            }
            Require(sqlite3_step(statement) == SQLITE_DONE, "insert");
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    Require(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    sqlite3_close(db);
}

void BM_ConvertAccessCookbook_Floor(benchmark::State &state)
{
    const QString source = AccessCookbook(static_cast<int>(state.range(0)));
    const std::vector<Insert> inserts = RowsOf(source);
    QTemporaryDir folder(bench::DataFolder() + u"/convert-XXXXXX"_s);
    const QString target = folder.filePath(u"Nova.mdb"_s);
    for (auto _ : state) {
        QFile::remove(target);
        ReadIntoNothing(source);
        InsertAll(target, inserts);
    }
}

} // namespace

BENCHMARK(BM_ConvertAccessCookbook)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertAccessCookbook_Floor)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
