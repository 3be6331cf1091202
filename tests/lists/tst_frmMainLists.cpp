#include "ListsFixture.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/RebuiltTree.h"
#include "support/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Stores the name typed into the record dialog; an empty name cancels it instead.
std::function<int(QDialog &)> Enter(const QString &name)
{
    // The name is captured by value because the handler runs later, when the argument given to
    // Enter() may already be gone.
    return [name](QDialog &dlg) {
        if (name.isEmpty()) {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            return int(QDialog::Rejected);
        }
        // Both controls are looked up by object name, so renaming them in a form breaks the tests
        // that use this helper. The button is clicked instead of calling accept(), so that the
        // form's own handling of OK runs.
        dlg.findChild<TextBox *>(u"txtName"_s)->setText(name);
        QTest::mouseClick(dlg.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
        return int(QDialog::Accepted);
    };
}

// Lists the captions of column 0 depth first, a parent before its children, so a node that moves
// or disappears changes the list. The iterator takes a non-const tree, hence the cast; the walk
// itself only reads.
QStringList Texts(const TreeView &tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<TreeView *>(&tree)); *it; ++it)
        texts.append((*it)->text(0));
    return texts;
}

} // namespace

class tst_frmMainLists : public ListsTest
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and again for every data row,
    // so rows can't affect each other through the database or the window.
    void init();
    void cleanup();

    void newGroup_data();
    void newGroup();
    void editGroup();
    void deleteNode_data();
    void deleteNode();
    void deletingAVanishedNodeIsReported();
    void newSubgroup_data();
    void newSubgroup();
    void editSubgroupKeepsItsGroup();
    void commandOfAnotherKindDoesNothing_data();
    void commandOfAnotherKindDoesNothing();
    void listCommands_data();
    void listCommands();
    void renamedIngredientShowsAtOnce();

private:
    void select(const QString &key);
    QString selectedKey() const { return TreeOf(*m_window)->selectedKey(); }
    QString page() const { return WebOf(*m_window)->toPlainText(); }
    void trigger(const QString &action) { Trigger(*m_window, action); }
    // The whole tree and the rows of the classification, to see that nothing changed.
    QString state();

    // Held by pointer so that cleanup() can destroy the window before it ends the session and
    // looks for leftovers.
    std::unique_ptr<frmMain> m_window;
    // Tree keys: a letter for the kind (G group, T subgroup, R recipe) followed by the record's
    // ID, so the group with ID 40 is G40. Where SQL needs the ID alone, mid(1) cuts the letter
    // off.
    QString m_sladice, m_juhe, m_torte, m_piskoti, m_torta;
    qint32 m_moka = 0;
};

// Builds two groups: Juhe without subgroups, and Sladice with Torte, which holds one recipe, and
// Piškoti, which is empty. That gives the deletion tests both a refused and a permitted case for
// each kind.
void tst_frmMainLists::init()
{
    // Has to come first, as m_db is used right after it.
    startSession();
    ListsFixture &db = *m_db;
    // Keys of groups apart from those of subgroups, so that one never passes for the other.
    db.exec(u"INSERT INTO [Group] (groupID, name) VALUES (40, 'Sladice')"_s);
    const qint64 sladice = 40;
    const qint64 torte = db.type(sladice, u"Torte"_s);
    const qint64 piskoti = db.type(sladice, u"Piškoti"_s);
    const qint64 source = db.source(u"Babica"_s);
    const qint64 torta = db.recipe(torte, source, u"Sirova torta"_s);
    m_moka = db.entry(u"Ingredient"_s, u"moka"_s);
    // Puts 200 g of moka into the cake's section, which is how the ingredient's name gets onto the
    // recipe page that renamedIngredientShowsAtOnce() reads.
    db.use(
        qint32(db.section(torta, 1, {}, u"Zmešaj."_s)), db.entry(u"Unit"_s, u"g"_s), m_moka, 200);
    m_sladice = u"G"_s + QString::number(sladice);
    m_juhe = u"G"_s + QString::number(db.group(u"Juhe"_s));
    m_torte = u"T"_s + QString::number(torte);
    m_piskoti = u"T"_s + QString::number(piskoti);
    m_torta = u"R"_s + QString::number(torta);
    // Created after the rows are stored, so the tests can select these nodes without refreshing
    // the tree.
    m_window = std::make_unique<frmMain>();
    m_window->show();
}

void tst_frmMainLists::cleanup()
{
    // The window goes first; otherwise it would itself be among the top-level widgets that the
    // last check requires to be gone.
    m_window.reset();
    QVERIFY2(QApplication::overrideCursor() == nullptr, "a wait pointer was left on");
    const QString problems = endSession();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

// Selecting the item in code is followed by a direct call of the click handler, so the window
// reacts as to a user's click. A failed comparison marks the test as failed but returns only from
// this helper, so the calling test runs on.
void tst_frmMainLists::select(const QString &key)
{
    modGeneral::SelectTreeViewItem(*TreeOf(*m_window), key);
    m_window->tvRecipes_NodeClick();
    QCOMPARE(selectedKey(), key);
}

QString tst_frmMainLists::state()
{
    // The tree is recorded next to the tables, so a change made in just one of them shows up too.
    QString text = Texts(*TreeOf(*m_window)).join(u", "_s) + u" | "_s;
    // Each row is joined with its ID, and subgroups and recipes also with their parent's ID. Group
    // 40 gives "40Sladice"; a subgroup moved to another group would change the text even if its
    // name stayed the same.
    for (const QString &query : { u"SELECT group_concat(groupID || name) FROM [Group]"_s,
             u"SELECT group_concat(typeID || name || groupID) FROM [Type]"_s,
             u"SELECT group_concat(recipeID || title || typeID) FROM [Recipe]"_s }) {
        Recordset rs = modDatabase::GetRecordset(query);
        text += rs.field(0).toString() + u" | "_s;
    }
    return text;
}

void tst_frmMainLists::newGroup_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("stored") << u"Čaji"_s;
    // The empty name makes Enter() press Escape.
    QTest::newRow("cancelled") << QString();
}

void tst_frmMainLists::newGroup()
{
    QFETCH(QString, name);
    select(m_piskoti);
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        check(dlg.windowTitle() == u"Vnos skupine receptov", dlg.windowTitle());
        return Enter(name)(dlg);
    });
    trigger(u"mnuEditGroupNew"_s);
    if (name.isEmpty()) {
        QCOMPARE(selectedKey(), m_piskoti);
        QCOMPARE(m_db->count(u"[Group]"_s), 2);
        QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
        return;
    }
    const qint64 id = m_db->number(u"SELECT groupID FROM [Group] WHERE name = 'Čaji'"_s);
    QCOMPARE(selectedKey(), u"G"_s + QString::number(id));
    QCOMPARE(TreeOf(*m_window)->topLevelItem(0)->text(0), u"Čaji"_s);
    QVERIFY2(page().contains(u"Čaji"_s), qPrintable(page()));
    QVERIFY(ActionOf(*m_window, u"mnuEditGroupDelete"_s)->isEnabled());
    QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
}

void tst_frmMainLists::editGroup()
{
    select(m_juhe);
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        check(dlg.findChild<TextBox *>(u"txtName"_s)->text() == u"Juhe", u"not the group's name"_s);
        return Enter(u"Zelenjavne jedi"_s)(dlg);
    });
    trigger(u"mnuEditGroupEdit"_s);
    QCOMPARE(selectedKey(), m_juhe);
    QCOMPARE(TreeOf(*m_window)->topLevelItem(1)->text(0), u"Zelenjavne jedi"_s);
    QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
    QVERIFY2(page().contains(u"Zelenjavne jedi"_s), qPrintable(page()));
}

void tst_frmMainLists::deleteNode_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("node"); // the name of a group or subgroup
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("guard"); // the message that refuses the deletion, if any
    const QString children = u"Najprej morate izbrisati vse pripadajoče podskupine."_s;
    const QString recipes = u"Najprej morate izbrisati vse pripadajoče recepte."_s;
    // The answer is yes although the deletion is refused, because the question comes before the
    // check for children.
    QTest::newRow("group with subgroups")
        << u"mnuEditGroupDelete"_s << u"Sladice"_s << true << children;
    QTest::newRow("group, answered no")
        << u"mnuEditGroupDelete"_s << u"Juhe"_s << false << QString();
    QTest::newRow("empty group") << u"mnuEditGroupDelete"_s << u"Juhe"_s << true << QString();
    QTest::newRow("subgroup with a recipe")
        << u"mnuEditTypeDelete"_s << u"Torte"_s << true << recipes;
    QTest::newRow("subgroup, answered no")
        << u"mnuEditTypeDelete"_s << u"Piškoti"_s << false << QString();
    QTest::newRow("empty subgroup") << u"mnuEditTypeDelete"_s << u"Piškoti"_s << true << QString();
}

void tst_frmMainLists::deleteNode()
{
    QFETCH(QString, command);
    QFETCH(QString, node);
    QFETCH(bool, yes);
    QFETCH(QString, guard);
    const bool group = command == u"mnuEditGroupDelete";
    const QString key = node == u"Sladice" ? m_sladice
        : node == u"Juhe"                  ? m_juhe
        : node == u"Torte"                 ? m_torte
                                           : m_piskoti;
    select(key);
    const QString before = state();
    m_script->expectQuestion(
        group ? u"Ali res želite izbrisati skupino?"_s : u"Ali res želite izbrisati podskupino?"_s,
        yes);
    if (!guard.isEmpty())
        m_script->expectMessage(guard);
    trigger(command);
    if (!yes || !guard.isEmpty()) {
        QCOMPARE(state(), before);
        QCOMPARE(selectedKey(), key);
        QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
        return;
    }
    QCOMPARE(m_db->count(group ? u"[Group]"_s : u"[Type]"_s), 1);
    QVERIFY(!state().contains(node));
    // The rebuilt tree's first node.
    QCOMPARE(selectedKey(), group ? m_sladice : m_juhe);
    QVERIFY(page().contains(group ? u"Sladice"_s : u"Juhe"_s));
    QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
}

void tst_frmMainLists::deletingAVanishedNodeIsReported()
{
    select(m_juhe);
    // Deletes the row behind the window's back: the tree still shows Juhe, so the command starts
    // normally and finds nothing to delete.
    m_db->exec(u"DELETE FROM [Group] WHERE groupID = "_s + m_juhe.mid(1));
    m_script->expectQuestion(u"Ali res želite izbrisati skupino?"_s, true);
    m_script->expectErrorMessage();
    trigger(u"mnuEditGroupDelete"_s);
    const QString log = ErrorLog(*m_folders);
    // The log entry must name the handler where the error arose.
    QVERIFY2(log.contains(u"frmMain:mnuEditGroupDelete_Click->"_s), qPrintable(log));
    // Sladice alone is left, so the failed command removed nothing else.
    QCOMPARE(m_db->count(u"[Group]"_s), 1);
}

void tst_frmMainLists::newSubgroup_data()
{
    QTest::addColumn<QString>("selected"); // a node of the group Sladice
    QTest::addColumn<QString>("name");
    // Only the kind is given, because Qt Test runs this function before init() has set the keys;
    // newSubgroup() turns the letter into a key.
    QTest::newRow("group selected") << u"G"_s << u"Kremne rezine"_s;
    QTest::newRow("subgroup selected") << u"T"_s << u"Kremne rezine"_s;
    QTest::newRow("recipe selected") << u"R"_s << u"Kremne rezine"_s;
    QTest::newRow("name of another group's subgroup") << u"R"_s << u"Piškoti"_s;
    QTest::newRow("cancelled") << u"R"_s << QString();
}

void tst_frmMainLists::newSubgroup()
{
    QFETCH(QString, selected);
    QFETCH(QString, name);
    const QString key = selected == u"G" ? m_sladice : selected == u"T" ? m_piskoti : m_torta;
    // The name check runs within the group: a subgroup of Juhe may not be called Torte, but a
    // subgroup of Sladice may share the name of one in Juhe.
    m_db->type(m_juhe.mid(1).toInt(), u"Torte"_s);
    if (name == u"Piškoti")
        m_db->exec(u"UPDATE [Type] SET name = 'Biskviti' WHERE name = 'Piškoti'"_s);
    m_window->RefreshTreeView();
    select(key);
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        check(dlg.windowTitle() == u"Vnos podskupine receptov", dlg.windowTitle());
        return Enter(name)(dlg);
    });
    trigger(u"mnuEditTypeNew"_s);
    if (name.isEmpty()) {
        QCOMPARE(selectedKey(), key);
        QCOMPARE(m_db->count(u"[Type]"_s), 3);
        QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
        return;
    }
    const qint64 id = m_db->number(u"SELECT typeID FROM [Type] WHERE name = '"_s + name
        + u"' AND groupID = "_s + m_sladice.mid(1));
    QCOMPARE(selectedKey(), u"T"_s + QString::number(id));
    QCOMPARE(TreeView::keyOf(TreeOf(*m_window)->selectedNode()->parent()), m_sladice);
    QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
    QVERIFY2(page().contains(name), qPrintable(page()));
}

void tst_frmMainLists::editSubgroupKeepsItsGroup()
{
    select(m_piskoti);
    m_script->expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        check(dlg.findChild<TextBox *>(u"txtName"_s)->text() == u"Piškoti", u"not its name"_s);
        return Enter(u"Biskviti"_s)(dlg);
    });
    trigger(u"mnuEditTypeEdit"_s);
    QCOMPARE(selectedKey(), m_piskoti);
    QTreeWidgetItem *node = TreeOf(*m_window)->selectedNode();
    QCOMPARE(TreeView::keyOf(node->parent()), m_sladice);
    QCOMPARE(node->parent()->indexOfChild(node), 0);
    QCOMPARE(TreeSnapshot(*TreeOf(*m_window)), RebuiltTree(*m_window));
    QCOMPARE(m_db->count(u"[Type] WHERE name = 'Biskviti' AND groupID = "_s + m_sladice.mid(1)), 1);
    QVERIFY2(page().contains(u"Biskviti"_s), qPrintable(page()));
}

void tst_frmMainLists::commandOfAnotherKindDoesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selected");
    // Pairs each command with the two kinds it isn't meant for: group commands with T and R here,
    // subgroup commands with G and R below, eight rows in all.
    for (const char *command : { "mnuEditGroupEdit", "mnuEditGroupDelete" })
        for (const char *kind : { "T", "R" })
            QTest::addRow("%s on %s", command, kind)
                << QString::fromLatin1(command) << QString::fromLatin1(kind);
    for (const char *command : { "mnuEditTypeEdit", "mnuEditTypeDelete" })
        for (const char *kind : { "G", "R" })
            QTest::addRow("%s on %s", command, kind)
                << QString::fromLatin1(command) << QString::fromLatin1(kind);
}

void tst_frmMainLists::commandOfAnotherKindDoesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, selected);
    select(selected == u"G" ? m_juhe : selected == u"T" ? m_piskoti : m_torta);
    const QString before = state();
    // As if the enabling were out of date: the command itself must check the kind.
    ActionOf(*m_window, command)->setEnabled(true);
    // trigger() has no effect on a disabled action, so without enabling it first the command's own
    // check would not be reached.
    trigger(command);
    QCOMPARE(state(), before);
    // A question answered with no would leave the state equal as well, so it is checked separately
    // that nothing was shown.
    QVERIFY(m_script->shown().isEmpty());
}

void tst_frmMainLists::listCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    // Every list can be opened by a menu action and by a toolbar action, and both must lead to the
    // same caption.
    QTest::newRow("menu: sources") << u"mnuEditSources"_s << u"Urejanje seznama virov"_s;
    QTest::newRow("menu: ingredients") << u"mnuEditIngredients"_s << u"Urejanje seznama sestavin"_s;
    QTest::newRow("menu: units") << u"mnuEditUnits"_s << u"Urejanje seznama enot"_s;
    QTest::newRow("toolbar: sources") << u"listSources"_s << u"Urejanje seznama virov"_s;
    QTest::newRow("toolbar: ingredients") << u"listIngredients"_s << u"Urejanje seznama sestavin"_s;
    QTest::newRow("toolbar: units") << u"listUnits"_s << u"Urejanje seznama enot"_s;
}

void tst_frmMainLists::listCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    m_script->expectDialog(u"frmEditList"_s, [&](QDialog &dlg) {
        check(dlg.windowTitle() == caption, dlg.windowTitle());
        // init() stores exactly one source, one ingredient and one unit, so one line is right for
        // all three lists.
        check(dlg.findChild<ListView *>(u"lstRecords"_s)->topLevelItemCount() == 1,
            u"not one entry listed"_s);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    trigger(command);
}

// Renames the ingredient while its recipe is on display and expects the page to change without the
// node being selected again.
void tst_frmMainLists::renamedIngredientShowsAtOnce()
{
    select(m_torta);
    QVERIFY(page().contains(u"moka"_s));
    m_script->expectDialog(u"frmEditList"_s, [&](QDialog &dlg) {
        // The click opens the name dialog on top of this one and returns once that is closed; only
        // then does Escape close the list. The handler for the inner dialog is therefore
        // registered below, before the trigger.
        QTest::mouseClick(dlg.findChild<QPushButton *>(u"cmdEdit"_s), Qt::LeftButton);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    m_script->expectDialog(u"frmAddRecord"_s, Enter(u"pirina moka"_s));
    trigger(u"mnuEditIngredients"_s);
    QCOMPARE(selectedKey(), m_torta);
    // The full new name is looked for, since "moka" alone would match the old page too.
    QVERIFY2(page().contains(u"pirina moka"_s), qPrintable(page()));
}

// The widgets need the QApplication that this macro creates.
QTEST_MAIN(tst_frmMainLists)
#include "tst_frmMainLists.moc"
