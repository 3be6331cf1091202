// What a user waits for in the list editors, each beside its floor: the same rows read straight
// into the same list (for a filter key, the same rows already in memory put straight into it),
// and the same statements with nothing of the program's own around them.
#include "BenchDatabase.h"
#include "Require.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "data/Connection.h"
#include "data/modDatabase.h"
#include "lists/MoveLinks.h"
#include "lists/frmEditList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <iterator>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using bench::Require;

constexpr int kIngredients = 20000;
constexpr int kUses = 50000;
// What the user types into the filter and takes back again, one list refresh per key.
const QStringList kTyping = { u"k"_s, u"ko"_s, u"kor"_s, u"ko"_s, u"k"_s, QString() };
// One key at a time as a user presses it: the filter before the key and after it. "q" is in no
// name, so it empties the list; taking it back fills the list again, and so does the last letter.
const std::pair<QString, QString> kKeys[] = {
    { QString(), u"k"_s },
    { u"k"_s, u"ko"_s },
    { u"ko"_s, u"kor"_s },
    { u"kor"_s, u"korq"_s },
    { u"korq"_s, u"kor"_s },
    { u"k"_s, QString() },
};

QSqlDatabase &Database()
{
    return modDatabase::SharedConnection()->database();
}

void Exec(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw std::runtime_error(QString(sql + u": "_s + query.lastError().text()).toStdString());
}

// Ingredient names as a cookbook has them: a word or two of Slovenian syllables.
QString IngredientName(QRandomGenerator &random)
{
    static const QStringList syllables = { u"ko"_s, u"ru"_s, u"za"_s, u"mo"_s, u"ka"_s, u"če"_s,
        u"bu"_s, u"la"_s, u"šal"_s, u"žaj"_s, u"bel"_s, u"sol"_s, u"pe"_s, u"tr"_s, u"šilj"_s,
        u"ci"_s, u"met"_s, u"ja"_s, u"bol"_s, u"ko"_s, u"ri"_s, u"ž"_s, u"ne"_s };
    QString name;
    const int words = random.bounded(1, 3);
    for (int word = 0; word < words; ++word) {
        if (word > 0)
            name += u' ';
        const int parts = random.bounded(2, 5);
        for (int part = 0; part < parts; ++part)
            name += syllables.at(random.bounded(int(syllables.size())));
    }
    name[0] = name[0].toUpper();
    return name;
}

// The generated cookbook of 1,000 recipes with its ingredient list grown to 20,000 entries and
// one ingredient used by 50,000 lines. Made once beside the other generated cookbooks.
QString ListsCookbook()
{
    const QString recipes = bench::CookbookWithRecipes(1000);
    const QString path = QFileInfo(recipes).dir().filePath(u"lists-20000.mdb"_s);
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + u".part"_s;
    QFile::remove(building);
    Require(QFile::copy(recipes, building), "cannot copy the cookbook");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"lists-bench"_s);
        db.setDatabaseName(building);
        Require(db.open() && db.transaction(), "cannot open the lists cookbook");
        QSqlQuery query(db);
        Exec(query, u"SELECT COUNT(*) FROM [Ingredient]"_s);
        query.next();
        QRandomGenerator random(1);
        Require(query.prepare(u"INSERT INTO [Ingredient] (name) VALUES (?)"_s), "prepare");
        for (int i = query.value(0).toInt(); i < kIngredients; ++i) {
            query.addBindValue(IngredientName(random));
            Require(query.exec(), "insert ingredient");
        }
        Exec(query, u"INSERT INTO [Ingredient] (name) VALUES ('Moka za peko')"_s);
        Exec(query,
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "_s
                + QString::number(kUses)
                + u") INSERT INTO [SectionIngredient] (sectionID, ingredientID, unitID, amount) "
                  u"SELECT (SELECT MIN(sectionID) FROM [Section]) + i % 500, (SELECT "
                  u"MAX(ingredientID) FROM [Ingredient]), "
                  u"(SELECT MIN(unitID) FROM [Unit]), i % 1000 FROM n"_s);
        Require(db.commit(), "commit");
        db.close();
    }
    QSqlDatabase::removeDatabase(u"lists-bench"_s);
    Require(QFile::rename(building, path), "cannot rename the lists cookbook");
    return path;
}

// The floor of the list: the same query's rows straight into the same list view.
void FillList(ListView &list, const QString &filter)
{
    list.setUpdatesEnabled(false);
    list.removeAll();
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    Require(
        query.prepare(u"SELECT * FROM [Ingredient] WHERE name LIKE ? ORDER BY name;"_s), "prepare");
    query.addBindValue(QString(u'%' + filter + u'%'));
    Require(query.exec(), "list query failed");
    // Each row straight into an item, then every item in one batch (the key where the list
    // keeps it): the least work the list can be given.
    QList<QTreeWidgetItem *> items;
    while (query.next()) {
        auto *item = new QTreeWidgetItem(QStringList { query.value(1).toString() });
        item->setData(0, Qt::UserRole, QString(u'I' + QString::number(query.value(0).toInt())));
        items.append(item);
    }
    query.finish();
    list.addTopLevelItems(items);
    if (!items.isEmpty())
        list.setCurrentItem(items.first());
    list.setUpdatesEnabled(true);
}

// The floor of a key once the list is in memory: the rows of the same statement for each
// filter, read before the timing, their items made once, and the matching ones put straight
// into the same list view in one batch. The program's own work on top is the narrowing and the
// selection.
class KeptFloor
{
public:
    explicit KeptFloor(ListView &list)
        : m_list(list)
    {
        QSqlQuery query(Database());
        query.setForwardOnly(true);
        Exec(query, u"SELECT * FROM [Ingredient] ORDER BY name;"_s);
        QList<std::pair<int, QString>> rows;
        while (query.next())
            rows.append({ query.value(0).toInt(), query.value(1).toString() });
        // The items one after another in memory, their texts and keys after them: the list
        // lays out every row it holds on each key, and reads each item as it goes.
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_items.append(new QTreeWidgetItem);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            m_items.at(i)->setText(0, rows.at(i).second);
            m_items.at(i)->setData(
                0, Qt::UserRole, QString(u'I' + QString::number(rows.at(i).first)));
            m_byKey.insert(rows.at(i).first, m_items.at(i));
        }
    }
    ~KeptFloor()
    {
        m_list.invisibleRootItem()->takeChildren();
        qDeleteAll(m_items);
    }
    KeptFloor(const KeptFloor &) = delete;
    KeptFloor &operator=(const KeptFloor &) = delete;

    // The statement's rows for the filter, as items already made; outside the timing.
    QList<QTreeWidgetItem *> rows(const QString &filter) const
    {
        QSqlQuery query(Database());
        query.setForwardOnly(true);
        Require(query.prepare(u"SELECT ingredientID FROM [Ingredient] WHERE name LIKE ? "
                              u"ORDER BY name;"_s),
            "prepare");
        query.addBindValue(QString(u'%' + filter + u'%'));
        Require(query.exec(), "list query failed");
        QList<QTreeWidgetItem *> rows;
        while (query.next())
            rows.append(m_byKey.value(query.value(0).toInt()));
        return rows;
    }

    // The selected row stays selected where it is among the rows, as in the list editor, so
    // that the same rows are painted.
    void show(const QList<QTreeWidgetItem *> &rows)
    {
        m_list.setUpdatesEnabled(false);
        QTreeWidgetItem *selected = m_list.currentItem();
        m_list.invisibleRootItem()->takeChildren();
        m_list.addTopLevelItems(rows);
        if (selected && selected->treeWidget() == &m_list)
            m_list.setCurrentItem(selected);
        else if (!rows.isEmpty())
            m_list.setCurrentItem(rows.first());
        m_list.setUpdatesEnabled(true);
    }

private:
    ListView &m_list;
    QList<QTreeWidgetItem *> m_items;
    QHash<int, QTreeWidgetItem *> m_byKey;
};

// The list's size in the list editor, so that the floor paints as many rows.
QSize ListSize()
{
    frmEditList dlg;
    dlg.rtMode = rtUnit;
    dlg.show();
    QApplication::processEvents();
    return dlg.findChild<ListView *>(u"lstRecords"_s)->size();
}

// The list in a window of the list editor's size at the list editor's place, so that the floor
// paints and flushes as much as the list editor does.
struct ListInWindow
{
    ListInWindow()
        : list(&window)
    {
        frmEditList dlg;
        dlg.rtMode = rtUnit;
        dlg.show();
        QApplication::processEvents();
        window.resize(dlg.size());
        list.setGeometry(dlg.findChild<ListView *>(u"lstRecords"_s)->geometry());
        list.addColumn(QString(), 3500);
        list.header()->setStretchLastSection(true);
    }

    QWidget window;
    ListView list;
};

void BM_OpenIngredientList(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    for (auto _ : state) {
        frmEditList dlg;
        dlg.rtMode = rtIngredient;
        dlg.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.findChild<ListView *>(u"lstRecords"_s)->topLevelItemCount());
    }
}

void BM_OpenIngredientList_Floor(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    const QSize size = ListSize();
    for (auto _ : state) {
        ListView list;
        list.addColumn(QString(), 3500);
        list.resize(size);
        FillList(list, QString());
        list.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.topLevelItemCount());
    }
}

void BM_FilterIngredients(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    frmEditList dlg;
    dlg.rtMode = rtIngredient;
    dlg.show();
    QApplication::processEvents();
    auto *filter = dlg.findChild<TextBox *>(u"txtFilter"_s);
    Require(filter, "no txtFilter");
    for (auto _ : state) {
        for (const QString &text : kTyping) {
            filter->setText(text);
            QApplication::processEvents();
        }
    }
}

void BM_FilterIngredients_Floor(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    ListInWindow shown;
    ListView &list = shown.list;
    KeptFloor floor(list);
    QList<QList<QTreeWidgetItem *>> typed;
    for (const QString &text : kTyping)
        typed.append(floor.rows(text));
    floor.show(typed.back());
    shown.window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (const QList<QTreeWidgetItem *> &rows : std::as_const(typed)) {
            floor.show(rows);
            QApplication::processEvents();
        }
    }
}

QString KeyLabel(const std::pair<QString, QString> &key)
{
    return (u'"' + key.first + u"\" -> \""_s + key.second + u'"');
}

void BM_FilterKey(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    const auto &key = kKeys[state.range(0)];
    frmEditList dlg;
    dlg.rtMode = rtIngredient;
    dlg.show();
    QApplication::processEvents();
    auto *filter = dlg.findChild<TextBox *>(u"txtFilter"_s);
    auto *list = dlg.findChild<ListView *>(u"lstRecords"_s);
    Require(filter && list, "no txtFilter or lstRecords");
    for (auto _ : state) {
        state.PauseTiming();
        filter->setText(key.first);
        QApplication::processEvents();
        state.ResumeTiming();
        filter->setText(key.second);
        QApplication::processEvents();
    }
    state.counters["rows"] = list->topLevelItemCount();
    state.SetLabel(KeyLabel(key).toStdString());
}

void BM_FilterKey_Floor(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    const auto &key = kKeys[state.range(0)];
    ListInWindow shown;
    ListView &list = shown.list;
    KeptFloor floor(list);
    const QList<QTreeWidgetItem *> before = floor.rows(key.first);
    const QList<QTreeWidgetItem *> after = floor.rows(key.second);
    floor.show(floor.rows(QString()));
    shown.window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        floor.show(before);
        QApplication::processEvents();
        state.ResumeTiming();
        floor.show(after);
        QApplication::processEvents();
    }
    state.counters["rows"] = list.topLevelItemCount();
    state.SetLabel(KeyLabel(key).toStdString());
}

void Keys(benchmark::internal::Benchmark *b)
{
    b->DenseRange(0, int(std::size(kKeys)) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The ingredient that the lines use, and a new one to move them to; outside the timing.
std::pair<qint32, qint32> NextReplacement()
{
    QSqlQuery query(Database());
    Exec(query,
        u"SELECT ingredientID FROM [SectionIngredient] GROUP BY ingredientID "
        u"ORDER BY COUNT(*) DESC LIMIT 1"_s);
    Require(query.next(), "no used ingredient");
    const qint32 used = query.value(0).toInt();
    Exec(query, u"INSERT INTO [Ingredient] (name) VALUES ('Moka za peko')"_s);
    return { used, query.lastInsertId().toInt() };
}

void BM_ReplaceIngredient(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    const LinkedList ingredients { u"[Ingredient]"_s, u"ingredientID"_s, u"[SectionIngredient]"_s };
    for (auto _ : state) {
        state.PauseTiming();
        const auto [used, replacement] = NextReplacement();
        state.ResumeTiming();
        MoveLinksAndDelete(ingredients, used, replacement);
    }
}

void BM_ReplaceIngredient_Floor(benchmark::State &state)
{
    bench::UseCookbook(ListsCookbook());
    for (auto _ : state) {
        state.PauseTiming();
        const auto [used, replacement] = NextReplacement();
        state.ResumeTiming();
        QSqlDatabase &db = Database();
        Require(db.transaction(), "begin");
        QSqlQuery query(db);
        Exec(query,
            u"UPDATE [SectionIngredient] SET ingredientID = "_s + QString::number(replacement)
                + u" WHERE ingredientID = "_s + QString::number(used));
        Exec(query, u"DELETE FROM [Ingredient] WHERE ingredientID = "_s + QString::number(used));
        Require(db.commit(), "commit");
    }
}

void Ingredients(benchmark::internal::Benchmark *b)
{
    b->Arg(kIngredients)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Uses(benchmark::internal::Benchmark *b)
{
    b->Arg(kUses)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_OpenIngredientList)->Apply(Ingredients);
BENCHMARK(BM_OpenIngredientList_Floor)->Apply(Ingredients);
BENCHMARK(BM_FilterIngredients)->Apply(Ingredients);
BENCHMARK(BM_FilterIngredients_Floor)->Apply(Ingredients);
BENCHMARK(BM_FilterKey)->Apply(Keys);
BENCHMARK(BM_FilterKey_Floor)->Apply(Keys);
BENCHMARK(BM_ReplaceIngredient)->Apply(Uses);
BENCHMARK(BM_ReplaceIngredient_Floor)->Apply(Uses);
