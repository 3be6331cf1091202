// What a user waits for in the main window, each beside its floor: the program's own queries
// read straight through Qt's SQLite driver into the same widgets, nothing of ours between.
#include "BenchDatabase.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "data/Connection.h"
#include "data/modDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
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

QSqlQuery Rows(const QString &sql)
{
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    Require(query.exec(sql), "floor query failed");
    return query;
}

// The program's own tree queries, straight through Qt's SQLite driver into the same tree widget
// and its nodes, each level added in one step.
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
        QSqlQuery types = Rows(u"SELECT * FROM [Type] WHERE groupID = "_s + QString::number(id)
            + u" ORDER BY name;"_s);
        const int typeID = types.record().indexOf(u"typeID"_s);
        const int typeName = types.record().indexOf(u"name"_s);
        while (types.next()) {
            const qint64 tid = types.value(typeID).toLongLong();
            QTreeWidgetItem *type
                = TreeView::newNode(u'T', tid, types.value(typeName).toString(), true);
            typeNodes.append(type);
            QList<QTreeWidgetItem *> recipeNodes;
            QSqlQuery recipes = Rows(u"SELECT * FROM [Recipe] WHERE typeID = "_s
                + QString::number(tid) + u" ORDER BY title;"_s);
            const int recipeID = recipes.record().indexOf(u"recipeID"_s);
            const int title = recipes.record().indexOf(u"title"_s);
            while (recipes.next())
                recipeNodes.append(TreeView::newNode(u'R', recipes.value(recipeID).toLongLong(),
                    recipes.value(title).toString(), false));
            type->addChildren(recipeNodes);
        }
        group->addChildren(typeNodes);
    }
    tree.addTopLevelItems(groupNodes);
    db.commit();
    tree.setUpdatesEnabled(true);
}

QString Head(const QString &title, bool withTable)
{
    QString page = u"<html><head><title>"_s + title.toHtmlEscaped()
        + u"</title><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"
          "<style type=\"text/css\"><!--body{font-family:verdana;font-size:12px;}"
          "h1{font-size:22px;}h2{font-size:18px;}h3{font-size:14px;margin-bottom:5px;}"_s;
    if (withTable)
        page += u"table{font-family:verdana;font-size:12px;}"_s;
    return page + u"--></style></head><body>"_s;
}

// A list page as the view shows it: a table per subgroup, built straight from the rows; once it
// lists a thousand recipes or more, the tables' lines go into the document as plain text after
// the rest of the page.
class ListPage
{
public:
    explicit ListPage(QString start)
        : m_start(std::move(start))
    { }
    void addText(const QString &html) { m_parts.append({ html, {} }); }
    void addRecipes(const QString &typeID)
    {
        QSqlQuery recipes = Rows(u"SELECT title, recipeID FROM [Recipe] WHERE typeID = "_s + typeID
            + u" ORDER BY title;"_s);
        QList<std::pair<QString, QString>> rows;
        while (recipes.next())
            rows.append({ recipes.value(0).toString(), recipes.value(1).toString() });
        m_rows += rows.size();
        m_parts.append({ QString(), rows });
    }
    bool asLines() const { return m_rows >= 1000; }
    // The page as the view lays it out, or with every table whole, as its file holds it.
    QString html(bool tablesWhole = false) const
    {
        QString page = m_start;
        for (const auto &[text, rows] : m_parts) {
            page += text;
            if (!text.isNull())
                continue;
            if (asLines() && !tablesWhole) {
                if (!rows.isEmpty())
                    page += u"<p style=\"margin:0;white-space:pre\">\uE000</p>"_s;
                continue;
            }
            page += u"<table width=\"100%\" border=\"0\">"_s;
            for (const auto &[title, id] : rows)
                page += u"<tr><td>"_s + title.toHtmlEscaped() + u"</td><td align=\"right\">"_s + id
                    + u"</td></tr>"_s;
            page += u"</table>"_s;
        }
        return page + u"</body></html>"_s;
    }
    // Each table's lines, "title\tnumber" joined by newlines.
    QStringList lines() const
    {
        QStringList tables;
        for (const auto &[text, rows] : m_parts) {
            if (!text.isNull() || rows.isEmpty())
                continue;
            QString lines;
            for (const auto &[title, id] : rows)
                lines += (lines.isEmpty() ? u""_s : u"\n"_s) + title + u'\t' + id;
            tables.append(lines);
        }
        return tables;
    }

private:
    QString m_start;
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> m_parts;
    qsizetype m_rows = 0;
};

// The page of a recipe from the program's queries, the same HTML built straight from the rows.
QString RecipePageFloor(qint32 recipeID)
{
    const QString r = QString::number(recipeID);
    QSqlQuery recipe
        = Rows(u"SELECT [Recipe].recipeID, [Recipe].title, [Type].name AS typeName, [Group].name "
               "AS groupName, [Source].name AS sourceName FROM (([Recipe] INNER JOIN [Type] ON "
               "[Recipe].typeID = [Type].typeID) INNER JOIN [Group] ON [Type].groupID = "
               "[Group].groupID) LEFT OUTER JOIN [Source] ON [Recipe].sourceID = [Source].sourceID "
               "WHERE recipeID = "_s
            + r + u";"_s);
    Require(recipe.next(), "no recipe");
    const QString title = recipe.value(1).toString();
    QString page = Head(r + u" - "_s + title, false);
    page += recipe.value(3).toString().toHtmlEscaped() + u" - "_s
        + recipe.value(2).toString().toHtmlEscaped() + u"<br>Recept št. "_s + r + u"<br>"_s;
    if (!recipe.isNull(4))
        page += u"Vir: "_s + recipe.value(4).toString().toHtmlEscaped();
    page += u"<h1>"_s + title.toHtmlEscaped() + u"</h1>"_s;
    QSqlQuery sections
        = Rows(u"SELECT [RecipeSection].recipeID, [Section].sectionID, [Section].title, "
               "[Section].instructions, [RecipeSection].place FROM [RecipeSection] "
               "INNER JOIN [Section] ON [RecipeSection].sectionID = [Section].sectionID "
               "WHERE recipeID = "_s
            + r + u" ORDER BY place;"_s);
    while (sections.next()) {
        if (!sections.isNull(2))
            page += u"<h2>"_s + sections.value(2).toString().toHtmlEscaped() + u"</h2>"_s;
        page += u"<h3>Sestavine:</h3>"_s;
        QSqlQuery lines
            = Rows(u"SELECT [SectionIngredient].sectionID, [SectionIngredient].amount, [Unit].name "
                   "AS unitName, [Ingredient].name AS ingredientName FROM ([SectionIngredient] "
                   "INNER JOIN [Ingredient] ON [SectionIngredient].ingredientID = "
                   "[Ingredient].ingredientID) INNER JOIN [Unit] ON [SectionIngredient].unitID = "
                   "[Unit].unitID WHERE sectionID = "_s
                + sections.value(1).toString());
        while (lines.next())
            page += lines.value(1).toString() + u' ' + lines.value(2).toString().toHtmlEscaped()
                + u' ' + lines.value(3).toString().toHtmlEscaped() + u"<br>"_s;
        const QString instructions = sections.value(3).toString().trimmed();
        if (!instructions.isEmpty())
            page += u"<h3>Potek dela:</h3>"_s
                + instructions.toHtmlEscaped().replace(u"\r\n"_s, u"<br>"_s);
    }
    return page + u"</body></html>"_s;
}

ListPage GroupPageFloor(qint32 groupID)
{
    const QString g = QString::number(groupID);
    QSqlQuery group
        = Rows(u"SELECT name, description FROM [Group] WHERE groupID = "_s + g + u";"_s);
    Require(group.next(), "no group");
    const QString name = group.value(0).toString();
    ListPage page(Head(name, true) + u"<h1>"_s + name.toHtmlEscaped() + u"</h1>"_s
        + group.value(1).toString().toHtmlEscaped());
    QSqlQuery types = Rows(u"SELECT typeID, name, description FROM [Type] WHERE groupID = "_s + g
        + u" ORDER BY name;"_s);
    while (types.next()) {
        page.addText(u"<h2>"_s + types.value(1).toString().toHtmlEscaped() + u"</h2>"_s
            + types.value(2).toString().toHtmlEscaped());
        page.addRecipes(types.value(0).toString());
    }
    return page;
}

ListPage TypePageFloor(qint32 typeID)
{
    const QString t = QString::number(typeID);
    QSqlQuery type = Rows(u"SELECT [Group].name AS groupName, [Type].name as typeName, "
                          "[Type].description FROM [Type] INNER JOIN [Group] ON [Type].groupID = "
                          "[Group].groupID WHERE [Type].typeID = "_s
        + t + u";"_s);
    Require(type.next(), "no subgroup");
    const QString title = type.value(0).toString() + u" - "_s + type.value(1).toString();
    ListPage page(Head(title, true) + u"<h1>"_s + title.toHtmlEscaped() + u"</h1>"_s
        + type.value(2).toString().toHtmlEscaped());
    page.addRecipes(t);
    return page;
}

void ShowPage(QTextBrowser &view, const QString &html)
{
    view.setHtml(html);
}

// A list page: as lines, their numbers in a column at a tab stop near the right edge.
void ShowPage(QTextBrowser &view, const ListPage &page)
{
    if (!page.asLines()) {
        view.setHtml(page.html());
        return;
    }
    view.setTabStopDistance(view.viewport()->width() - 80);
    view.setHtml(page.html());
    const QSizeF pageSize = view.document()->pageSize();
    view.document()->setPageSize(QSizeF(0, 0));
    QTextCursor mark(view.document());
    for (const QString &lines : page.lines()) {
        mark = view.document()->find(u"\uE000"_s, mark);
        mark.insertText(lines);
    }
    view.document()->setPageSize(pageSize);
}

// A list page as the window shows one: written to the page file in its charset and read back
// by the view, which shows it from the floor's rows.
void ShowPageThroughFile(QTextBrowser &view, const ListPage &page, const QString &path)
{
    QFile out(path);
    Require(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "page file not written");
    out.write(QStringEncoder("windows-1250")(page.html(true)));
    out.close();
    QFile in(path);
    Require(in.open(QIODevice::ReadOnly), "page file not read");
    const QByteArray bytes = in.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    Require(!QString(decoder(bytes)).isEmpty(), "empty page file");
    ShowPage(view, page);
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

// A window whose tree has the node with key selected, and its view.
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
    for (auto _ : state) {
        ShowPage(*shown.view, RecipePageFloor(recipeID));
        shown.view->viewport()->repaint();
    }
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
    for (auto _ : state) {
        ShowPage(*shown.view, GroupPageFloor(groupID));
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
    for (auto _ : state) {
        ShowPage(*shown.view, TypePageFloor(typeID));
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
        ShowPage(*window->findChild<webDisplay *>(u"webDisplay"_s), GroupPageFloor(FirstGroup()));
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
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
BENCHMARK(BM_GroupPage)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupPage_Floor)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime();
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
