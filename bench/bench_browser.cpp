// What a user waits for in the main window, each beside its floor: the program's own queries
// read straight through Qt's SQLite driver or SQLite's own interface into the same widgets,
// nothing of ours between.
#include "BenchDatabase.h"
#include "PageFloor.h"
#include "Require.h"
#include "Screen.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Ui.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using bench::Require;

QSqlDatabase &Database()
{
    return modDatabase::SharedConnection()->database();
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

QSqlQuery Rows(const QString &sql)
{
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    Require(query.exec(sql), "floor query failed");
    return query;
}

// The subgroups of a group as the tree reads them: whether each holds recipes, which it reads
// only when the subgroup is opened.
QString SubgroupsOf(const QString &groupID)
{
    return u"SELECT [Type].*, CASE WHEN EXISTS (SELECT 1 FROM [Recipe] "
           "WHERE [Recipe].[typeID] = [Type].[typeID]) THEN 1 ELSE 0 END AS [hasRecipes] "
           "FROM [Type] WHERE groupID = "_s
        + groupID + u" ORDER BY name;"_s;
}

// The program's own tree queries, straight through Qt's SQLite driver into the same tree widget
// and its nodes, each level added in one step; a subgroup with recipes shows that it can be
// opened.
void FillTreeFloor(QTreeWidget &tree)
{
    tree.setUpdatesEnabled(false);
    tree.clear();
    QSqlDatabase &db = Database();
    db.transaction();
    QList<QTreeWidgetItem *> groupNodes;
    QSqlQuery groups = Rows(u"SELECT * FROM [Group] ORDER BY name;"_s);
    const int groupID = groups.record().indexOf(u"groupID"_s);
    const int groupName = groups.record().indexOf(u"name"_s);
    while (groups.next()) {
        const qint64 id = groups.value(groupID).toLongLong();
        QTreeWidgetItem *group
            = TreeView::newNode(u'G', id, groups.value(groupName).toString(), true);
        groupNodes.append(group);
        QList<QTreeWidgetItem *> typeNodes;
        QSqlQuery types = Rows(SubgroupsOf(QString::number(id)));
        const int typeID = types.record().indexOf(u"typeID"_s);
        const int typeName = types.record().indexOf(u"name"_s);
        const int hasRecipes = types.record().indexOf(u"hasRecipes"_s);
        while (types.next()) {
            const qint64 tid = types.value(typeID).toLongLong();
            QTreeWidgetItem *type
                = TreeView::newNode(u'T', tid, types.value(typeName).toString(), true);
            if (types.value(hasRecipes).toInt() != 0)
                type->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            typeNodes.append(type);
        }
        group->addChildren(typeNodes);
    }
    tree.addTopLevelItems(groupNodes);
    db.commit();
    tree.setUpdatesEnabled(true);
}

// A subgroup's recipes, straight into plain nodes under its node in one step.
void FillSubgroupFloor(QTreeWidgetItem *type, qint64 typeID)
{
    QList<QTreeWidgetItem *> recipeNodes;
    QSqlQuery recipes = Rows(u"SELECT * FROM [Recipe] WHERE typeID = "_s + QString::number(typeID)
        + u" ORDER BY title;"_s);
    const int recipeID = recipes.record().indexOf(u"recipeID"_s);
    const int title = recipes.record().indexOf(u"title"_s);
    while (recipes.next())
        recipeNodes.append(TreeView::newNode(
            u'R', recipes.value(recipeID).toLongLong(), recipes.value(title).toString(), false));
    type->addChildren(recipeNodes);
}

// The first group's page as the tree floor shows it after a rebuild.
bench::FloorPage GroupPageFloor(qint32 groupID)
{
    return bench::PageFloor().group(groupID);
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

// The same work as a rebuild: the tree, then the first group selected and its page in the view.
// Into the window's own tree and view: their size and the tree's column sized to its titles are
// work the widgets do for the program as well.
void BM_RefreshTreeView_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    frmMain window;
    auto *tree = window.findChild<TreeView *>(u"tvRecipes"_s);
    auto *view = window.findChild<webDisplay *>(u"webDisplay"_s);
    Require(tree && view, "no tvRecipes or webDisplay");
    const qint32 groupID = FirstGroup();
    const QString pageFile = CurrentSettings().TempFilename;
    for (auto _ : state) {
        FillTreeFloor(*tree);
        tree->setCurrentItem(tree->topLevelItem(0));
        ShowPageThroughFile(*view, GroupPageFloor(groupID), pageFile);
    }
}

[[gnu::noinline]] void ClickSelectedNode(frmMain &window)
{
    window.tvRecipes_NodeClick();
}

// A window whose tree has the node with key selected and its page in the view, so that program
// and floor both go on from the view as a click on the node leaves it.
struct Shown
{
    std::unique_ptr<frmMain> window;
    webDisplay *view = nullptr;
};

Shown WindowOn(const QString &key)
{
    Shown shown { std::make_unique<frmMain>(), nullptr };
    auto *tree = shown.window->findChild<TreeView *>(u"tvRecipes"_s);
    shown.view = shown.window->findChild<webDisplay *>(u"webDisplay"_s);
    Require(tree && shown.view, "no tvRecipes or webDisplay");
    modGeneral::SelectTreeViewItem(*tree, key);
    Require(tree->selectedKey() == key, "node not in the tree");
    shown.window->show();
    QApplication::processEvents();
    ClickSelectedNode(*shown.window);
    QApplication::processEvents();
    return shown;
}

void BM_NodeClick(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const Shown shown = WindowOn(u'R' + QString::number(RecipeWithFiveSections()));
    for (auto _ : state) {
        ClickSelectedNode(*shown.window);
        shown.view->viewport()->repaint();
    }
}

void BM_NodeClick_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = RecipeWithFiveSections();
    const Shown shown = WindowOn(u'R' + QString::number(recipeID));
    bench::PageFloor floor;
    const QString pageFile = CurrentSettings().TempFilename;
    for (auto _ : state) {
        ShowPageThroughFile(*shown.view, floor.recipe(recipeID), pageFile);
        shown.view->viewport()->repaint();
    }
}

// Shows each modal window the program opens until the screen is quiet, notes the time since
// start, and closes it unanswered.
class OpenUntilQuiet : public ui::Backend
{
public:
    QElapsedTimer started;
    double seconds = 0;

    bool ask(QWidget *, const QString &) override { return true; }
    void inform(QWidget *, const QString &, ui::Icon) override { }
    int runModal(QDialog &dlg) override
    {
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.show();
        bench::UntilQuiet(dlg);
        seconds = double(started.nsecsElapsed()) / 1e9;
        dlg.hide();
        return QDialog::Rejected;
    }
};

// "Uredi recept..." on the selected recipe, from the command to the editor shown and the screen
// quiet, on a real screen. The tree brought up to date after the editor closes is not counted.
void BM_EditRecipeOnScreen(benchmark::State &state)
{
    if (!bench::OnScreen()) {
        state.SkipWithError("needs an X screen (QT_QPA_PLATFORM=xcb)");
        return;
    }
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const Shown shown = WindowOn(u'R' + QString::number(RecipeWithFiveSections()));
    auto *edit = shown.window->findChild<QAction *>(u"mnuDocumentEdit"_s);
    Require(edit, "no mnuDocumentEdit");
    OpenUntilQuiet backend;
    ui::SetBackend(&backend);
    bench::UntilQuiet(*shown.window);
    for (auto _ : state) {
        backend.started.start();
        edit->trigger();
        state.SetIterationTime(backend.seconds);
        bench::Drain();
    }
    ui::SetBackend(nullptr);
}

// A click on a recipe's node, from the click to the page shown and the screen quiet.
void BM_NodeClickOnScreen(benchmark::State &state)
{
    if (!bench::OnScreen()) {
        state.SkipWithError("needs an X screen (QT_QPA_PLATFORM=xcb)");
        return;
    }
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const Shown shown = WindowOn(u'R' + QString::number(RecipeWithFiveSections()));
    bench::UntilQuiet(*shown.window);
    for (auto _ : state) {
        ClickSelectedNode(*shown.window);
        bench::UntilQuiet(*shown.window);
    }
}

void BM_NodeClickOnScreen_Floor(benchmark::State &state)
{
    if (!bench::OnScreen()) {
        state.SkipWithError("needs an X screen (QT_QPA_PLATFORM=xcb)");
        return;
    }
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = RecipeWithFiveSections();
    const Shown shown = WindowOn(u'R' + QString::number(recipeID));
    bench::PageFloor floor;
    const QString pageFile = CurrentSettings().TempFilename;
    bench::UntilQuiet(*shown.window);
    for (auto _ : state) {
        ShowPageThroughFile(*shown.view, floor.recipe(recipeID), pageFile);
        bench::UntilQuiet(*shown.window);
    }
}

qint64 SubgroupOf(qint64 recipeID)
{
    QSqlQuery query(Database());
    Require(
        query.exec(u"SELECT typeID FROM [Recipe] WHERE recipeID = "_s + QString::number(recipeID))
            && query.next(),
        "no recipe");
    return query.value(0).toLongLong();
}

QString TitleOf(qint64 recipeID)
{
    QSqlQuery query(Database());
    Require(
        query.exec(u"SELECT title FROM [Recipe] WHERE recipeID = "_s + QString::number(recipeID))
            && query.next(),
        "no recipe");
    return query.value(0).toString();
}

void Retitle(qint64 recipeID, const QString &title)
{
    QSqlQuery query(Database());
    query.prepare(u"UPDATE [Recipe] SET title = ? WHERE recipeID = ?"_s);
    query.addBindValue(title);
    query.addBindValue(recipeID);
    Require(query.exec(), "cannot retitle");
}

// A recipe's title changed as the editor stores it, outside the time measured: every other
// round it moves to the end of its subgroup and back to the start.
QString TitleOfRound(int round)
{
    return round % 2 ? u"Žlikrofi po idrijsko"_s : u"Ajdovi žganci"_s;
}

[[gnu::noinline]] void UpdateAfterEdit(frmMain &window, qint64 typeID, const QString &key)
{
    window.UpdateAndReselect({ typeID }, key);
}

// After "Da" in the editor: the tree brought up to date and the edited recipe's page shown.
void BM_TreeAfterEdit(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint64 recipeID = RecipeWithFiveSections();
    const QString key = u'R' + QString::number(recipeID);
    const Shown shown = WindowOn(key);
    const qint64 typeID = SubgroupOf(recipeID);
    const QString original = TitleOf(recipeID);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Retitle(recipeID, TitleOfRound(++round));
        state.ResumeTiming();
        UpdateAfterEdit(*shown.window, typeID, key);
        shown.view->viewport()->repaint();
    }
    Retitle(recipeID, original);
}

// The rows such an update must read at the least, straight into the same tree: the groups and
// subgroups, and the edited recipe's subgroup whose nodes are made again; then the recipe's
// page through the file into the same view.
void BM_TreeAfterEdit_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint64 recipeID = RecipeWithFiveSections();
    const QString key = u'R' + QString::number(recipeID);
    const Shown shown = WindowOn(key);
    auto *tree = shown.window->findChild<TreeView *>(u"tvRecipes"_s);
    const qint64 typeID = SubgroupOf(recipeID);
    QTreeWidgetItem *typeNode = tree->selectedNode()->parent();
    const QString original = TitleOf(recipeID);
    bench::PageFloor floor;
    const QString pageFile = CurrentSettings().TempFilename;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Retitle(recipeID, TitleOfRound(++round));
        state.ResumeTiming();
        tree->setUpdatesEnabled(false);
        QSqlDatabase &db = Database();
        db.transaction();
        QSqlQuery groups = Rows(u"SELECT * FROM [Group] ORDER BY name;"_s);
        while (groups.next()) {
            QSqlQuery types = Rows(SubgroupsOf(groups.value(0).toString()));
            while (types.next())
                benchmark::DoNotOptimize(types.value(3).toString());
        }
        QSqlQuery recipes = Rows(u"SELECT * FROM [Recipe] WHERE typeID = "_s
            + QString::number(typeID) + u" ORDER BY title;"_s);
        const int id = recipes.record().indexOf(u"recipeID"_s);
        const int title = recipes.record().indexOf(u"title"_s);
        QList<QTreeWidgetItem *> nodes;
        QTreeWidgetItem *edited = nullptr;
        while (recipes.next()) {
            nodes.append(TreeView::newNode(
                u'R', recipes.value(id).toLongLong(), recipes.value(title).toString(), false));
            if (recipes.value(id).toLongLong() == recipeID)
                edited = nodes.constLast();
        }
        db.commit();
        qDeleteAll(typeNode->takeChildren());
        typeNode->addChildren(nodes);
        tree->setCurrentItem(edited);
        tree->setUpdatesEnabled(true);
        ShowPageThroughFile(*shown.view, floor.recipe(recipeID), pageFile);
        shown.view->viewport()->repaint();
    }
    Retitle(recipeID, original);
}

// The first group's page as the window shows it after start-up.
void BM_GroupPage(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const Shown shown = WindowOn(u'G' + QString::number(FirstGroup()));
    for (auto _ : state) {
        ClickSelectedNode(*shown.window);
        shown.view->viewport()->repaint();
    }
}

void BM_GroupPage_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 groupID = FirstGroup();
    const Shown shown = WindowOn(u'G' + QString::number(groupID));
    bench::PageFloor floor;
    const QString pageFile = CurrentSettings().TempFilename;
    for (auto _ : state) {
        ShowPageThroughFile(*shown.view, floor.group(groupID), pageFile);
        shown.view->viewport()->repaint();
    }
}

// A subgroup holding every recipe of the cookbook.
void BM_BigSubgroupPage(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithOneSubgroup(int(state.range(0))));
    const Shown shown = WindowOn(u'T' + QString::number(bench::BigSubgroup()));
    for (auto _ : state) {
        ClickSelectedNode(*shown.window);
        shown.view->viewport()->repaint();
    }
}

void BM_BigSubgroupPage_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithOneSubgroup(int(state.range(0))));
    const qint32 typeID = bench::BigSubgroup();
    const Shown shown = WindowOn(u'T' + QString::number(typeID));
    bench::PageFloor floor;
    const QString pageFile = CurrentSettings().TempFilename;
    for (auto _ : state) {
        ShowPageThroughFile(*shown.view, floor.type(typeID), pageFile);
        shown.view->viewport()->repaint();
    }
}

// As the program starts: the window on the screen, then the tree and the first page.
void BM_StartUp(benchmark::State &state)
{
    const QString path = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        bench::UseCookbook(path);
        auto window = std::make_unique<frmMain>(nullptr, frmMain::Load::FrameFirst);
        window->show();
        QApplication::processEvents();
        window->FillTree();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        modDatabase::CloseConnection();
        state.ResumeTiming();
    }
}

// The same window built and shown, the tree floor into its tree, the first page's floor into
// its view.
void BM_StartUp_Floor(benchmark::State &state)
{
    const QString path = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        bench::UseCookbook(path);
        auto window = std::make_unique<frmMain>(nullptr, frmMain::Load::FrameFirst);
        window->show();
        QApplication::processEvents();
        auto *tree = window->findChild<TreeView *>(u"tvRecipes"_s);
        FillTreeFloor(*tree);
        tree->setCurrentItem(tree->topLevelItem(0));
        ShowPageThroughFile(*window->findChild<webDisplay *>(u"webDisplay"_s),
            GroupPageFloor(FirstGroup()), CurrentSettings().TempFilename);
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        modDatabase::CloseConnection();
        state.ResumeTiming();
    }
}

QTreeWidgetItem *SubgroupNode(const TreeView &tree, const QString &key)
{
    for (int g = 0; g < tree.topLevelItemCount(); ++g)
        for (int t = 0; t < tree.topLevelItem(g)->childCount(); ++t)
            if (TreeView::keyOf(tree.topLevelItem(g)->child(t)) == key)
                return tree.topLevelItem(g)->child(t);
    throw std::runtime_error("no such subgroup");
}

// A subgroup of 100,000 recipes opened by the user: its recipes read and shown.
void BM_OpenBigSubgroup(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithOneSubgroup(int(state.range(0))));
    frmMain window;
    window.show();
    auto *tree = window.findChild<TreeView *>(u"tvRecipes"_s);
    Require(tree, "no tvRecipes");
    const QString key = u'T' + QString::number(bench::BigSubgroup());
    for (auto _ : state) {
        state.PauseTiming();
        window.RefreshTreeView();
        QTreeWidgetItem *type = SubgroupNode(*tree, key);
        tree->expandItem(type->parent());
        QApplication::processEvents();
        state.ResumeTiming();
        tree->expandItem(type);
        tree->viewport()->repaint();
    }
}

void BM_OpenBigSubgroup_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithOneSubgroup(int(state.range(0))));
    frmMain window;
    window.show();
    auto *tree = window.findChild<TreeView *>(u"tvRecipes"_s);
    Require(tree, "no tvRecipes");
    const qint64 typeID = bench::BigSubgroup();
    for (auto _ : state) {
        state.PauseTiming();
        FillTreeFloor(*tree);
        QTreeWidgetItem *type = SubgroupNode(*tree, u'T' + QString::number(typeID));
        tree->expandItem(type->parent());
        QApplication::processEvents();
        state.ResumeTiming();
        tree->setUpdatesEnabled(false);
        FillSubgroupFloor(type, typeID);
        tree->setUpdatesEnabled(true);
        tree->expandItem(type);
        tree->viewport()->repaint();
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
BENCHMARK(BM_NodeClickOnScreen)->Apply(Sizes);
BENCHMARK(BM_NodeClickOnScreen_Floor)->Apply(Sizes);
BENCHMARK(BM_EditRecipeOnScreen)
    ->Args({ 1000 })
    ->Args({ 10000 })
    ->Args({ 100000 })
    ->Args({ 250000 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_TreeAfterEdit)->Apply(Sizes);
BENCHMARK(BM_TreeAfterEdit_Floor)->Apply(Sizes);
BENCHMARK(BM_StartUp)->Apply(Sizes);
BENCHMARK(BM_StartUp_Floor)->Apply(Sizes);
BENCHMARK(BM_GroupPage)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupPage_Floor)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenBigSubgroup)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenBigSubgroup_Floor)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BigSubgroupPage)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_BigSubgroupPage_Floor)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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
