// What a user waits for in the search window, each beside its floor on a connection without the
// program's Slovenian text rules: the same statement run by SQLite alone, its rows read into
// nothing; the same search through the window beside those rows' texts put into the same list
// in one insertion. The window reads the values of every field as it opens: a field change
// and a letter of the filter are set beside the same rows, already in memory, put into the same
// list; a field chosen the moment the window opens beside its statement run by SQLite alone.
#include "BenchDatabase.h"
#include "Require.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "browser/frmMain.h"
#include "data/NoCaseIndexes.h"
#include "data/modDatabase.h"
#include "search/SearchStatement.h"
#include "search/frmFind.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace searchStatement;

namespace {

using bench::Require;

// A read-only connection of SQLite's own. Its page cache is as big as the program's on the same
// file, or a big cookbook would be read from disk again and again where the program reads it
// once.
class PlainConnection
{
public:
    // SQLite's own LIKE and NOCASE, or the program's Slovenian ones, which give the rows and
    // the order the program shows.
    enum class TextRules { Sqlite, Program };

    explicit PlainConnection(const QString &path, TextRules rules = TextRules::Sqlite)
    {
        Require(sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr)
                == SQLITE_OK,
            "cannot open the cookbook");
        QStringList keptIndexes;
        Require(rules == TextRules::Sqlite
                || noCaseIndexes::RegisterTextRules(m_db, keptIndexes) == SQLITE_OK,
            "cannot register the text rules");
        bench::UseCookbook(path);
        const QByteArray cacheSize = u"PRAGMA cache_size = "_s.toUtf8()
            + modDatabase::GetRecordset(u"PRAGMA cache_size;"_s).field(0).toByteArray();
        Require(sqlite3_exec(m_db, cacheSize.constData(), nullptr, nullptr, nullptr) == SQLITE_OK,
            sqlite3_errmsg(m_db));
    }
    ~PlainConnection() { sqlite3_close(m_db); }
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;

    // The caller owns the returned statement and must finalize it. Values are bound as text
    // whatever type the variant holds, in list order.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params = {})
    {
        sqlite3_stmt *statement = nullptr;
        Require(sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr)
                == SQLITE_OK,
            sqlite3_errmsg(m_db));
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray text = params.at(i).toString().toUtf8();
            // SQLite numbers parameters from 1, the list from 0. SQLITE_TRANSIENT makes SQLite
            // take its own copy, which is needed because the byte array dies at the end of each
            // pass while the statement is stepped later.
            sqlite3_bind_text(
                statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        return statement;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Copies the column into a QString, since SQLite's pointer is valid only until the next step or
// finalize. A NULL column comes as a null pointer with length 0 and gives a null string.
QString Text(sqlite3_stmt *query, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, column)),
        sqlite3_column_bytes(query, column));
}

// The texts of the statement's rows straight from SQLite, for the list's own rows: they cost
// less than plain tree widget items, and the list's one insertion selects the first row as the
// window shows it. No column is measured.
QList<QStringList> TextRows(sqlite3_stmt *query, int columns)
{
    QList<QStringList> rows;
    while (sqlite3_step(query) == SQLITE_ROW) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column)
            texts.append(Text(query, column));
        rows.append(std::move(texts));
    }
    sqlite3_finalize(query);
    return rows;
}

// Preparing and finalizing are part of the measured work. Fetching the text of the four columns
// makes SQLite produce the values, and DoNotOptimize keeps the compiler from dropping the unused
// results.
void ReadIntoNothing(PlainConnection &connection, const Statement &statement)
{
    sqlite3_stmt *query = connection.prepare(statement.sql, statement.params);
    while (sqlite3_step(query) == SQLITE_ROW)
        for (int column = 0; column < 4; ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(query, column));
    sqlite3_finalize(query);
}

// The searches measured, by the fields a user would fill.
Criteria Search(int kind)
{
    Criteria criteria;
    switch (kind) {
    case 0:
        criteria.fields.at(fldIngredient).values = { u"skut"_s };
        break;
    case 1:
        criteria.fields.at(fldSectionTitle).values = { u"krema"_s };
        break;
    case 2:
        criteria.fields.at(fldInstructions).values = { u"pokrijemo"_s };
        break;
    case 3:
        criteria.fields.at(fldIngredient).values = { u"kvas"_s };
        criteria.fields.at(fldInstructions).values = { u"testo"_s };
        break;
    default:
        criteria.fields.at(fldIngredient).values = { u"tartuf"_s };
        break;
    }
    return criteria;
}

// The last search looks for an ingredient that only one recipe holds.
QString CookbookFor(const benchmark::State &state)
{
    const int recipes = int(state.range(0));
    return state.range(1) == 4 ? bench::CookbookWithRareIngredient(recipes)
                               : bench::CookbookWithRecipes(recipes);
}

// Building the statement is inside the timing here, while the floor builds it once before its
// loop. The attribute keeps this a real call in the timed loop.
[[gnu::noinline]] int RunSearch(const Criteria &criteria)
{
    const Statement statement = GenerateStatement(criteria);
    Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params);
    return rs.recordCount();
}

void BM_Search(benchmark::State &state)
{
    bench::UseCookbook(CookbookFor(state));
    const Criteria criteria = Search(int(state.range(1)));
    int rows = 0;
    for (auto _ : state)
        rows = RunSearch(criteria);
    state.counters["rows"] = rows;
}

void BM_Search_Floor(benchmark::State &state)
{
    PlainConnection connection(CookbookFor(state));
    const Statement statement = GenerateStatement(Search(int(state.range(1))));
    for (auto _ : state)
        ReadIntoNothing(connection, statement);
}

// The same searches as a user runs them: "Išči" in the window, the rows in its result list.
void BM_SearchWindow(benchmark::State &state)
{
    bench::UseCookbook(CookbookFor(state));
    frmFind window;
    auto *criteria = window.findChild<ListView *>(u"lstCriteria"_s);
    auto *filter = window.findChild<TextBox *>(u"txtFilter"_s);
    auto *add = window.findChild<QPushButton *>(u"cmdAdd"_s);
    auto *find = window.findChild<QPushButton *>(u"cmdFind"_s);
    auto *results = window.findChild<ListView *>(u"lstResults"_s);
    Require(criteria && filter && add && find && results, "no search controls");
    const Criteria search = Search(int(state.range(1)));
    for (int field = 0; field < kFieldCount; ++field) {
        if (search.fields.at(field).values.isEmpty())
            continue;
        emit criteria->itemClick(criteria->topLevelItem(field));
        for (const QString &value : search.fields.at(field).values) {
            filter->setText(value);
            add->click();
        }
    }
    for (auto _ : state)
        find->click();
    state.counters["rows"] = results->topLevelItemCount();
}

double ResidentMegabytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Not a time: what the rows of a search hold in the search window's result list, and what stays
// of the window once it is closed, over what the program held before it opened.
void BM_SearchWindowMemory(benchmark::State &state)
{
    bench::UseCookbook(CookbookFor(state));
    const QString value = Search(int(state.range(1))).fields.at(fldIngredient).values.value(0);
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        auto window = std::make_unique<frmFind>();
        auto *criteria = window->findChild<ListView *>(u"lstCriteria"_s);
        auto *filter = window->findChild<TextBox *>(u"txtFilter"_s);
        auto *add = window->findChild<QPushButton *>(u"cmdAdd"_s);
        auto *find = window->findChild<QPushButton *>(u"cmdFind"_s);
        auto *results = window->findChild<ListView *>(u"lstResults"_s);
        Require(criteria && filter && add && find && results, "no search controls");
        emit criteria->itemClick(criteria->topLevelItem(fldIngredient));
        filter->setText(value);
        add->click();
        find->click();
        const double searched = ResidentMegabytes();
        results->removeAll();
        malloc_trim(0);
        state.counters["result rows MB"] = searched - ResidentMegabytes();
        window.reset();
        state.counters["closed MB"] = ResidentMegabytes() - before;
    }
}

// Not a time: the whole program's memory at 250,000 recipes, in megabytes, as a user meets it:
// the main window idle, then with the search window open after a search with one hit and one
// with 50,000, then once the search window is closed.
void BM_MemoryAfterSearches(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRareIngredient(int(state.range(0))));
    for (auto _ : state) {
        frmMain main;
        main.show();
        QApplication::processEvents();
        state.counters["idle MB"] = ResidentMegabytes();
        auto window = std::make_unique<frmFind>(&main);
        window->show();
        auto *criteria = window->findChild<ListView *>(u"lstCriteria"_s);
        auto *filter = window->findChild<TextBox *>(u"txtFilter"_s);
        auto *add = window->findChild<QPushButton *>(u"cmdAdd"_s);
        auto *remove = window->findChild<QPushButton *>(u"cmdDelete"_s);
        auto *selected = window->findChild<ListView *>(u"lstSelected"_s);
        auto *find = window->findChild<QPushButton *>(u"cmdFind"_s);
        auto *results = window->findChild<ListView *>(u"lstResults"_s);
        Require(criteria && filter && add && remove && selected && find && results,
            "no search controls");
        emit criteria->itemClick(criteria->topLevelItem(fldIngredient));
        for (const QString &value : { u"tartuf"_s, u"skut"_s }) {
            while (selected->topLevelItemCount() > 0)
                remove->click();
            filter->setText(value);
            add->click();
            find->click();
            QApplication::processEvents();
        }
        state.counters["rows"] = results->topLevelItemCount();
        state.counters["searched MB"] = ResidentMegabytes();
        window.reset();
        QApplication::processEvents();
        state.counters["closed MB"] = ResidentMegabytes();
    }
}

void BM_SearchWindow_Floor(benchmark::State &state)
{
    PlainConnection connection(CookbookFor(state), PlainConnection::TextRules::Program);
    const Statement statement = GenerateStatement(Search(int(state.range(1))));
    ListView list;
    for (int column = 0; column < 4; ++column)
        list.addColumn(u"Stolpec"_s, 2000);
    for (auto _ : state) {
        sqlite3_stmt *query = connection.prepare(statement.sql, statement.params);
        list.QTreeWidget::clear();
        list.addItems({}, TextRows(query, 4));
    }
}

// An empty cookbook with 20,000 ingredients, made once.
QString CookbookWithIngredients()
{
    // Static, so the folder and its file last until the process ends and later calls find the
    // cookbook already there.
    static QTemporaryDir folder;
    const QString path = folder.filePath(u"ingredients.mdb"_s);
    if (QFileInfo::exists(path))
        return path;
    Require(QProcess::execute(QString::fromUtf8(JEDILKO_DB_TOOL), { u"create"_s, path }) == 0,
        "jedilko-db create failed");
    sqlite3 *db = nullptr;
    Require(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK, "cannot open");
    // One transaction around the inserts; otherwise SQLite would commit each of the 20,000 rows
    // separately.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [Ingredient] (name) VALUES (?)", -1, &insert, nullptr);
    const QStringList stems = { u"Čebula"_s, u"špinača"_s, u"Krompir"_s, u"žafran"_s, u"Korenje"_s,
        u"Ščepec soli"_s, u"Rdeča pesa"_s, u"moka"_s };
    for (int i = 0; i < 20000; ++i) {
        // 7919 shares no factor with 20000, so each number from 0 to 19999 comes up exactly once,
        // but scattered: i = 1 gives "špinača 7919", i = 3 gives 23757 % 20000, so "žafran 3757".
        // Names are therefore unique and not inserted in sorted order. The largest product, about
        // 158 million, fits an int.
        const QByteArray name
            = (stems.at(i % stems.size()) + u' ' + QString::number(i * 7919 % 20000)).toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A stepped statement must be reset before it can be bound again for the next name.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// With plain LIKE, "ra" occurs only in the "žafran" names, 2,500 of the generated ones, and "ča 1"
// only in "špinača" names whose number starts with 1.
const char *const kFilters[] = { "", "ra", "ča 1" };

// The search window on "Sestavine", its filter box typed into.
void BM_AvailableValues(benchmark::State &state)
{
    bench::UseCookbook(CookbookWithIngredients());
    frmFind window;
    window.show();
    auto *criteria = window.findChild<ListView *>(u"lstCriteria"_s);
    auto *filter = window.findChild<TextBox *>(u"txtFilter"_s);
    auto *available = window.findChild<ListView *>(u"lstAvailable"_s);
    Require(criteria && filter && available, "no search controls");
    const QString text = QString::fromUtf8(kFilters[state.range(0)]);
    filter->setText(u"x"_s);
    emit criteria->itemClick(criteria->topLevelItem(fldIngredient));
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        filter->blockSignals(true);
        filter->setText(u"x"_s);
        filter->blockSignals(false);
        state.ResumeTiming();
        filter->setText(text);
        QApplication::processEvents();
    }
    state.counters["rows"] = available->topLevelItemCount();
}

// The values of the field as the search window shows them: the rows of its statement through the
// program's connection, read once before the timing.
QStringList StatementValues(Field field, const QString &filter)
{
    const Statement statement = AvailableStatement(field, filter);
    QStringList values;
    for (Recordset rs = modDatabase::GetRecordset(statement.sql, statement.params); !rs.isEOF();
         rs.moveNext())
        values.append(rs.field(0).toString());
    return values;
}

// The floor's list, shown as the window shows its own.
struct FloorList
{
    FloorList()
    {
        list.addColumn({}, 3900);
        list.show();
        QApplication::processEvents();
    }
    // Plain items straight into the tree widget, the first one selected as the window shows it,
    // painted: nothing of the list view's own in between.
    void fill(const QStringList &values)
    {
        list.QTreeWidget::clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(values.size());
        for (const QString &value : values)
            items.append(new QTreeWidgetItem(QStringList { value }));
        list.addTopLevelItems(items);
        if (!items.isEmpty())
            list.setCurrentItem(items.first());
        QApplication::processEvents();
    }
    ListView list;
};

// On every turn the list shows before, untimed, and is then filled with after.
void TimeFill(benchmark::State &state, const QStringList &before, const QStringList &after)
{
    FloorList floor;
    for (auto _ : state) {
        state.PauseTiming();
        floor.fill(before);
        state.ResumeTiming();
        floor.fill(after);
    }
    state.counters["rows"] = floor.list.topLevelItemCount();
}

// The search window on a big cookbook, shown, with each field's values read once: the reads it
// began on opening have ended.
struct ShownWindow
{
    explicit ShownWindow(int recipes)
    {
        bench::UseCookbook(bench::CookbookWithRecipes(recipes));
        window = std::make_unique<frmFind>();
        window->show();
        criteria = window->findChild<ListView *>(u"lstCriteria"_s);
        filter = window->findChild<TextBox *>(u"txtFilter"_s);
        available = window->findChild<ListView *>(u"lstAvailable"_s);
        Require(criteria && filter && available, "no search controls");
        for (int field = 0; field < kFieldCount; ++field)
            pick(field);
    }
    void pick(int field)
    {
        emit criteria->itemClick(criteria->topLevelItem(field));
        QApplication::processEvents();
    }
    std::unique_ptr<frmFind> window;
    ListView *criteria = nullptr;
    TextBox *filter = nullptr;
    ListView *available = nullptr;
};

// A field change in the search window of a big cookbook: its values into the value list.
void BM_FieldValues(benchmark::State &state)
{
    ShownWindow shown(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shown.pick(fldGroup);
        state.ResumeTiming();
        shown.pick(int(state.range(1)));
    }
    state.counters["rows"] = shown.available->topLevelItemCount();
}

// The same values, already in memory, into the same list.
void BM_FieldValues_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const QStringList values = StatementValues(Field(state.range(1)), QString());
    TimeFill(state, {}, values);
}

// The worst case: the field chosen the moment the window has opened, before the reads it began
// have ended.
void BM_FieldValuesOnOpening(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<frmFind>();
        window->show();
        auto *criteria = window->findChild<ListView *>(u"lstCriteria"_s);
        auto *available = window->findChild<ListView *>(u"lstAvailable"_s);
        Require(criteria && available, "no search controls");
        state.ResumeTiming();
        emit criteria->itemClick(criteria->topLevelItem(int(state.range(1))));
        QApplication::processEvents();
        state.PauseTiming();
        rows = available->topLevelItemCount();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// Not a floor: the window picks up reads it began on opening, so no plain work does the same.
// For scale, the field's statement run by SQLite alone, its rows straight into the same list.
void BM_FieldStatementAlone(benchmark::State &state)
{
    PlainConnection connection(
        bench::CookbookWithRecipes(int(state.range(0))), PlainConnection::TextRules::Program);
    const Statement statement = AvailableStatement(Field(state.range(1)), QString());
    FloorList floor;
    for (auto _ : state) {
        state.PauseTiming();
        floor.fill({});
        state.ResumeTiming();
        sqlite3_stmt *query = connection.prepare(statement.sql, statement.params);
        QStringList values;
        while (sqlite3_step(query) == SQLITE_ROW)
            values.append(Text(query, 0));
        sqlite3_finalize(query);
        floor.fill(values);
    }
    state.counters["rows"] = floor.list.topLevelItemCount();
}

// The rows of the statement for that filter, already in memory, into the same list.
void BM_AvailableValues_Floor(benchmark::State &state)
{
    bench::UseCookbook(CookbookWithIngredients());
    const QStringList values
        = StatementValues(fldIngredient, QString::fromUtf8(kFilters[state.range(0)]));
    TimeFill(state, {}, values);
}

// The letters a user types into the filter box of a field with many values, and takes back.
const std::pair<const char16_t *, const char16_t *> kLetters[] = {
    { u"", u"k" },
    { u"k", u"ko" },
    { u"ko", u"kor" },
    { u"kor", u"koro" },
    { u"", u"č" },
    { u"k", u"" },
};

std::string LetterLabel(int step)
{
    const QString label = u'"' + QString::fromUtf16(kLetters[step].first) + u"\" → \""_s
        + QString::fromUtf16(kLetters[step].second) + u'"';
    return label.toStdString();
}

// A letter typed into (or taken from) the filter box of the search window on a big cookbook.
void BM_FilterLetter(benchmark::State &state)
{
    ShownWindow shown(int(state.range(0)));
    const auto &step = kLetters[state.range(2)];
    shown.pick(int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        shown.filter->setText(QString::fromUtf16(step.first));
        QApplication::processEvents();
        state.ResumeTiming();
        shown.filter->setText(QString::fromUtf16(step.second));
        QApplication::processEvents();
    }
    state.counters["rows"] = shown.available->topLevelItemCount();
    state.SetLabel(LetterLabel(int(state.range(2))));
}

// The rows of the field's statement for the new text, already in memory, into the same list.
void BM_FilterLetter_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const auto &step = kLetters[state.range(2)];
    const Field field = Field(state.range(1));
    const QStringList before = StatementValues(field, QString::fromUtf16(step.first));
    const QStringList after = StatementValues(field, QString::fromUtf16(step.second));
    TimeFill(state, before, after);
    state.SetLabel(LetterLabel(int(state.range(2))));
}

void Letters(benchmark::internal::Benchmark *b)
{
    for (int field : { fldRecipeTitle, fldSectionTitle })
        for (int step = 0; step < int(std::size(kLetters)); ++step)
            b->Args({ 250000, field, step });
    b->ArgNames({ "recipes", "field", "letter" });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Searches(benchmark::internal::Benchmark *b)
{
    for (int recipes : { 10000, 50000, 250000 })
        for (int kind = 0; kind < 5; ++kind)
            b->Args({ recipes, kind });
    b->ArgNames({ "recipes", "search" });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The two fields with the most values, at 250,000 recipes.
void ManyValues(benchmark::internal::Benchmark *b)
{
    b->ArgsProduct({ { 250000 }, { fldRecipeTitle, fldSectionTitle } });
    b->ArgNames({ "recipes", "field" });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The argument is an index into kFilters, so this bound must change together with that array.
void Filters(benchmark::internal::Benchmark *b)
{
    for (int filter = 0; filter < 3; ++filter)
        b->Arg(filter);
    b->ArgNames({ "filter" });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Search)->Apply(Searches);
BENCHMARK(BM_Search_Floor)->Apply(Searches);
BENCHMARK(BM_SearchWindow)->Apply(Searches);
BENCHMARK(BM_SearchWindow_Floor)->Apply(Searches);
BENCHMARK(BM_SearchWindowMemory)
    ->Args({ 250000, 0 })
    ->ArgNames({ "recipes", "search" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryAfterSearches)
    ->Arg(250000)
    ->ArgNames({ "recipes" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldValues)->Apply(ManyValues);
BENCHMARK(BM_FieldValues_Floor)->Apply(ManyValues);
BENCHMARK(BM_FieldValuesOnOpening)->Apply(ManyValues);
BENCHMARK(BM_FieldStatementAlone)->Apply(ManyValues);
BENCHMARK(BM_AvailableValues)->Apply(Filters);
BENCHMARK(BM_AvailableValues_Floor)->Apply(Filters);
BENCHMARK(BM_FilterLetter)->Apply(Letters);
BENCHMARK(BM_FilterLetter_Floor)->Apply(Letters);
