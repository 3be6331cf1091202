// What a user waits for in the main window, each beside its floor: the same rows or queries
// with nothing of the program's own work around them.
#include "BenchDatabase.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "browser/frmMain.h"
#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QSqlDatabase &Database()
{
    return modDatabase::SharedConnection()->database();
}

void Require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// A recipe with five sections, as the node-click benchmark shows.
qint32 RecipeWithFiveSections()
{
    QSqlQuery query(Database());
    Require(query.exec(u"SELECT recipeID FROM [RecipeSection] GROUP BY recipeID "
                       "HAVING count(*) = 5 ORDER BY recipeID LIMIT 1"_s)
            && query.next(),
        "no recipe with five sections");
    return query.value(0).toInt();
}

void FillTreeWithOneQuery(TreeView &tree)
{
    tree.setUpdatesEnabled(false);
    tree.removeAll();
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    Require(query.exec(u"SELECT [Group].groupID, [Group].name, [Type].typeID, [Type].name, "
                       "[Recipe].recipeID, [Recipe].title "
                       "FROM ([Group] LEFT JOIN [Type] ON [Type].groupID = [Group].groupID) "
                       "LEFT JOIN [Recipe] ON [Recipe].typeID = [Type].typeID "
                       "ORDER BY [Group].name, [Group].groupID, [Type].name, [Type].typeID, "
                       "[Recipe].title"_s),
        "tree query failed");
    qint32 lastGroup = 0;
    qint32 lastType = 0;
    QString groupKey;
    QString typeKey;
    while (query.next()) {
        const qint32 groupID = query.value(0).toInt();
        if (groupID != lastGroup) {
            lastGroup = groupID;
            groupKey = u'G' + QString::number(groupID);
            tree.addNode(groupKey, query.value(1).toString(), true);
        }
        if (query.isNull(2))
            continue;
        const qint32 typeID = query.value(2).toInt();
        if (typeID != lastType) {
            lastType = typeID;
            typeKey = u'T' + QString::number(typeID);
            tree.addChild(groupKey, typeKey, query.value(3).toString(), true);
        }
        if (!query.isNull(4))
            tree.addChild(
                typeKey, u'R' + QString::number(query.value(4).toInt()), query.value(5).toString());
    }
    tree.setUpdatesEnabled(true);
}

void ReadRows(const QString &sql)
{
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    Require(query.exec(sql), "page query failed");
    const int columns = query.record().count();
    while (query.next())
        for (int column = 0; column < columns; ++column)
            benchmark::DoNotOptimize(query.value(column));
}

// The queries of a recipe page, their rows only read.
void ReadRecipePageRows(qint32 recipeID)
{
    const QString r = QString::number(recipeID);
    ReadRows(u"SELECT [Recipe].recipeID, [Recipe].title, [Type].name AS typeName, [Group].name "
             "AS groupName, [Source].name AS sourceName FROM (([Recipe] INNER JOIN [Type] ON "
             "[Recipe].typeID = [Type].typeID) INNER JOIN [Group] ON [Type].groupID = "
             "[Group].groupID) LEFT OUTER JOIN [Source] ON [Recipe].sourceID = [Source].sourceID "
             "WHERE recipeID = "_s
        + r + u";"_s);
    QSqlQuery sections(Database());
    Require(sections.exec(u"SELECT [RecipeSection].recipeID, [Section].sectionID, [Section].title, "
                          "[Section].instructions, [RecipeSection].place FROM [RecipeSection] "
                          "INNER JOIN [Section] ON [RecipeSection].sectionID = [Section].sectionID "
                          "WHERE recipeID = "_s
                + r + u" ORDER BY place;"_s),
        "section query failed");
    while (sections.next()) {
        benchmark::DoNotOptimize(sections.value(2));
        benchmark::DoNotOptimize(sections.value(3));
        ReadRows(u"SELECT [SectionIngredient].sectionID, [SectionIngredient].amount, [Unit].name "
                 "AS unitName, [Ingredient].name AS ingredientName FROM ([SectionIngredient] "
                 "INNER JOIN [Ingredient] ON [SectionIngredient].ingredientID = "
                 "[Ingredient].ingredientID) INNER JOIN [Unit] ON [SectionIngredient].unitID = "
                 "[Unit].unitID WHERE sectionID = "_s
            + sections.value(1).toString());
    }
}

// The queries of a group page, their rows only read.
void ReadGroupPageRows(qint32 groupID)
{
    const QString g = QString::number(groupID);
    ReadRows(u"SELECT name, description FROM [Group] WHERE groupID = "_s + g + u";"_s);
    QSqlQuery types(Database());
    Require(types.exec(u"SELECT typeID, name, description FROM [Type] WHERE groupID = "_s + g
                + u" ORDER BY name;"_s),
        "type query failed");
    while (types.next())
        ReadRows(u"SELECT title, recipeID FROM [Recipe] WHERE typeID = "_s
            + types.value(0).toString() + u" ORDER BY title;"_s);
}

qint32 FirstGroup()
{
    QSqlQuery query(Database());
    Require(query.exec(u"SELECT groupID FROM [Group] ORDER BY name LIMIT 1"_s) && query.next(),
        "no group");
    return query.value(0).toInt();
}

// Out of line, so that a profiler tells the benchmarked calls from the window's own start.
[[gnu::noinline]] void RebuildTree(frmMain &window)
{
    window.RefreshTreeView();
}

void BM_RefreshTreeView(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    frmMain window;
    for (auto _ : state)
        RebuildTree(window);
}

void BM_RefreshTreeView_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    TreeView tree;
    for (auto _ : state)
        FillTreeWithOneQuery(tree);
}

[[gnu::noinline]] void ClickSelectedNode(frmMain &window)
{
    window.tvRecipes_NodeClick();
}

void BM_NodeClick(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    frmMain window;
    auto *tree = window.findChild<TreeView *>(u"tvRecipes"_s);
    Require(tree, "no tvRecipes");
    modGeneral::SelectTreeViewItem(*tree, u'R' + QString::number(RecipeWithFiveSections()));
    for (auto _ : state)
        ClickSelectedNode(window);
}

void BM_NodeClick_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = RecipeWithFiveSections();
    for (auto _ : state)
        ReadRecipePageRows(recipeID);
}

void BM_StartUp(benchmark::State &state)
{
    const QString path = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        bench::UseCookbook(path);
        auto window = std::make_unique<frmMain>();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        modDatabase::CloseConnection();
        state.ResumeTiming();
    }
}

void BM_StartUp_Floor(benchmark::State &state)
{
    const QString path = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        bench::UseCookbook(path);
        auto tree = std::make_unique<TreeView>();
        FillTreeWithOneQuery(*tree);
        ReadGroupPageRows(FirstGroup());
        tree->show();
        QApplication::processEvents();
        state.PauseTiming();
        tree.reset();
        modDatabase::CloseConnection();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int recipes : { 1000, 10000, 100000, 250000 })
        b->Arg(recipes);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_RefreshTreeView)->Apply(Sizes);
BENCHMARK(BM_RefreshTreeView_Floor)->Apply(Sizes);
BENCHMARK(BM_NodeClick)->Apply(Sizes);
BENCHMARK(BM_NodeClick_Floor)->Apply(Sizes);
BENCHMARK(BM_StartUp)->Apply(Sizes);
BENCHMARK(BM_StartUp_Floor)->Apply(Sizes);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window stores its geometry; keep that away from the user's own settings.
    QTemporaryDir home;
    for (const char *variable : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        qputenv(variable, home.path().toUtf8());
    // The page file goes where the program puts it by default: the runtime folder, which a
    // desktop session keeps in memory.
    QTemporaryDir runtime(QDir(u"/dev/shm"_s).exists() ? u"/dev/shm/jedilko-bench-XXXXXX"_s
                                                       : QDir::tempPath() + u"/jedilko-XXXXXX"_s);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
