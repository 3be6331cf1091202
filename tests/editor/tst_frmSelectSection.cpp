#include "EditorTest.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "editor/frmSelectSection.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each node as "key text", children indented by two blanks, bold ones marked with "*".
QStringList Outline(const QTreeWidgetItem *node, int depth = 0)
{
    // Depth first: a node's own line comes before those of its children, so the list reads like
    // the tree on screen. The node passed in is not listed itself; from the invisible root, groups
    // get no indent and a recipe at depth 2 gets four blanks.
    QStringList lines;
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *child = node->child(i);
        lines << QString(depth * 2, u' ') % KeyedView::keyOf(child) % u' ' % child->text(0)
                % (child->font(0).bold() ? u"*"_s : QString());
        lines << Outline(child, depth + 1);
    }
    return lines;
}

// Opens every node, each level as the user opens it, and returns whether any was open before.
bool OpenAll(TreeView &tree, QTreeWidgetItem *node)
{
    bool wasOpen = node->isExpanded();
    if (node != tree.invisibleRootItem())
        tree.expandItem(node);
    for (int i = 0; i < node->childCount(); ++i)
        wasOpen = OpenAll(tree, node->child(i)) || wasOpen;
    return wasOpen;
}

// Whether a closed node shows that it can be opened.
bool CanOpen(const TreeView &tree, const QString &key)
{
    return tree.model()->hasChildren(
        tree.indexFromItem(modGeneral::SelectNodesItem(tree.firstNode(), key)));
}

// A double click on the node, or Enter on it for the keyboard.
void Choose(TreeView &tree, const QString &key, bool enter)
{
    modGeneral::SelectTreeViewItem(tree, key);
    QTreeWidgetItem *node = tree.selectedNode();
    // Must come before visualItemRect(): scrolling opens closed parents and brings the node into
    // the viewport. A node still hidden has no rectangle there, and the double click would miss
    // it.
    tree.scrollToItem(node);
    if (enter)
        QTest::keyClick(&tree, Qt::Key_Return);
    else
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

} // namespace

class tst_frmSelectSection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTitledSectionsInFourLevels();
    void emptyCookbookGivesAnEmptyTree();
    void choosingASectionTakesIt_data();
    void choosingASectionTakesIt();
    void choosingElsewhereKeepsItOpen_data();
    void choosingElsewhereKeepsItOpen();
    void escAndCloseBoxGiveNothing_data();
    void escAndCloseBoxGiveNothing();
    void treeFollowsTheSize_data();
    void treeFollowsTheSize();
    void selectedNodeFillsItsRow();
    void failingLevelKeepsTheLevelsAbove_data();
    void failingLevelKeepsTheLevelsAbove();

private:
    frmSelectSection &open();
    std::unique_ptr<EditorSession> m_session;
    std::unique_ptr<frmSelectSection> m_dlg;
    qint64 m_lngSectionID = 12345;
};

void tst_frmSelectSection::init()
{
    m_session = std::make_unique<EditorSession>();
    // One test object serves all tests and data rows, so the answer of the row before has to be
    // wiped.
    m_lngSectionID = 12345;
}

void tst_frmSelectSection::cleanup()
{
    // The dialog goes before the session whose cookbook it reads, and before the window check
    // below, which would count it as leaked.
    m_dlg.reset();
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    m_session.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

frmSelectSection &tst_frmSelectSection::open()
{
    // The dialog keeps hold of the member itself and writes its answer there. It is shown with
    // show(), not exec(), so control returns at once and the test sends the keys and clicks.
    m_dlg = std::make_unique<frmSelectSection>(m_lngSectionID);
    m_dlg->show();
    return *m_dlg;
}

void tst_frmSelectSection::showsTitledSectionsInFourLevels()
{
    Kitchen &db = *m_session->db;
    const qint64 torte = db.recipe(db.cakes, db.grandma, u"Zebra torta"_s);
    const qint64 glaze = db.storedSection(torte, 2, u"Glazura"_s, u"x"_s, {});
    const qint64 sponge = db.storedSection(torte, 1, u"Biskvit"_s, u"x"_s, {});
    const qint64 plain = db.recipe(db.cakes, db.grandma, u"Čokoladna torta"_s);
    db.storedSection(plain, 1, {}, u"x"_s, {});
    const qint64 soup = db.recipe(db.meatSoups, db.book, u"Goveja juha"_s);
    const qint64 broth = db.storedSection(soup, 1, u"Juha"_s, u"x"_s, {});
    frmSelectSection &dlg = open();
    QCOMPARE(dlg.windowTitle(), u"Izbira obstoječega razdelka"_s);
    TreeView *tree = Find<TreeView>(dlg, u"tvSections"_s);
    // Each level is read when it is opened; closed, a node shows whether anything lies below.
    QVERIFY(CanOpen(*tree, u"T%1"_s.arg(db.cakes)));
    QVERIFY(!CanOpen(*tree, u"T%1"_s.arg(db.cookies)));
    QVERIFY(CanOpen(*tree, u"R%1"_s.arg(torte)));
    QVERIFY(!CanOpen(*tree, u"R%1"_s.arg(plain)));
    QVERIFY(!OpenAll(*tree, tree->invisibleRootItem()));
    QCOMPARE(Outline(tree->invisibleRootItem()),
        QStringList({ u"G%1 Juhe*"_s.arg(db.soups), u"  T%1 Mesne juhe*"_s.arg(db.meatSoups),
            u"    R%1 Goveja juha"_s.arg(soup), u"      S%1 Juha"_s.arg(broth),
            u"G%1 Sladice*"_s.arg(db.sweets), u"  T%1 Piškoti*"_s.arg(db.cookies),
            u"  T%1 Torte*"_s.arg(db.cakes), u"    R%1 Čokoladna torta"_s.arg(plain),
            u"    R%1 Zebra torta"_s.arg(torte), u"      S%1 Biskvit"_s.arg(sponge),
            u"      S%1 Glazura"_s.arg(glaze) }));
    QCOMPARE(tree->selectedNode(), nullptr);
    QCOMPARE(dlg.focusWidget(), tree);
}

void tst_frmSelectSection::emptyCookbookGivesAnEmptyTree()
{
    // Subgroups go first because they point to their group by groupID; the other order would leave
    // rows without a group in between.
    m_session->db->exec(u"DELETE FROM [Type]"_s);
    m_session->db->exec(u"DELETE FROM [Group]"_s);
    frmSelectSection &dlg = open();
    QCOMPARE(Find<TreeView>(dlg, u"tvSections"_s)->topLevelItemCount(), 0);
    QTest::keyClick(Find<TreeView>(dlg, u"tvSections"_s), Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_lngSectionID, -1);
}

void tst_frmSelectSection::choosingASectionTakesIt_data()
{
    QTest::addColumn<bool>("enter");
    QTest::newRow("double click") << false;
    QTest::newRow("Enter") << true;
}

void tst_frmSelectSection::choosingASectionTakesIt()
{
    QFETCH(bool, enter);
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    const qint64 second = m_session->db->number(
        u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1 AND place = 2"_s.arg(recipeID));
    frmSelectSection &dlg = open();
    Choose(*Find<TreeView>(dlg, u"tvSections"_s), u"S"_s % QString::number(second), enter);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(m_lngSectionID, second);
}

void tst_frmSelectSection::choosingElsewhereKeepsItOpen_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("enter");
    // Two ways of choosing times three levels give six rows, named like "Enter on subgroup".
    for (const bool enter : { false, true }) {
        const char *how = enter ? "Enter on " : "double click on ";
        QTest::addRow("%sgroup", how) << u"G"_s << enter;
        QTest::addRow("%ssubgroup", how) << u"T"_s << enter;
        QTest::addRow("%srecipe with one untitled section", how) << u"R"_s << enter;
    }
}

void tst_frmSelectSection::choosingElsewhereKeepsItOpen()
{
    QFETCH(QString, level);
    QFETCH(bool, enter);
    Kitchen &db = *m_session->db;
    const qint64 recipeID = db.storedRecipe(u"Torta"_s, { QVariant() });
    // The level's letter picks the row whose number follows it: "T" with a subgroup numbered 3
    // selects node "T3".
    const qint64 key = level == u"G"_s ? db.sweets : level == u"T"_s ? db.cakes : recipeID;
    frmSelectSection &dlg = open();
    TreeView *tree = Find<TreeView>(dlg, u"tvSections"_s);
    Choose(*tree, level % QString::number(key), enter);
    QVERIFY(dlg.isVisible());
    // Enter opens a closed node, as a double click does by itself.
    if (enter && level != u"R"_s)
        QVERIFY(tree->selectedNode()->isExpanded());
    // Not even -1 may be written while the dialog stays open.
    QCOMPARE(m_lngSectionID, 12345);
    if (level == u"R"_s)
        QCOMPARE(tree->selectedNode()->childCount(), 0);
}

void tst_frmSelectSection::escAndCloseBoxGiveNothing_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("Esc") << true;
    QTest::newRow("close box") << false;
}

void tst_frmSelectSection::escAndCloseBoxGiveNothing()
{
    QFETCH(bool, esc);
    m_session->db->storedRecipe(u"Torta"_s, { u"A"_s, u"B"_s });
    frmSelectSection &dlg = open();
    if (esc)
        QTest::keyClick(Find<TreeView>(dlg, u"tvSections"_s), Qt::Key_Escape);
    else
        dlg.close();
    QVERIFY(!dlg.isVisible());
    // Rejected is also the result of a dialog that has not finished, so the -1 checked next is
    // what proves an answer was given.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(m_lngSectionID, -1);
}

void tst_frmSelectSection::treeFollowsTheSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("large") << QSize(600, 500);
    QTest::newRow("tiny") << QSize(1, 1);
}

void tst_frmSelectSection::treeFollowsTheSize()
{
    QFETCH(QSize, size);
    frmSelectSection &dlg = open();
    // Without this the minimum size would hold the 1 x 1 row at a larger size.
    dlg.setMinimumSize(0, 0);
    dlg.resize(size);
    QCoreApplication::processEvents();
    const TreeView *tree = Find<TreeView>(dlg, u"tvSections"_s);
    // Compared with the dialog's real area and not with the size asked for, so it holds even if
    // the window system grants another one.
    QCOMPARE(tree->geometry(), dlg.rect());
}

void tst_frmSelectSection::selectedNodeFillsItsRow()
{
    const qint64 recipeID = m_session->db->storedRecipe(u"Torta"_s, { u"A"_s });
    const qint64 section = m_session->db->number(
        u"SELECT sectionID FROM [RecipeSection] WHERE recipeID = %1"_s.arg(recipeID));
    frmSelectSection &dlg = open();
    TreeView *tree = Find<TreeView>(dlg, u"tvSections"_s);
    modGeneral::SelectTreeViewItem(*tree, u"S"_s % QString::number(section));
    QTRY_VERIFY(
        tree->visualItemRect(tree->selectedNode()).right() >= tree->viewport()->rect().right());
}

void tst_frmSelectSection::failingLevelKeepsTheLevelsAbove_data()
{
    QTest::addColumn<QString>("breaking");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<int>("failedOpenings"); // after a failed loading when 0
    QTest::newRow("subgroups") << u"ALTER TABLE [Type] RENAME COLUMN name TO ime"_s
                               << QStringList { u"G Juhe*"_s, u"G Sladice*"_s } << 0;
    QTest::newRow("recipes") << u"ALTER TABLE [Recipe] RENAME COLUMN title TO naslov"_s
                             << QStringList { u"G Juhe*"_s, u"  T Mesne juhe*"_s, u"G Sladice*"_s,
                                    u"  T Piškoti*"_s, u"  T Torte*"_s }
                             << 2;
    QTest::newRow("sections") << u"ALTER TABLE [RecipeSection] RENAME COLUMN place TO mesto"_s
                              << QStringList { u"G Juhe*"_s, u"  T Mesne juhe*"_s,
                                     u"    R Goveja juha"_s, u"G Sladice*"_s, u"  T Piškoti*"_s,
                                     u"  T Torte*"_s, u"    R Zebra torta"_s }
                              << 2;
}

void tst_frmSelectSection::failingLevelKeepsTheLevelsAbove()
{
    QFETCH(QString, breaking);
    QFETCH(QStringList, kept);
    QFETCH(int, failedOpenings);
    Kitchen &db = *m_session->db;
    const qint64 torte = db.recipe(db.cakes, db.grandma, u"Zebra torta"_s);
    db.storedSection(torte, 1, u"Biskvit"_s, u"x"_s, {});
    const qint64 soup = db.recipe(db.meatSoups, db.book, u"Goveja juha"_s);
    db.storedSection(soup, 1, u"Juha"_s, u"x"_s, {});
    db.exec(breaking);
    if (failedOpenings == 0)
        m_session->script->expectErrorMessage();
    frmSelectSection &dlg = open();
    QVERIFY(dlg.isVisible());
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    for (int i = 0; i < failedOpenings; ++i)
        m_session->script->expectErrorMessage();
    TreeView *tree = Find<TreeView>(dlg, u"tvSections"_s);
    OpenAll(*tree, tree->invisibleRootItem());
    // The keys' numbers are left out: which rows came is what counts.
    QStringList outline = Outline(tree->invisibleRootItem());
    for (QString &line : outline)
        line.remove(QRegularExpression(u"(?<=[GTRS])\\d+"_s));
    QCOMPARE(outline, kept);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(ErrorLog(*m_session->folders)
                .contains(failedOpenings == 0
                        ? u"frmSelectSection:Form_Load->frmSelectSection:RefreshTreeView->"_s
                        : u"frmSelectSection:tvSections_Expand->frmSelectSection:FillNode->"_s));
    dlg.close();
}

QTEST_MAIN(tst_frmSelectSection)
#include "tst_frmSelectSection.moc"
