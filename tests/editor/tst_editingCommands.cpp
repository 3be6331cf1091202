#include "EditorTest.h"
#include "app/RecordType.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "core/Settings.h"
#include "data/Schema.h"
#include "data/modDatabase.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/RebuiltTree.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveQuestion = u"Ali res želite shraniti recept?"_s;
const QString kCancelQuestion = u"Ali res želite preklicati vnešene podatke?"_s;

void ClickNode(TreeView &tree, const QString &key)
{
    // The key finds and selects the node; the click then sends the tree the mouse events a user
    // would cause.
    modGeneral::SelectTreeViewItem(tree, key);
    QTreeWidgetItem *node = tree.selectedNode();
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

// The main window shown with the node of that key clicked by the user.
TreeView &ShowOn(frmMain &window, const QString &key)
{
    window.show();
    TreeView *tree = TreeOf(window);
    ClickNode(*tree, key);
    return *tree;
}

// Starts a command as the user would: a menu entry, a toolbar button or a double click.
void Start(frmMain &window, const QString &how)
{
    if (how == u"double click"_s) {
        TreeView *tree = TreeOf(window);
        QTreeWidgetItem *node = tree->selectedNode();
        QTest::mouseDClick(
            tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    } else {
        Trigger(window, how);
    }
}

// The editor as the user leaves it: the function changes it, then "Potrdi" or "Prekliči".
std::function<int(QDialog &)> Editor(
    UiScript &script, bool save, const std::function<void(QDialog &)> &change = {})
{
    // The function runs later, when the dialog opens, so save and change are copied. The script is
    // held by reference and must outlive the dialog.
    return [&script, save, change](QDialog &dialog) {
        // The user works in the editor without the wait pointer over it.
        if (QApplication::overrideCursor())
            qFatal("wait pointer over the editor");
        if (change)
            change(dialog);
        // The answer is registered before the click, because the question comes up while the click
        // is still being handled. It is yes in both cases: yes to saving or yes to dropping the
        // entries.
        script.expectQuestion(save ? kSaveQuestion : kCancelQuestion, true);
        Click(dialog, save ? u"cmdOK"_s : u"cmdCancel"_s);
        return dialog.result();
    };
}

} // namespace

class tst_editingCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecipeIsSelectedAndShown_data();
    void newRecipeIsSelectedAndShown();
    void cancelledNewReselectsTheNodeBefore();
    void editedRecipeKeepsItsKeyAndPlace_data();
    void editedRecipeKeepsItsKeyAndPlace();
    void cancelledEditReselectsTheRecipe();
    void recipeMovedToAnotherSubgroupIsFound();
    void unchangedEditKeepsASampleRecipeAndItsPage();

private:
    std::unique_ptr<EditorSession> m_session;
    qint64 m_cheese = 0;
};

void tst_editingCommands::init()
{
    m_session = std::make_unique<EditorSession>();
    // The single QVariant() gives the cake one section with a NULL title.
    m_cheese = m_session->db->storedRecipe(u"Sirova torta"_s, { QVariant() });
    m_session->db->storedRecipe(u"Jagodna torta"_s, { QVariant() });
}

void tst_editingCommands::cleanup()
{
    // The script belongs to the session, so it is asked before the reset; windows are counted
    // after it.
    QVERIFY2(m_session->script->finished(), qPrintable(m_session->script->problems()));
    m_session.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_editingCommands::newRecipeIsSelectedAndShown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu") << u"mnuDocumentNew"_s;
    QTest::newRow("toolbar") << u"newRecipe"_s;
}

void tst_editingCommands::newRecipeIsSelectedAndShown()
{
    QFETCH(QString, how);
    frmMain window;
    window.show();
    UiScript &script = *m_session->script;
    script.expectDialog(u"frmNew"_s, Editor(script, true, [](QDialog &editor) {
        Choose(editor, u"cmbGroup"_s, u"Juhe"_s);
        Choose(editor, u"cmbType"_s, u"Mesne juhe"_s);
        Choose(editor, u"cmbSource"_s, u"Babica"_s);
        SetText(editor, u"txtRecipeTitle"_s, u"Goveja juha z rezanci"_s);
        AddLine(editor, u"500"_s, u"g"_s, u"Moka"_s);
    }));
    Start(window, how);
    TreeView *tree = TreeOf(window);
    const qint64 recipeID = modGeneral::lngReturnID;
    QVERIFY(recipeID > 0);
    QCOMPARE(tree->selectedKey(), u"R"_s % QString::number(recipeID));
    QVERIFY(tree->selectedNode()->parent()->isExpanded());
    QCOMPARE(tree->selectedNode()->text(0), u"Goveja juha z rezanci"_s);
    QVERIFY(WebOf(window)->toPlainText().contains(u"Goveja juha z rezanci"_s));
    QCOMPARE(TreeSnapshot(*tree), RebuiltTree(window));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_editingCommands::cancelledNewReselectsTheNodeBefore()
{
    frmMain window;
    const QString before = u"T"_s % QString::number(m_session->db->cookies);
    TreeView *tree = &ShowOn(window, before);
    UiScript &script = *m_session->script;
    script.expectDialog(u"frmNew"_s, Editor(script, false));
    Start(window, u"mnuDocumentNew"_s);
    QCOMPARE(tree->selectedKey(), before);
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 2);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(TreeSnapshot(*tree), RebuiltTree(window));
}

void tst_editingCommands::editedRecipeKeepsItsKeyAndPlace_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu") << u"mnuDocumentEdit"_s;
    QTest::newRow("toolbar") << u"editRecipe"_s;
    QTest::newRow("double click") << u"double click"_s;
}

void tst_editingCommands::editedRecipeKeepsItsKeyAndPlace()
{
    QFETCH(QString, how);
    frmMain window;
    const QString key = u"R"_s % QString::number(m_cheese);
    TreeView *tree = &ShowOn(window, key);
    UiScript &script = *m_session->script;
    script.expectDialog(u"frmNew"_s, Editor(script, true, [](QDialog &editor) {
        if (Text(editor, u"txtRecipeTitle"_s) != u"Sirova torta"_s)
            qFatal("the editor shows another recipe");
        SetText(editor, u"txtRecipeTitle"_s, u"Ajdova torta"_s);
    }));
    Start(window, how);
    QCOMPARE(tree->selectedKey(), key);
    QTreeWidgetItem *cakes = tree->selectedNode()->parent();
    QCOMPARE(cakes->indexOfChild(tree->selectedNode()), 0);
    QCOMPARE(tree->selectedNode()->text(0), u"Ajdova torta"_s);
    QVERIFY(WebOf(window)->toPlainText().contains(u"Ajdova torta"_s));
    QCOMPARE(TreeSnapshot(*tree), RebuiltTree(window));
    QCOMPARE(m_session->db->number(u"SELECT count(*) FROM [Recipe]"_s), 2);
}

void tst_editingCommands::cancelledEditReselectsTheRecipe()
{
    frmMain window;
    const QString key = u"R"_s % QString::number(m_cheese);
    TreeView *tree = &ShowOn(window, key);
    UiScript &script = *m_session->script;
    script.expectDialog(u"frmNew"_s, Editor(script, false, [](QDialog &editor) {
        SetText(editor, u"txtRecipeTitle"_s, u"Se ne shrani"_s);
    }));
    Start(window, u"editRecipe"_s);
    QCOMPARE(tree->selectedKey(), key);
    QCOMPARE(tree->selectedNode()->text(0), u"Sirova torta"_s);
    QCOMPARE(TreeSnapshot(*tree), RebuiltTree(window));
}

void tst_editingCommands::recipeMovedToAnotherSubgroupIsFound()
{
    frmMain window;
    const QString key = u"R"_s % QString::number(m_cheese);
    TreeView *tree = &ShowOn(window, key);
    UiScript &script = *m_session->script;
    script.expectDialog(u"frmNew"_s,
        Editor(script, true, [](QDialog &editor) { Choose(editor, u"cmbType"_s, u"Piškoti"_s); }));
    Start(window, u"mnuDocumentEdit"_s);
    QCOMPARE(tree->selectedKey(), key);
    QCOMPARE(KeyedView::keyOf(tree->selectedNode()->parent()),
        u"T"_s % QString::number(m_session->db->cookies));
    QVERIFY(tree->selectedNode()->parent()->isExpanded());
    QCOMPARE(TreeSnapshot(*tree), RebuiltTree(window));
}

void tst_editingCommands::unchangedEditKeepsASampleRecipeAndItsPage()
{
    const QString path = m_session->folders->makeDatabase(u"Vzorec.mdb"_s);
    schema::FillSampleCookbook(path);
    modDatabase::CloseConnection();
    UseDatabase(*m_session->folders, path);
    const qint64 recipeID
        = Rows(u"SELECT recipeID FROM [Recipe] WHERE title = 'Matevž'"_s).value(0).toLongLong();
    const QString instructions = u"SELECT s.instructions FROM [Section] s JOIN [RecipeSection] "
                                 u"rs ON rs.sectionID = s.sectionID WHERE rs.recipeID = "_s
        % QString::number(recipeID);
    const QStringList stored = Rows(instructions);
    QCOMPARE(stored.value(0).count(u"\r\n"_s), 4);
    const auto pageFile = [] {
        QFile file(CurrentSettings().TempFilename);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    frmMain window;
    ShowOn(window, u"R"_s % QString::number(recipeID));
    const QByteArray page = pageFile();
    QVERIFY(page.contains("do mehkega.<br>Krompir olupimo"));
    UiScript &script = *m_session->script;
    script.expectDialog(u"frmNew"_s, Editor(script, true));
    Trigger(window, u"mnuDocumentEdit"_s);
    QCOMPARE(Rows(instructions), stored);
    QCOMPARE(pageFile(), page);
}

QTEST_MAIN(tst_editingCommands)
#include "tst_editingCommands.moc"
