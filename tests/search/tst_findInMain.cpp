// The search window beside the main window: one of it, and a result opening in the tree.

#include "SearchCookbook.h"
#include "SearchWindow.h"
#include "app/controls/TreeView.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"
#include "search/frmFind.h"
#include "support/Cookbook.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace searchWindow;

class tst_findInMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandShowsOneWindow_data();
    void commandShowsOneWindow();
    void closedWindowOpensAfresh();
    void resultOpensTheRecipe();
    void deletedResultLeavesTheSelection();
    void closingTheMainWindowClosesIt();
    void changedCookbookIsSearchedAnew_data();
    void changedCookbookIsSearchedAnew();

private:
    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
    // Recipe keys by title. The tree's key for a recipe is "R" followed by this number.
    QHash<QString, qint64> m_keys;
};

namespace {

// Hidden windows are left out, so this counts what the user would see, not what still exists in
// memory.
QList<frmFind *> SearchWindows()
{
    QList<frmFind *> found;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *find = qobject_cast<frmFind *>(window); find && find->isVisible())
            found.append(find);
    return found;
}

frmFind &OpenSearch(frmMain &window)
{
    Trigger(window, u"mnuToolsFind"_s);
    const QList<frmFind *> windows = SearchWindows();
    if (windows.size() != 1)
        qFatal("%d search windows", int(windows.size()));
    return *windows.first();
}

} // namespace

// The database is written before the program is pointed at it. Write's own Cookbook is a local, so
// it is gone by then.
void tst_findInMain::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_path = m_folders->makeDatabase();
    m_keys = SearchCookbook::Write(m_path);
    UseDatabase(*m_folders, m_path);
}

void tst_findInMain::cleanup()
{
    // The connection goes before the folder that holds its file, since some platforms refuse to
    // delete an open file.
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_findInMain::commandShowsOneWindow_data()
{
    // The columns hold the object names of the two actions; the toolbar's is "find".
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("menu twice") << u"mnuToolsFind"_s << u"mnuToolsFind"_s;
    QTest::newRow("toolbar, then menu") << u"find"_s << u"mnuToolsFind"_s;
}

void tst_findInMain::commandShowsOneWindow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    frmMain window;
    window.show();
    Trigger(window, first);
    QCOMPARE(SearchWindows().size(), 1);
    frmFind *search = SearchWindows().first();
    AddTyped(*search, u"kruh"_s);
    Trigger(window, second);
    QCOMPARE(SearchWindows(), QList<frmFind *> { search });
    QCOMPARE(search->parentWidget(), &window);
    QVERIFY(!search->isModal());
    // The same window, with what the user had put together.
    QCOMPARE(Texts(*Find<ListView>(*search, u"lstSelected"_s)), QStringList { u"kruh"_s });
}

void tst_findInMain::closedWindowOpensAfresh()
{
    frmMain window;
    window.show();
    frmFind &search = OpenSearch(window);
    AddTyped(search, u"kruh"_s);
    QTest::keyClick(&search, Qt::Key_Escape);
    // deleteLater only posts an event, and no event loop runs here to deliver it. Sending it now
    // destroys the closed window; the reference search must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(SearchWindows().isEmpty());
    frmFind &again = OpenSearch(window);
    QCOMPARE(Find<ListView>(again, u"lstSelected"_s)->topLevelItemCount(), 0);
    // Six fields, each with an empty search text: nothing of the earlier "kruh" is carried over.
    QCOMPARE(Texts(*Find<ListView>(again, u"lstCriteria"_s), 1), QStringList(6, QString()));
}

void tst_findInMain::resultOpensTheRecipe()
{
    frmMain window;
    window.show();
    frmFind &search = OpenSearch(window);
    // Without any criteria the search finds the whole cookbook, which is why six results are
    // expected at the end.
    QTest::mouseClick(Find<QPushButton>(search, u"cmdFind"_s), Qt::LeftButton);
    ListView &results = *Find<ListView>(search, u"lstResults"_s);
    const int row = static_cast<int>(Texts(results).indexOf(u"Goveja juha"_s));
    DoubleClickRow(results, row);
    QCOMPARE(
        TreeOf(window)->selectedKey(), u"R"_s + QString::number(m_keys.value(u"Goveja juha"_s)));
    QVERIFY(WebOf(window)->toPlainText().contains(u"Kuhaj 2 uri."_s));
    // Opening a result leaves the search window and its list in place, so the user can go on to
    // the next one.
    QCOMPARE(SearchWindows(), QList<frmFind *> { &search });
    QCOMPARE(results.topLevelItemCount(), 6);
}

// The result list is filled before the recipe is deleted, so it still shows a row whose key no
// longer leads anywhere. Double-clicking that row must leave the tree and the page as they are.
void tst_findInMain::deletedResultLeavesTheSelection()
{
    frmMain window;
    window.show();
    frmFind &search = OpenSearch(window);
    QTest::mouseClick(Find<QPushButton>(search, u"cmdFind"_s), Qt::LeftButton);
    const QString gone = QString::number(m_keys.value(u"Goveja juha"_s));
    {
        // The block ends this Cookbook before the main window reads the database again. Rows go
        // from the bottom up, ingredient lines, sections, then the recipe, so no row is left
        // pointing to a deleted one.
        Cookbook db(m_path);
        db.exec(u"DELETE FROM [SectionIngredient] WHERE sectionID IN (SELECT sectionID FROM "
                "[RecipeSection] WHERE recipeID = "_s
            + gone + u")"_s);
        db.exec(u"DELETE FROM [RecipeSection] WHERE recipeID = "_s + gone);
        db.exec(u"DELETE FROM [Recipe] WHERE recipeID = "_s + gone);
    }
    window.RefreshTreeView();
    const QString selected = TreeOf(window)->selectedKey();
    // Makes sure that the selection to be kept is not itself a recipe, whose key would begin with
    // "R".
    QVERIFY(selected.startsWith(u'G'));
    UiScript script;
    ListView &results = *Find<ListView>(search, u"lstResults"_s);
    DoubleClickRow(results, static_cast<int>(Texts(results).indexOf(u"Goveja juha"_s)));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(TreeOf(window)->selectedKey(), selected);
    QVERIFY(!WebOf(window)->toPlainText().contains(u"Kuhaj 2 uri."_s));
}

void tst_findInMain::closingTheMainWindowClosesIt()
{
    frmMain window;
    window.show();
    OpenSearch(window);
    UiScript script;
    // The answer has to be ready before close(), because the question comes up while close() is
    // still running.
    script.expectQuestion(u"Ali res želite zapustiti program?"_s, true);
    window.close();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // Delivers pending deletions before the search windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(SearchWindows().isEmpty());
}

void tst_findInMain::changedCookbookIsSearchedAnew_data()
{
    QTest::addColumn<bool>("fromCopy"); // restored from a copy, else chosen in Nastavitve
    QTest::addColumn<bool>("searched"); // the window showed a search's results
    QTest::newRow("restored, searched") << true << true;
    QTest::newRow("restored, not searched yet") << true << false;
    QTest::newRow("other cookbook, searched") << false << true;
}

// After the cookbook was replaced, the open search window shows nothing of the one that is gone:
// a search shown runs again over the new cookbook, the values offered are the new ones.
void tst_findInMain::changedCookbookIsSearchedAnew()
{
    QFETCH(bool, fromCopy);
    QFETCH(bool, searched);
    const QString other = m_folders->makeDatabase(u"Druga.mdb"_s);
    SearchCookbook::Write(other);
    {
        Cookbook db(m_path);
        const QString bread = QString::number(m_keys.value(u"Babičin 'ta pravi' kruh"_s));
        db.recipe(db.number(u"SELECT typeID FROM [Recipe] WHERE recipeID = "_s + bread),
            db.number(u"SELECT sourceID FROM [Recipe] WHERE recipeID = "_s + bread),
            u"Ajdov kruh"_s);
    }
    // A copy made by hand is listed whatever cookbook it came from.
    const QString copy = fromCopy
        ? QDir(backups::Folder()).filePath(backups::HandName(other, QDate::currentDate()))
        : QString();
    if (fromCopy)
        onlineCopy::Copy(other, copy);
    frmMain window;
    window.show();
    frmFind &search = OpenSearch(window);
    PickField(search, 2);
    ListView &results = *Find<ListView>(search, u"lstResults"_s);
    ListView &available = *Find<ListView>(search, u"lstAvailable"_s);
    if (searched)
        QTest::mouseClick(Find<QPushButton>(search, u"cmdFind"_s), Qt::LeftButton);
    QCOMPARE(Texts(results).contains(u"Ajdov kruh"_s), searched);
    QVERIFY(Texts(available).contains(u"Ajdov kruh"_s));

    UiScript script;
    if (fromCopy) {
        script.expectDialog(u"frmRestore"_s, [](QDialog &dlg) {
            auto *list = dlg.findChild<ListView *>(u"lstBackups"_s);
            list->selectItem(list->topLevelItem(0));
            dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
            return dlg.result();
        });
        script.expectQuestion(u"Ali res želite zbirko receptov nadomestiti z varnostno kopijo »"_s
                + QFileInfo(copy).fileName()
                + u"«? Sedanja zbirka se prej shrani med varnostne kopije."_s,
            true);
        script.expectMessage(u"Zbirka receptov je obnovljena iz varnostne kopije."_s);
        Trigger(window, u"mnuDocumentRestore"_s);
    } else {
        script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
            dlg.findChild<QLineEdit *>(u"txtDatabase"_s)->setText(other);
            dlg.findChild<QPushButton *>(u"cmdOK"_s)->click();
            return dlg.result();
        });
        Trigger(window, u"mnuToolsSettings"_s);
    }
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QStringList titles = Texts(results);
    QStringList expected;
    if (searched)
        expected = m_keys.keys();
    titles.sort();
    expected.sort();
    QCOMPARE(titles, expected);
    QVERIFY(!Texts(available).contains(u"Ajdov kruh"_s));
    QVERIFY(Texts(available).contains(u"Goveja juha"_s));
}

QTEST_MAIN(tst_findInMain)
#include "tst_findInMain.moc"
