// The search window beside the main window: one of it, and a result opening in the tree.

#include "SearchCookbook.h"
#include "SearchWindow.h"
#include "app/controls/TreeView.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "data/modDatabase.h"
#include "search/frmFind.h"
#include "support/Cookbook.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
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

private:
    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
    QHash<QString, qint64> m_keys;
};

namespace {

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

void tst_findInMain::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_path = m_folders->makeDatabase();
    m_keys = SearchCookbook::Write(m_path);
    UseDatabase(*m_folders, m_path);
}

void tst_findInMain::cleanup()
{
    modDatabase::CloseConnection();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void tst_findInMain::commandShowsOneWindow_data()
{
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(SearchWindows().isEmpty());
    frmFind &again = OpenSearch(window);
    QCOMPARE(Find<ListView>(again, u"lstSelected"_s)->topLevelItemCount(), 0);
    QCOMPARE(Texts(*Find<ListView>(again, u"lstCriteria"_s), 1), QStringList(6, QString()));
}

void tst_findInMain::resultOpensTheRecipe()
{
    frmMain window;
    window.show();
    frmFind &search = OpenSearch(window);
    QTest::mouseClick(Find<QPushButton>(search, u"cmdFind"_s), Qt::LeftButton);
    ListView &results = *Find<ListView>(search, u"lstResults"_s);
    const int row = static_cast<int>(Texts(results).indexOf(u"Goveja juha"_s));
    DoubleClickRow(results, row);
    QCOMPARE(
        TreeOf(window)->selectedKey(), u"R"_s + QString::number(m_keys.value(u"Goveja juha"_s)));
    QVERIFY(WebOf(window)->toPlainText().contains(u"Kuhaj 2 uri."_s));
    QCOMPARE(SearchWindows(), QList<frmFind *> { &search });
    QCOMPARE(results.topLevelItemCount(), 6);
}

void tst_findInMain::deletedResultLeavesTheSelection()
{
    frmMain window;
    window.show();
    frmFind &search = OpenSearch(window);
    QTest::mouseClick(Find<QPushButton>(search, u"cmdFind"_s), Qt::LeftButton);
    const QString gone = QString::number(m_keys.value(u"Goveja juha"_s));
    {
        Cookbook db(m_path);
        db.exec(u"DELETE FROM [SectionIngredient] WHERE sectionID IN (SELECT sectionID FROM "
                "[RecipeSection] WHERE recipeID = "_s
            + gone + u")"_s);
        db.exec(u"DELETE FROM [RecipeSection] WHERE recipeID = "_s + gone);
        db.exec(u"DELETE FROM [Recipe] WHERE recipeID = "_s + gone);
    }
    window.RefreshTreeView();
    const QString selected = TreeOf(window)->selectedKey();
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
    script.expectQuestion(u"Ali res želite zapustiti program?"_s, true);
    window.close();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(SearchWindows().isEmpty());
}

QTEST_MAIN(tst_findInMain)
#include "tst_findInMain.moc"
