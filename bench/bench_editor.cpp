// What a user waits for in the recipe editor, each beside its floor: the same rows read straight
// into the same widgets, or written with plain statements in one transaction.
#include "BenchDatabase.h"
#include "Screen.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/controls/TreeView.h"
#include "data/Connection.h"
#include "data/modDatabase.h"
#include "editor/RecipeStore.h"
#include "editor/frmNew.h"
#include "editor/frmSelectSection.h"

#include <QDialog>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Prepares, binds the values to the question marks in order and executes; a failure throws with
// the statement's text. The query comes back before its first row, so callers call next() first,
// and being forward-only it can be read through just once.
QSqlQuery Run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(modDatabase::SharedConnection()->database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw std::runtime_error("cannot prepare " + sql.toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error("cannot run " + sql.toStdString());
    return query;
}

// The first recipe that has exactly five sections.
qint32 FiveSectionRecipe()
{
    // Place 5 present and place 6 absent means five sections as long as places run 1, 2, 3 without
    // gaps, which is how SaveWithPlainStatements numbers them.
    QSqlQuery query = Run(u"SELECT recipeID FROM [RecipeSection] WHERE place = 5 AND recipeID "
                          u"NOT IN (SELECT recipeID FROM [RecipeSection] WHERE place = 6) "
                          u"ORDER BY recipeID LIMIT 1"_s);
    if (!query.next())
        throw std::runtime_error("no recipe with five sections");
    return query.value(0).toInt();
}

// Looks through the form's whole tree of children by object name and type together, so a control
// of the right name but another class counts as missing. The form keeps ownership.
template <typename T> T *Control(const QWidget &form, const QString &name)
{
    T *found = form.findChild<T *>(name);
    if (!found)
        throw std::runtime_error("no control " + name.toStdString());
    return found;
}

// The editor's rows for a stored recipe in one statement: every list and the recipe with its
// sections and lines, as (kind, a, b, c, d, text, more text).
void FillEditorWithOneQuery(frmNew &editor, qint32 recipeID)
{
    const QString r = QString::number(recipeID);
    // Column 1 is the kind of row: 1 group, 2 subgroup, 3 source, 4 unit, 5 ingredient, 6 the
    // recipe, 7 a section, 8 a section's line. Each SELECT must give the same eight columns.
    // Sorting by kind first is what makes the loop below work: lists are filled before the recipe
    // selects in them, and sections exist before their lines arrive. The last column then puts
    // sections and lines by place.
    QSqlQuery query = Run(
        u"SELECT 1, groupID, 0, 0, 0, name, NULL, 0 FROM [Group] "
        u"UNION ALL SELECT 2, typeID, 0, 0, 0, name, NULL, 0 FROM [Type] WHERE groupID = "
        u"(SELECT [Type].groupID FROM [Recipe] INNER JOIN [Type] ON [Type].typeID = "
        u"[Recipe].typeID WHERE recipeID = "_s
        % r
        % u") UNION ALL SELECT 3, sourceID, 0, 0, 0, name, NULL, 0 FROM [Source] "
          u"UNION ALL SELECT 4, unitID, 0, 0, 0, name, NULL, 0 FROM [Unit] "
          u"UNION ALL SELECT 5, ingredientID, 0, 0, 0, name, NULL, 0 FROM [Ingredient] "
          u"UNION ALL SELECT 6, [Type].groupID, [Recipe].typeID, [Recipe].sourceID, 0, "
          u"[Recipe].title, NULL, 0 FROM [Recipe] INNER JOIN [Type] ON [Type].typeID = "
          u"[Recipe].typeID WHERE recipeID = "_s
        % r
        % u" UNION ALL SELECT 7, rs.place, 0, 0, 0, s.title, s.instructions, rs.place "
          u"FROM [RecipeSection] "
          u"rs INNER JOIN [Section] s ON s.sectionID = rs.sectionID WHERE rs.recipeID = "_s
        % r
        % u" UNION ALL SELECT 8, rs.place, si.amount, si.unitID, si.ingredientID, u.name, i.name, "
          u"rs.place "
          u"FROM [RecipeSection] rs INNER JOIN [SectionIngredient] si ON si.sectionID = "
          u"rs.sectionID INNER JOIN [Unit] u ON u.unitID = si.unitID INNER JOIN [Ingredient] i "
          u"ON i.ingredientID = si.ingredientID WHERE rs.recipeID = "_s
        % r % u" ORDER BY 1, 8, 6"_s);
    // In the order of kinds 1 to 4, so that kind - 1 is the index; the first three also match the
    // recipe row's group, subgroup and source columns.
    ComboBox *combos[]
        = { Control<ComboBox>(editor, u"cmbGroup"_s), Control<ComboBox>(editor, u"cmbType"_s),
              Control<ComboBox>(editor, u"cmbSource"_s), Control<ComboBox>(editor, u"cmbUnit"_s) };
    ListView *ingredients = Control<ListView>(editor, u"lstIngredient"_s);
    ListView *sections = Control<ListView>(editor, u"lstSections"_s);
    ListView *lines = Control<ListView>(editor, u"lstSectionIngredient"_s);
    // The empty entry at index 0 makes a section's index equal to its place, counted from 1.
    QList<SectionEntry> entries { SectionEntry {} };
    while (query.next()) {
        const int kind = query.value(0).toInt();
        const int a = query.value(1).toInt();
        if (kind <= 4) {
            combos[kind - 1]->addEntry(query.value(5).toString(), a);
        } else if (kind == 5) {
            ingredients->addItem(u"I"_s % QString::number(a), { query.value(5).toString() });
        } else if (kind == 6) {
            // Columns 1, 2 and 3 of the recipe row are groupID, typeID and sourceID, looked up
            // among the entries that kinds 1 to 3 have already added.
            for (int i = 0; i < 3; ++i)
                combos[i]->selectIndex(combos[i]->findData(query.value(1 + i)));
            Control<TextBox>(editor, u"txtRecipeTitle"_s)->setText(query.value(5).toString());
        } else if (kind == 7) {
            // Appending relies on the sort by place: place 1 lands at index 1, place 2 at index 2.
            // The lines also start with an empty entry, so real ones count from 1.
            entries.append({ query.value(5).toString(), { LineEntry {} },
                query.value(6).toString().trimmed() });
            sections->addItem(u"K"_s % QString::number(a), { query.value(5).toString() });
        } else if (a < entries.size()) {
            // Here a is the place of the section the line belongs to; the size check in the
            // condition keeps a place without an entry from indexing past the list.
            const qint16 amount = qint16(query.value(2).toInt());
            entries[a].lines.append({ amount, query.value(3).toInt(), query.value(5).toString(),
                query.value(4).toInt(), query.value(6).toString() });
            // Lines of every section are collected, but only those of the first go into the list,
            // as that is the section whose title and instructions are set below.
            if (a == 1)
                lines->addItem({},
                    { QString::number(amount), query.value(5).toString(), query.value(6).toString(),
                        query.value(3).toString(), query.value(4).toString() });
        }
    }
    // value(1) gives an empty entry for a recipe without sections, where at(1) would be out of
    // range.
    Control<TextBox>(editor, u"txtSectionTitle"_s)->setText(entries.value(1).title);
    Control<MultiLineTextBox>(editor, u"txtInstructions"_s)->setText(entries.value(1).instructions);
}

// Times building, showing and destroying the editor, since it lives inside the loop. Opening the
// cookbook and finding the recipe stay outside the timing.
void BM_OpenEditor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = FiveSectionRecipe();
    for (auto _ : state) {
        frmNew editor;
        // With this attribute show() goes through the widget's show handling without a window
        // appearing on the screen.
        editor.setAttribute(Qt::WA_DontShowOnScreen);
        // Set ahead of show(), so the editor already has the recipe when its show event comes.
        editor.lngRecipeID = recipeID;
        editor.show();
    }
}

// The same construction and destruction of the editor, but it is not shown; its controls are
// filled by the single query instead.
void BM_OpenEditor_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = FiveSectionRecipe();
    for (auto _ : state) {
        frmNew editor;
        FillEditorWithOneQuery(editor, recipeID);
    }
}

// The editor opened on a real screen until the event loop is quiet: its window made, shown,
// polished and painted. Closing it is not counted.
void BM_OpenEditorOnScreen(benchmark::State &state)
{
    if (!bench::OnScreen()) {
        state.SkipWithError("needs an X screen (QT_QPA_PLATFORM=xcb)");
        return;
    }
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = FiveSectionRecipe();
    for (auto _ : state) {
        auto editor = std::make_unique<frmNew>();
        editor->lngRecipeID = recipeID;
        editor->show();
        bench::UntilQuiet(*editor);
        state.PauseTiming();
        editor.reset();
        bench::Drain();
        state.ResumeTiming();
    }
}

// The floor's rows in the same controls, shown on the same screen in a plain dialog of the
// same size that they are moved into, so that no loading of ours runs when it shows.
void BM_OpenEditorOnScreen_Floor(benchmark::State &state)
{
    if (!bench::OnScreen()) {
        state.SkipWithError("needs an X screen (QT_QPA_PLATFORM=xcb)");
        return;
    }
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    const qint32 recipeID = FiveSectionRecipe();
    for (auto _ : state) {
        frmNew editor;
        FillEditorWithOneQuery(editor, recipeID);
        auto host = std::make_unique<QDialog>();
        host->setFixedSize(editor.size());
        for (QWidget *control : editor.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            control->setParent(host.get());
        host->show();
        bench::UntilQuiet(*host);
        state.PauseTiming();
        host.reset();
        bench::Drain();
        state.ResumeTiming();
    }
}

// A copy of the cookbook, so that the saves leave the shared one as it was.
class CookbookCopy
{
public:
    explicit CookbookCopy(int recipes)
    {
        m_path = m_dir.filePath(u"copy.mdb"_s);
        if (!QFile::copy(bench::CookbookWithRecipes(recipes), m_path))
            throw std::runtime_error("cannot copy the cookbook");
        // Opens the copy as the shared connection, so one of these must exist before any query
        // meant for the copy.
        bench::UseCookbook(m_path);
    }
    // The body runs before the members are destroyed, so the database is closed by the time m_dir
    // removes the folder with the file in it.
    ~CookbookCopy() { modDatabase::CloseConnection(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The recipe as the editor holds it after loading.
RecipeEntry StoredRecipe(qint32 recipeID)
{
    RecipeEntry recipe;
    QSqlQuery head
        = Run(u"SELECT typeID, sourceID, title FROM [Recipe] WHERE recipeID = ?"_s, { recipeID });
    head.next();
    recipe.typeID = head.value(0).toInt();
    recipe.sourceID = head.value(1).toInt();
    recipe.title = head.value(2).toString();
    recipe.booSectionList = true;
    QSqlQuery sections = Run(u"SELECT s.sectionID, s.title, s.instructions FROM [RecipeSection] rs "
                             u"INNER JOIN [Section] s ON s.sectionID = rs.sectionID WHERE "
                             u"rs.recipeID = ? ORDER BY rs.place"_s,
        { recipeID });
    while (sections.next()) {
        // Entry 0 of the lines is an empty one, matching the save loop that starts at 1.
        SectionEntry section { sections.value(1).toString(), { LineEntry {} },
            sections.value(2).toString() };
        QSqlQuery lines = Run(u"SELECT amount, unitID, ingredientID FROM [SectionIngredient] "
                              u"WHERE sectionID = ?"_s,
            { sections.value(0) });
        // Unit and ingredient names stay empty; the plain save writes only their ids and the
        // amount.
        while (lines.next())
            section.lines.append({ qint16(lines.value(0).toInt()), lines.value(1).toInt(), {},
                lines.value(2).toInt(), {} });
        recipe.sections.append(section);
    }
    return recipe;
}

void BM_SaveRecipe(benchmark::State &state)
{
    // Declared first and so destroyed last: the lookups and the saves below all go through the
    // connection it opened.
    const CookbookCopy copy(int(state.range(0)));
    const qint32 recipeID = FiveSectionRecipe();
    // Read once before the loop, so each iteration saves the same unchanged recipe under the same
    // id and loading is not timed.
    const RecipeEntry recipe = StoredRecipe(recipeID);
    for (auto _ : state)
        RecipeStore::SaveRecipe(recipeID, recipe);
}

// Updates the recipe's own row, then deletes its sections and writes them anew rather than
// comparing old with new. Section ids therefore change with each save, while the recipe keeps its
// id.
void SaveWithPlainStatements(qint32 recipeID, const RecipeEntry &recipe)
{
    QSqlDatabase &db = modDatabase::SharedConnection()->database();
    // Without the transaction SQLite would commit each statement by itself, and the time would
    // mostly be that of the many commits.
    db.transaction();
    Run(u"UPDATE [Recipe] SET typeID = ?, title = ?, sourceID = ? WHERE recipeID = ?"_s,
        { recipe.typeID, recipe.title.trimmed(), recipe.sourceID, recipeID });
    QSqlQuery old
        = Run(u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = ?"_s, { recipeID });
    // The ids are read to the end before anything is deleted, because the deletes take rows out of
    // the very table this query walks.
    QVariantList oldSections;
    while (old.next())
        oldSections << old.value(0);
    for (const QVariant &sectionID : oldSections) {
        // Lines and link go before the section they refer to, so at no step does a row point to a
        // section already gone.
        Run(u"DELETE FROM [SectionIngredient] WHERE sectionID = ?"_s, { sectionID });
        Run(u"DELETE FROM [RecipeSection] WHERE sectionID = ?"_s, { sectionID });
        Run(u"DELETE FROM [Section] WHERE sectionID = ?"_s, { sectionID });
    }
    // Entry 0 is passed over and the index is stored as the place: a list of six entries writes
    // places 1 to 5.
    for (int place = 1; place < recipe.sections.size(); ++place) {
        const SectionEntry &section = recipe.sections.at(place);
        // The new section's id comes from the insert's own query, before another insert can
        // follow; the link and the lines below need it.
        const QVariant sectionID
            = Run(u"INSERT INTO [Section] (title, instructions) VALUES (?, ?)"_s,
                { section.title.trimmed(), section.instructions.trimmed() })
                  .lastInsertId();
        Run(u"INSERT INTO [RecipeSection] (recipeID, sectionID, place) VALUES (?, ?, ?)"_s,
            { recipeID, sectionID, place });
        for (int i = 1; i < section.lines.size(); ++i) {
            const LineEntry &line = section.lines.at(i);
            Run(u"INSERT INTO [SectionIngredient] (sectionID, ingredientID, amount, unitID) "
                u"VALUES (?, ?, ?, ?)"_s,
                { sectionID, line.ingredientID, line.amount, line.unitID });
        }
    }
    db.commit();
}

void BM_SaveRecipe_Floor(benchmark::State &state)
{
    // As in BM_SaveRecipe, a copy of its own, so both sides start from the same stored rows.
    const CookbookCopy copy(int(state.range(0)));
    const qint32 recipeID = FiveSectionRecipe();
    const RecipeEntry recipe = StoredRecipe(recipeID);
    for (auto _ : state)
        SaveWithPlainStatements(recipeID, recipe);
}

void BM_OpenSectionPicker(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    for (auto _ : state) {
        qint64 lngSectionID = -1;
        frmSelectSection picker(lngSectionID);
        picker.setAttribute(Qt::WA_DontShowOnScreen);
        picker.show();
    }
}

// The picker's queries as it opens, read straight into its tree: the groups, and the subgroups
// (each saying whether it holds recipes, which are read when it is opened) joined to their
// group one run of children at a time, the groups added last.
void FillPickerFloor(TreeView &tree)
{
    tree.setUpdatesEnabled(false);
    // As the picker empties its tree first; a tree never emptied maps every key it is given.
    tree.clear();
    QList<QTreeWidgetItem *> groupNodes;
    QHash<qint32, QTreeWidgetItem *> groupOf;
    QSqlQuery groups = Run(u"SELECT groupID, name FROM [Group] ORDER BY name;"_s);
    while (groups.next()) {
        const qint32 groupID = groups.value(0).toInt();
        groupNodes.append(
            TreeView::newNode(u'G' + QString::number(groupID), groups.value(1).toString(), true));
        groupOf.insert(groupID, groupNodes.constLast());
    }
    QSqlQuery types = Run(u"SELECT typeID, name, groupID, CASE WHEN EXISTS (SELECT 1 FROM "
                          "[Recipe] WHERE [Recipe].typeID = [Type].typeID) THEN 1 ELSE 0 END "
                          "FROM [Type] ORDER BY groupID, name;"_s);
    QTreeWidgetItem *group = nullptr;
    qint32 groupID = -1;
    QList<QTreeWidgetItem *> children;
    while (types.next()) {
        if (types.value(2).toInt() != groupID) {
            if (group)
                group->addChildren(children);
            children.clear();
            groupID = types.value(2).toInt();
            group = groupOf.value(groupID);
        }
        if (!group)
            continue;
        children.append(TreeView::newNode(
            u'T' + QString::number(types.value(0).toInt()), types.value(1).toString(), true));
        if (types.value(3).toInt() != 0)
            children.constLast()->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (group)
        group->addChildren(children);
    tree.addNodes(nullptr, groupNodes);
    tree.setUpdatesEnabled(true);
}

void BM_OpenSectionPicker_Floor(benchmark::State &state)
{
    bench::UseCookbook(bench::CookbookWithRecipes(int(state.range(0))));
    for (auto _ : state) {
        qint64 lngSectionID = -1;
        frmSelectSection picker(lngSectionID);
        FillPickerFloor(*Control<TreeView>(picker, u"tvSections"_s));
    }
}

void EditorSizes(benchmark::internal::Benchmark *b)
{
    for (int recipes : { 1000, 10000, 100000, 250000 })
        b->Arg(recipes);
    // Real time also counts waiting, for instance on the disk during a commit, which processor
    // time would leave out.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_OpenEditor)->Apply(EditorSizes);
BENCHMARK(BM_OpenEditor_Floor)->Apply(EditorSizes);
BENCHMARK(BM_OpenEditorOnScreen)->Apply(EditorSizes);
BENCHMARK(BM_OpenEditorOnScreen_Floor)->Apply(EditorSizes);
BENCHMARK(BM_SaveRecipe)->Apply(EditorSizes);
BENCHMARK(BM_SaveRecipe_Floor)->Apply(EditorSizes);
BENCHMARK(BM_OpenSectionPicker)->Apply(EditorSizes);
BENCHMARK(BM_OpenSectionPicker_Floor)->Apply(EditorSizes);
