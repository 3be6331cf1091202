#include "Fixture.h"
#include "app/controls/TextBox.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/web/webDisplay.h"
#include "browser/Splitter.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/modRegistry.h"
#include "data/modDatabase.h"
#include "support/LeakCheck.h"
#include "support/MainWindowTest.h"
#include "support/OpenedUrls.h"
#include "support/RebuiltTree.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using modGeneral::PixelsToTwips;
using modGeneral::TwipsToPixels;

namespace {

// The scripts expect these questions word for word, so a new wording in the window has to be
// repeated here.
const QString kCloseQuestion = u"Ali res želite zapustiti program?"_s;
const QString kDeleteQuestion = u"Ali res želite izbrisati recept?"_s;

// Commands that depend on the selected node, in the order of the columns of enableControls.
const QStringList kSelectionCommands = { u"editRecipe"_s, u"deleteRecipe"_s, u"mnuDocumentEdit"_s,
    u"mnuDocumentDelete"_s, u"mnuEditGroupEdit"_s, u"mnuEditGroupDelete"_s, u"mnuEditTypeEdit"_s,
    u"mnuEditTypeDelete"_s, u"mnuEditTypeNew"_s };
// Commands that need no selected node; enableControls checks them for each kind of node and for
// none.
const QStringList kAlwaysEnabled = { u"newRecipe"_s, u"printRecipe"_s, u"listSources"_s,
    u"listIngredients"_s, u"listUnits"_s, u"find"_s, u"exitProgram"_s, u"mnuDocumentNew"_s,
    u"mnuDocumentPrint"_s, u"mnuDocumentQuit"_s, u"mnuEditGroupNew"_s, u"mnuEditSources"_s,
    u"mnuEditIngredients"_s, u"mnuEditUnits"_s, u"mnuToolsFind"_s, u"mnuToolsSettings"_s,
    u"mnuHelpDocumentation"_s, u"mnuHelpAbout"_s };

// Lists the direct children in tree order, so one comparison checks their names, number and order.
// Deeper levels are left out, and a node without children gives an empty list.
QStringList Children(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts.append(node->child(i)->text(0));
    return texts;
}

// The same list for the top level, which has no parent item to ask.
QStringList TopLevel(const TreeView &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts.append(tree.topLevelItem(i)->text(0));
    return texts;
}

// Searches from the first top-level node on and ends the whole run if the key is missing, so
// callers need not check for null. Tests that expect a node to be gone call SelectNodesItem
// themselves.
QTreeWidgetItem *Node(const TreeView &tree, const QString &key)
{
    QTreeWidgetItem *node = modGeneral::SelectNodesItem(tree.firstNode(), key);
    if (!node)
        qFatal("no node %s", qPrintable(key));
    return node;
}

// A click of the user's own on a node.
void ClickNode(TreeView &tree, const QString &key)
{
    QTreeWidgetItem *node = Node(tree, key);
    // A node below a collapsed parent has no rectangle to click on, so its ancestors are opened
    // first: for a recipe, its subgroup and then its group.
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        up->setExpanded(true);
    tree.scrollToItem(node);
    // An item view takes its mouse events through the viewport, and visualItemRect is in the
    // viewport's coordinates, so the point needs no mapping.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

// Hands the event straight to the widget, so x may lie outside it, as it does when a drag has left
// the narrow bar behind. It is relative to the widget's left edge at the time of the call.
void SendMouse(QWidget *widget, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    const QPointF position(x, 1);
    // Qt names a button as the cause of a press or release only; a move has NoButton there and
    // carries the held buttons in buttons.
    QMouseEvent event(type, position, widget->mapToGlobal(position),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The number of rows of every table.
QHash<QString, qint64> RowCounts(Fixture &db)
{
    // Two such snapshots can be compared as a whole to show that nothing was added or removed, or
    // table by table to see by how much each has changed.
    QHash<QString, qint64> counts;
    // The brackets are needed for Group, which is an SQL keyword.
    for (const QString &table : { u"Group"_s, u"Type"_s, u"Recipe"_s, u"Section"_s,
             u"RecipeSection"_s, u"SectionIngredient"_s, u"Ingredient"_s, u"Unit"_s, u"Source"_s })
        counts.insert(table, db.number(u"SELECT COUNT(*) FROM ["_s + table + u"]"_s));
    return counts;
}

// Counts the writes of a file as the kernel reports them: a file written in place is closed after
// writing, one written elsewhere is moved into place.
class FileWrites
{
public:
    // Watches the folder, not the file: a file moved into place is a new one, which a watch on the
    // old file would not follow. The folder must exist, or the run ends here. Only writes made
    // after construction are counted.
    explicit FileWrites(const QString &path)
        : m_name(QFile::encodeName(QFileInfo(path).fileName()))
        , m_inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (m_inotify < 0
            || inotify_add_watch(m_inotify, folder.constData(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
            qFatal("cannot watch %s", folder.constData());
    }
    // Closing the descriptor also removes its watch.
    ~FileWrites() { close(m_inotify); }
    // A copy would close the same descriptor a second time.
    FileWrites(const FileWrites &) = delete;
    FileWrites &operator=(const FileWrites &) = delete;

    // Reads the events that have arrived since the last call and returns the total since
    // construction, so a second call without new writes gives the same number.
    int count()
    {
        // The buffer is read as inotify_event records and has to be aligned like them. At 4096
        // bytes it has room for several events, even with long file names.
        alignas(inotify_event) char buffer[4096];
        // The descriptor does not block: with no events left, read returns -1 and the loop ends
        // instead of waiting.
        for (ssize_t size; (size = read(m_inotify, buffer, sizeof buffer)) > 0;) {
            for (const char *at = buffer; at < buffer + size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // Other files of the folder are reported too. A temporary file written beside the
                // page closes under its own name and is skipped, and its move to the page's name
                // counts, so either way of writing adds one.
                if (event->len > 0 && m_name == event->name)
                    ++m_count;
                // Events vary in length: len is the space taken by the name with its padding, and
                // the next event starts right after it.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_inotify;
    int m_count = 0;
};

} // namespace

class tst_frmMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStart();
    void storedGeometry_data();
    void storedGeometry();
    void narrowingPullsTheSplitterBack();
    void draggingTheSplitter();
    void onlyANormalSizeIsStored();
    void splitterMovesByTheKeys();
    void maximisingGrowsTheTreesShare();

    void menus_data();
    void menus();
    void toolbar();
    void toolbarIconsComeFromTheThemeFirst();
    void toolbarFindsTheFallbackAfterAnEarlierMessage();
    void toolbarRunsItsCommands();
    void shortcutsReachTheMenuFromThePage();
    void enableControls_data();
    void enableControls();
    void otherKindChangesNothing();

    void treeOrderAndFirstSelection();
    void subgroupFillsWhenReached_data();
    void subgroupFillsWhenReached();
    void failingSubgroupIsReportedAndStaysUnread();
    void emptyDatabase();
    void failedRebuildLeavesTheNodeCommandsOff_data();
    void failedRebuildLeavesTheNodeCommandsOff();
    void frameFirstThenTree();
    void frameFirstFailingTreeIsReported();
    void nodeClickShowsThePage();
    void failingPageKeepsTheViewAndReports();
    void popupMenus_data();
    void popupMenus();
    void refreshAndReselect();
    void commandShowsOnlyTheReselectedPage_data();
    void commandShowsOnlyTheReselectedPage();

    void deleteRecipe_data();
    void deleteRecipe();
    void failingDeleteLeavesTheRecipeWhole();
    void keysBeyond32Bits_data();
    void keysBeyond32Bits();
    void deleteRecipeBeyond32Bits();

    void closing_data();
    void closing();
    void failedSettingsThenCancelKeepsTheOldDatabase();
    void settingsSwitchToAnotherDatabase();
    void cancelledSettingsWithoutConnectionEndsWithoutQuestion();
    void aboutBox();
    void documentationOpensTheManual();

private:
    // Fills the key members below as a side effect, so it belongs to the database that the tests
    // look things up in.
    QString makeCookbook(const QString &fileName = u"Jedilko.mdb"_s);
    // A group, subgroup, recipe and section whose keys a 32-bit number cannot hold, as a
    // database filled by another program may have them.
    void addRowsBeyond32Bits();
    // Leaves the key members alone: they go on naming nodes of the cookbook made by init.
    QString makeBrokenCookbook();
    QString recipeKey(const QString &title) const;
    // Selects a node of the kind ("G", "T", "R", or none for no node) in code; returns its key.
    QString selectKind(TreeView &tree, const QString &kind) const;

    // Owns the folders of the current test; the databases, the page file and the log live only as
    // long as it does.
    std::unique_ptr<TestFolders> m_folders;
    QString m_path;
    // Recipe keys by title, as the database assigned them.
    QHash<QString, qint64> m_recipes;
    // Keys of the group and the subgroup that selectKind uses for "G" and "T".
    qint64 m_sladice = 0;
    qint64 m_torte = 0;
};

// Runs before each test function and each of its rows. The folders come first because the database
// is made in them, and the database must be there before the application is pointed at it.
void tst_frmMain::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_path = makeCookbook();
    UseDatabase(*m_folders, m_path);
}

// Runs after each test or row, after a failed one too. The connection is closed before the folders
// that hold its file go. The windows of the tests are local objects, so a top-level widget still
// present here has outlived its test.
void tst_frmMain::cleanup()
{
    modDatabase::CloseConnection();
    m_recipes.clear();
    m_folders.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

// Adds the groups, subgroups and recipes out of alphabetical order, so that the tree's own sorting
// shows. A further call would replace the keys of the earlier one.
QString tst_frmMain::makeCookbook(const QString &fileName)
{
    const QString path = m_folders->makeDatabase(fileName);
    Fixture db(path);
    m_sladice = db.group(u"Sladice"_s);
    m_torte = db.type(m_sladice, u"Torte"_s);
    db.type(m_sladice, u"Piškoti"_s);
    for (const QString &title : { u"Sirova torta"_s, u"Čokoladna torta"_s, u"Cvetlična torta"_s })
        m_recipes.insert(title, db.recipe(m_torte, title));
    // Čaji and Cmoki stay without subgroups, and Piškoti without recipes, to cover empty branches.
    // Cmoki sorts first, so its name on the page tells a test that the first group is being shown.
    db.group(u"Čaji"_s);
    const qint64 juhe = db.group(u"Juhe"_s);
    m_recipes.insert(u"Goveja juha"_s, db.recipe(db.type(juhe, u"Mesne"_s), u"Goveja juha"_s));
    db.group(u"Cmoki"_s);
    return path;
}

QString tst_frmMain::makeBrokenCookbook()
{
    // The second group's subgroup has no name: a rebuild stops there.
    const QString path = m_folders->root() + u"/Pokvarjena.mdb"_s;
    // The tables must accept a null name, or the last insert below would already fail.
    Cookbook::CreateWithoutNotNull(path);
    Fixture db(path);
    db.recipe(db.type(db.group(u"Juhe"_s), u"Mesne"_s), u"Goveja juha"_s);
    // QVariant() is stored as null. Juhe sorts before Sladice, so a rebuild finishes one whole
    // group before it meets the bad row.
    db.type(db.group(u"Sladice"_s), QVariant());
    return path;
}

// Node keys are a letter for the kind followed by the number of the row. A title that was not
// added gives "R0".
QString tst_frmMain::recipeKey(const QString &title) const
{
    return u"R"_s + QString::number(m_recipes.value(title));
}

// Selects without a mouse click, so a test has to call EnableControls or tvRecipes_NodeClick
// itself when it needs their effect. The returned key is empty for no node, just as selectedKey
// then is.
QString tst_frmMain::selectKind(TreeView &tree, const QString &kind) const
{
    const QString key = kind == u"G" ? u"G"_s + QString::number(m_sladice)
        : kind == u"T"               ? u"T"_s + QString::number(m_torte)
        : kind == u"R"               ? recipeKey(u"Sirova torta"_s)
                                     : QString();
    // The window selects the first group when it loads, so having no selection must be brought
    // about on purpose.
    if (key.isEmpty())
        tree.setCurrentItem(nullptr);
    else
        modGeneral::SelectTreeViewItem(tree, key);
    return key;
}

// With no geometry stored by the test, the window takes its defaults and writes them back. At 15
// twips to the pixel, 8000 by 6000 twips are 533 by 400 pixels.
void tst_frmMain::firstStart()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.size(), QSize(TwipsToPixels(8000), TwipsToPixels(6000)));
    QCOMPARE(window.splitterPosition(), 2000);
    QCOMPARE(window.windowState(), Qt::WindowNoState);
    QCOMPARE(StoredLong(u"WindowWidth"_s), 8000);
    QCOMPARE(StoredLong(u"WindowHeight"_s), 6000);
    QCOMPARE(StoredLong(u"SplitterPosition"_s), 2000);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred by its frame.
    const QPoint offCentre = window.frameGeometry().center() - available.center();
    // Halving odd sizes rounds, so the two centres may be one pixel apart.
    QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
        qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));

    // The panes fill the client area: tree, bar, page, flush with its right and lower edges.
    const QWidget *client = window.centralWidget();
    const QWidget *tree = TreeOf(window);
    const QWidget *bar = Control<Splitter>(window, u"imgSplitter"_s);
    const QWidget *web = WebOf(window);
    // The splitter's 2000 twips make the tree 133 pixels wide.
    QCOMPARE(tree->geometry(), QRect(0, 0, TwipsToPixels(2000), client->height()));
    QCOMPARE(bar->x(), tree->width());
    QCOMPARE(bar->cursor().shape(), Qt::SplitHCursor);
    // QRect::right is x + width - 1, so the page starts one pixel after it. For the same reason
    // its own right edge is expected at the client's width less 1.
    QCOMPARE(web->x(), bar->geometry().right() + 1);
    QCOMPARE(web->geometry().right(), client->width() - 1);
    QCOMPARE(web->height(), client->height());
    QCOMPARE(QApplication::focusWidget(), tree);
    QCOMPARE(window.windowTitle(), u"Jedilko 1.0.0 - © 2026 Jedilko, razvijalci programa"_s);
}

// Each row stores one value and leaves the others at their defaults, so the remaining columns show
// that an odd value does not disturb the rest.
void tst_frmMain::storedGeometry_data()
{
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<qint32>("stored");
    // Splitter in twips, or -1 for "against the right edge".
    QTest::addColumn<int>("splitter");
    // Width and height in pixels, or -1 for the available area less the window's frame.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Qt::WindowStates>("state");

    const auto normal = Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("splitter 100") << u"SplitterPosition"_s << 100 << 500 << 533 << 400 << normal;
    QTest::newRow("splitter 3000") << u"SplitterPosition"_s << 3000 << 3000 << 533 << 400 << normal;
    // Cut to 16 bits, 100000 would turn into -31072 and end at the minimum of 500. The full value
    // has to reach the other end, the right edge.
    QTest::newRow("splitter beyond 16 bits")
        << u"SplitterPosition"_s << 100000 << -1 << 533 << 400 << normal;
    QTest::newRow("splitter negative")
        << u"SplitterPosition"_s << -70000 << 500 << 533 << 400 << normal;
    QTest::newRow("width 9000") << u"WindowWidth"_s << 9000 << 2000 << 600 << 400 << normal;
    QTest::newRow("width beyond the screen")
        << u"WindowWidth"_s << 30000 << 2000 << -1 << 400 << normal;
    QTest::newRow("width beyond 16 bits")
        << u"WindowWidth"_s << 1000000 << 2000 << -1 << 400 << normal;
    // A size of zero or less is replaced by the default, not raised to some smallest size.
    QTest::newRow("width zero") << u"WindowWidth"_s << 0 << 2000 << 533 << 400 << normal;
    QTest::newRow("width negative") << u"WindowWidth"_s << -300 << 2000 << 533 << 400 << normal;
    QTest::newRow("height beyond the screen")
        << u"WindowHeight"_s << 30000 << 2000 << 533 << -1 << normal;
    QTest::newRow("height zero") << u"WindowHeight"_s << 0 << 2000 << 533 << 400 << normal;
    QTest::newRow("maximised") << u"WindowState"_s << 2 << 2000 << -1 << -1
                               << Qt::WindowStates(Qt::WindowMaximized);
    // A state that is not known opens as a normal window.
    QTest::newRow("unknown state") << u"WindowState"_s << 5 << 2000 << 533 << 400 << normal;
}

// Opens a window on one stored value and checks both what it made of the value and what it stored
// in turn.
void tst_frmMain::storedGeometry()
{
    QFETCH(QString, valueName);
    QFETCH(qint32, stored);
    QFETCH(int, splitter);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Qt::WindowStates, state);
    // Has to be stored before the window is made, which is when the settings take effect.
    modRegistry::SetRegistryLong(
        QString::fromUtf8(modRegistry::kSettingsKey), valueName, stored, true);

    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowState(), state);
    // A value that was out of range must also be corrected in the settings, not just on the
    // screen.
    QCOMPARE(StoredLong(u"SplitterPosition"_s), window.splitterPosition());
    QCOMPARE(TreeOf(window)->width(), TwipsToPixels(window.splitterPosition()));
    // Size, frame and centring are checked for a normal window only; a maximised one is done once
    // its state and splitter are right.
    if (state != Qt::WindowNoState)
        return;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // What the frame adds to the window on both sides together. The rows with -1 expect the
    // available area less this amount, so that the frame fits as well.
    const QSize frameSize = frame.size() - window.size();
    QVERIFY(!frameSize.isNull()); // the offscreen platform draws a frame of 2 pixels
    QCOMPARE(window.width(), width < 0 ? available.width() - frameSize.width() : width);
    QCOMPARE(window.height(), height < 0 ? available.height() - frameSize.height() : height);
    // The frame on the screen and centred on it.
    QVERIFY2(available.contains(frame),
        qPrintable(
            u"%1,%2 %3x%4"_s.arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
    // What is stored is the size the window has, the stored default kept exactly.
    QCOMPARE(StoredLong(u"WindowWidth"_s), width == 533 ? 8000 : PixelsToTwips(window.width()));
    QCOMPARE(StoredLong(u"WindowHeight"_s), height == 400 ? 6000 : PixelsToTwips(window.height()));
    const int clientTwips = PixelsToTwips(window.centralWidget()->width());
    // Against the right edge means 50 twips short of it: for a client of 533 pixels, 7995 - 50 =
    // 7945.
    QCOMPARE(window.splitterPosition(), splitter < 0 ? clientTwips - 50 : splitter);
}

// A splitter that fitted the wide window must be moved when the window becomes too narrow for it,
// on the screen and in the settings.
void tst_frmMain::narrowingPullsTheSplitterBack()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The default client is 7995 twips wide, so 6000 is within its range and is kept as it is.
    window.MoveSplitter(6000);
    QCOMPARE(window.splitterPosition(), 6000);

    window.resize(300, 400);
    QTRY_COMPARE(window.width(), 300);
    // A client of 300 pixels has 4500 twips, so the splitter is expected to drop from 6000 to
    // 4450.
    const int clientTwips = PixelsToTwips(window.centralWidget()->width());
    QCOMPARE(window.splitterPosition(), clientTwips - 50);
    QCOMPARE(StoredLong(u"SplitterPosition"_s), clientTwips - 50);
    QCOMPARE(TreeOf(window)->width(), TwipsToPixels(clientTwips - 50));
    // The client's twips convert back to its own width in pixels, 300 - 300 = 0, so no width is
    // left for the page.
    QCOMPARE(WebOf(window)->width(), window.centralWidget()->width() - TwipsToPixels(clientTwips));

    // Widening again leaves the splitter where it was pulled to.
    window.resize(600, 400);
    QTRY_COMPARE(window.width(), 600);
    QCOMPARE(window.splitterPosition(), clientTwips - 50);
}

// Follows one drag from a move before the press to a move after the release; only the moves
// between the two may shift the splitter.
void tst_frmMain::draggingTheSplitter()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bar = Control<Splitter>(window, u"imgSplitter"_s);

    SendMouse(bar, QEvent::MouseMove, 20, Qt::NoButton); // not dragging yet
    QCOMPARE(window.splitterPosition(), 2000);
    SendMouse(bar, QEvent::MouseButtonPress, 1, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, 20, Qt::LeftButton);
    // The move's x counts in full from the bar's left edge, although the press was at 1: 20 pixels
    // of 15 twips add 300.
    QCOMPARE(window.splitterPosition(), 2000 + 20 * 15);
    QCOMPARE(StoredLong(u"SplitterPosition"_s), 2300);
    SendMouse(bar, QEvent::MouseMove, -200, Qt::LeftButton); // past the minimum
    // 2300 - 200 * 15 would be -700, which is raised to the minimum of 500.
    QCOMPARE(window.splitterPosition(), 500);
    QCOMPARE(TreeOf(window)->width(), TwipsToPixels(500));
    SendMouse(bar, QEvent::MouseButtonRelease, 0, Qt::NoButton);
    // Without the release being noticed, this move would add 600 twips.
    SendMouse(bar, QEvent::MouseMove, 40, Qt::NoButton);
    QCOMPARE(window.splitterPosition(), 500);
}

// The stored size is the one to return to after maximising, so the size of a maximised window must
// not replace it.
void tst_frmMain::onlyANormalSizeIsStored()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(600, 450);
    // 600 by 450 pixels are 9000 by 6750 twips. The new size arrives with a later event, hence the
    // waiting compare.
    QTRY_COMPARE(StoredLong(u"WindowWidth"_s), 9000);
    QCOMPARE(StoredLong(u"WindowHeight"_s), 6750);
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    // The state can change before the size does. Only when the new width has arrived could it have
    // been stored by mistake, so the checks below wait for it.
    QTRY_VERIFY(window.width() != 600);
    QCOMPARE(StoredLong(u"WindowWidth"_s), 9000);
    QCOMPARE(StoredLong(u"WindowHeight"_s), 6750);
}

void tst_frmMain::splitterMovesByTheKeys()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *bar = Control<Splitter>(window, u"imgSplitter"_s);
    QVERIFY(!bar->accessibleName().isEmpty());
    QCOMPARE(QApplication::focusWidget(), TreeOf(window));
    QTest::keyClick(TreeOf(window), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bar);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(window.splitterPosition(), 2000 + 10 * 15);
    QCOMPARE(StoredLong(u"SplitterPosition"_s), 2150);
    QTest::keyClick(bar, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(window.splitterPosition(), 2150 + 100 * 15);
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(window.splitterPosition(), 3500);
    QCOMPARE(TreeOf(window)->width(), TwipsToPixels(3500));
    // Other keys do nothing to it; the minimum holds as for the mouse.
    QTest::keyClick(bar, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(bar, Qt::Key_Up);
    QCOMPARE(window.splitterPosition(), 3500);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(bar, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(window.splitterPosition(), 500);
    QCOMPARE(QApplication::focusWidget(), bar);
    QTest::keyClick(bar, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), WebOf(window));
}

void tst_frmMain::maximisingGrowsTheTreesShare()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QWidget *client = window.centralWidget();
    const int normalClient = client->width();
    QCOMPARE(TreeOf(window)->width(), TwipsToPixels(2000));

    window.showMaximized();
    QTRY_VERIFY(window.isMaximized() && client->width() > normalClient + 100);
    const auto share = [&](int tree) { return double(tree) / client->width(); };
    QVERIFY2(
        qAbs(share(TreeOf(window)->width()) - double(TwipsToPixels(2000)) / normalClient) < 0.01,
        qPrintable(QString::number(TreeOf(window)->width())));
    QCOMPARE(window.splitterPosition(), 2000);
    QCOMPARE(StoredLong(u"SplitterPosition"_s), 2000);
    QCOMPARE(Control<Splitter>(window, u"imgSplitter"_s)->x(), TreeOf(window)->width());

    // Dragged while maximised, the splitter stays under the mouse; the normal window keeps the
    // share it was given.
    auto *bar = Control<Splitter>(window, u"imgSplitter"_s);
    const int before = TreeOf(window)->width();
    SendMouse(bar, QEvent::MouseButtonPress, 1, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, 60, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, 0, Qt::NoButton);
    QVERIFY2(qAbs(TreeOf(window)->width() - (before + 60)) <= 1,
        qPrintable(QString::number(TreeOf(window)->width())));
    const int stored = window.splitterPosition();
    QVERIFY2(stored > 2000 && stored < 2000 + 60 * 15, qPrintable(QString::number(stored)));
    QCOMPARE(StoredLong(u"SplitterPosition"_s), stored);

    window.showNormal();
    QTRY_COMPARE(client->width(), normalClient);
    QCOMPARE(TreeOf(window)->width(), TwipsToPixels(stored));
    QCOMPARE(window.splitterPosition(), stored);
}

void tst_frmMain::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries"); // name=caption=shortcut, "-" for separators

    QTest::newRow("document") << u"mnuDocument=&Dokument"_s
                              << QStringList { u"mnuDocumentNew=&Nov recept...=Ctrl+N"_s,
                                     u"mnuDocumentEdit=&Uredi recept...=Ctrl+E"_s,
                                     u"mnuDocumentDelete=Iz&briši recept=Ctrl+D"_s, u"-"_s,
                                     u"mnuDocumentPrint=Na&tisni recept...=Ctrl+P"_s, u"-"_s,
                                     u"mnuDocumentImport=Uvozi &recept...="_s,
                                     u"mnuDocumentImportMany=Uvozi recept&e...="_s,
                                     u"mnuDocumentExport=I&zvozi...="_s, u"-"_s,
                                     u"mnuDocumentBackup=&Varnostna kopija...="_s,
                                     u"mnuDocumentRestore=&Obnovi iz varnostne kopije...="_s,
                                     u"-"_s, u"mnuDocumentQuit=&Izhod=Ctrl+Q"_s };
    QTest::newRow("edit") << u"mnuEdit=&Urejanje"_s
                          << QStringList { u"mnuEditGroupNew=&Nova skupina...="_s,
                                 u"mnuEditGroupEdit=&Uredi skupino...="_s,
                                 u"mnuEditGroupDelete=&Izbriši skupino="_s, u"-"_s,
                                 u"mnuEditTypeNew=Nova &podskupina...="_s,
                                 u"mnuEditTypeEdit=Uredi p&odskupino...="_s,
                                 u"mnuEditTypeDelete=Izbriši po&dskupino="_s, u"-"_s,
                                 u"mnuEditSources=Uredi seznam &virov...="_s,
                                 u"mnuEditIngredients=Uredi seznam &sestavin...="_s,
                                 u"mnuEditUnits=Uredi seznam &enot...="_s };
    QTest::newRow("tools") << u"mnuTools=&Orodja"_s
                           << QStringList { u"mnuToolsFind=&Iskanje...=Ctrl+F"_s,
                                  u"mnuToolsSettings=&Nastavitve...="_s };
    QTest::newRow("help") << u"mnuHelp=&Pomoč"_s
                          << QStringList { u"mnuHelpDocumentation=&Navodila="_s, u"-"_s,
                                 u"mnuHelpAbout=Vizitka...="_s };
}

// Compares a menu entry by entry, in order and with its separators. The window is not shown, so
// the menus have to be complete once it is constructed.
void tst_frmMain::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    frmMain window;
    const QStringList menuParts = menu.split(u'=');
    auto *found = Control<QMenu>(window, menuParts[0]);
    QCOMPARE(found->title(), menuParts[1]);
    // A menu can exist under its name without being in the menu bar, so that is checked on its
    // own.
    QVERIFY(window.menuBar()->actions().contains(found->menuAction()));

    const QList<QAction *> actions = found->actions();
    QCOMPARE(actions.size(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i] == u"-") {
            QVERIFY2(actions[i]->isSeparator(), qPrintable(actions[i]->objectName()));
            continue;
        }
        // An empty third part makes an empty QKeySequence, so an entry listed without a shortcut
        // must really have none.
        const QStringList parts = entries[i].split(u'=');
        QCOMPARE(actions[i]->objectName(), parts[0]);
        QCOMPARE(actions[i]->text(), parts[1]);
        QCOMPARE(actions[i]->shortcut(), QKeySequence(parts[2]));
    }
}

// Checks the buttons by position, like the menus, but with two parts to an entry: the name and the
// tooltip. The shortcut appears in the tooltip as text only.
void tst_frmMain::toolbar()
{
    frmMain window;
    auto *bar = Control<QToolBar>(window, u"tbMain"_s);
    const QStringList expected = { u"newRecipe=Nov recept (Ctrl+N)"_s,
        u"editRecipe=Uredi recept (Ctrl+E)"_s, u"deleteRecipe=Izbriši recept (Ctrl+D)"_s, u"-"_s,
        u"printRecipe=Natisni recept (Ctrl+P)"_s, u"-"_s, u"listSources=Uredi seznam virov"_s,
        u"listIngredients=Uredi seznam sestavin"_s, u"listUnits=Uredi seznam enot"_s, u"-"_s,
        u"find=Iskanje (Ctrl+F)"_s, u"-"_s, u"exitProgram=Izhod (Ctrl+Q)"_s };
    const QList<QAction *> actions = bar->actions();
    QCOMPARE(actions.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        if (expected[i] == u"-") {
            QVERIFY(actions[i]->isSeparator());
            continue;
        }
        const QStringList parts = expected[i].split(u'=');
        QCOMPARE(actions[i]->objectName(), parts[0]);
        QCOMPARE(actions[i]->toolTip(), parts[1]);
        QVERIFY(actions[i]->text().isEmpty());
        // The buttons have no text, so one without a picture would be blank.
        QVERIFY2(!actions[i]->icon().pixmap(16, 16).isNull(), qPrintable(parts[0]));
        // The buttons leave the shortcuts to the menu entries.
        QVERIFY(actions[i]->shortcut().isEmpty());
    }
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// Looks at three cases with a theme made for the test: the first name is found, only a second name
// is found, and neither is.
void tst_frmMain::toolbarIconsComeFromTheThemeFirst()
{
    // A theme with a new recipe's icon and, for editing, only the older name of its picture.
    const QString themes = m_folders->root() + u"/icons"_s;
    QVERIFY(QDir().mkpath(themes + u"/preizkus/16x16/actions"_s));
    QFile index(themes + u"/preizkus/index.theme"_s);
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=preizkus\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    // Closed, and so written to disk, before the theme is looked up.
    index.close();
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (const QString &name : { u"document-new"_s, u"accessories-text-editor"_s })
        QVERIFY(picture.save(themes + u"/preizkus/16x16/actions/"_s + name + u".png"_s));

    // Theme settings belong to the whole process and would carry over into later tests. The guard
    // puts them back on a failed check too, and since it is declared before the window, the window
    // is gone by then.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QString fallbackName = QIcon::fallbackThemeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QIcon::setFallbackThemeName(fallbackName);
    });
    QIcon::setThemeSearchPaths({ themes });
    QIcon::setThemeName(u"preizkus"_s);
    // The fallback is set as well, so that no other theme can supply the icon that is missing on
    // purpose.
    QIcon::setFallbackThemeName(u"preizkus"_s);

    frmMain window;
    const auto icon = [&](const QString &button) {
        return Control<QToolBar>(window, u"tbMain"_s)->findChild<QAction *>(button)->icon();
    };
    // The name tells which theme entry the icon was taken from.
    QCOMPARE(icon(u"newRecipe"_s).name(), u"document-new"_s);
    QCOMPARE(icon(u"editRecipe"_s).name(), u"accessories-text-editor"_s);
    // Missing from the theme under either name: the style's own picture.
    QCOMPARE(icon(u"deleteRecipe"_s).pixmap(16, 16).toImage(),
        window.style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16, 16).toImage());
    // Shows that the comparison above was not met by the theme's red picture.
    QVERIFY(icon(u"deleteRecipe"_s).pixmap(16, 16).toImage() != picture);
}

// A question before the window (the start's offer to convert a cookbook) looks up its icon while
// the bare server's theme has no fallback yet; the toolbar still gets the fallback's pictures.
void tst_frmMain::toolbarFindsTheFallbackAfterAnEarlierMessage()
{
    if (!QFile::exists(u"/usr/share/icons/Adwaita/index.theme"_s))
        QSKIP("the Adwaita icon theme is not installed");
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QString fallbackName = QIcon::fallbackThemeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QIcon::setFallbackThemeName(fallbackName);
    });
    QIcon::setThemeSearchPaths({ u"/usr/share/icons"_s });
    QIcon::setThemeName(u"hicolor"_s);
    QIcon::setFallbackThemeName(u"hicolor"_s);
    QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);

    frmMain window;
    const QIcon icon
        = Control<QToolBar>(window, u"tbMain"_s)->findChild<QAction *>(u"newRecipe"_s)->icon();
    QCOMPARE(icon.name(), u"document-new"_s);
}

void tst_frmMain::toolbarRunsItsCommands()
{
    frmMain window;
    window.show();
    modGeneral::SelectTreeViewItem(*TreeOf(window), recipeKey(u"Sirova torta"_s));
    window.EnableControls();
    UiScript script;
    script.expectQuestion(kDeleteQuestion, false);
    script.expectQuestion(kCloseQuestion, false);
    Trigger(window, u"deleteRecipe"_s);
    Trigger(window, u"exitProgram"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(window.isVisible());
}

// Presses Ctrl+D with the focus on the page instead of the tree. Qt runs neither of two actions
// that share a shortcut in one window, so this also depends on the toolbar leaving the shortcuts
// to the menu.
void tst_frmMain::shortcutsReachTheMenuFromThePage()
{
    frmMain window;
    window.show();
    QApplication::setActiveWindow(&window);
    // Window shortcuts work in the active window only, so the key has to wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    modGeneral::SelectTreeViewItem(*TreeOf(window), recipeKey(u"Sirova torta"_s));
    window.EnableControls();
    WebOf(window)->setFocus();
    UiScript script;
    script.expectQuestion(kDeleteQuestion, false);
    QTest::keyClick(WebOf(window), Qt::Key_D, Qt::ControlModifier);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
}

// Reads along kSelectionCommands: for a group, "000011001" enables the two group commands, 5 and
// 6, and the last one, mnuEditTypeNew. That one is on for each kind of node, but not without a
// node.
void tst_frmMain::enableControls_data()
{
    QTest::addColumn<QString>("kind");
    // One letter per command of kSelectionCommands: 1 enabled, 0 disabled.
    QTest::addColumn<QString>("enabled");
    QTest::newRow("none") << QString() << u"000000000"_s;
    QTest::newRow("group") << u"G"_s << u"000011001"_s;
    QTest::newRow("subgroup") << u"T"_s << u"000000111"_s;
    QTest::newRow("recipe") << u"R"_s << u"111100001"_s;
}

// Applies one row to all the commands, and checks that those independent of the selection stay on
// whatever the kind.
void tst_frmMain::enableControls()
{
    QFETCH(QString, kind);
    QFETCH(QString, enabled);
    frmMain window;
    TreeView *tree = TreeOf(window);
    const QString key = selectKind(*tree, kind);
    // Makes sure that the selection is the intended one before the commands are judged by it.
    QCOMPARE(tree->selectedKey(), key);
    window.EnableControls();

    for (int i = 0; i < kSelectionCommands.size(); ++i)
        QVERIFY2(ActionOf(window, kSelectionCommands[i])->isEnabled() == (enabled[i] == u'1'),
            qPrintable(kSelectionCommands[i]));
    for (const QString &name : kAlwaysEnabled)
        QVERIFY2(ActionOf(window, name)->isEnabled(), qPrintable(name));
}

// A key that starts with none of the known letters leaves the commands as they were: here still
// those of the recipe selected before it.
void tst_frmMain::otherKindChangesNothing()
{
    frmMain window;
    TreeView *tree = TreeOf(window);
    modGeneral::SelectTreeViewItem(*tree, recipeKey(u"Sirova torta"_s));
    window.EnableControls();
    tree->selectNode(tree->addNode(u"X1"_s, u"Drugo"_s));
    window.EnableControls();
    QVERIFY(ActionOf(window, u"mnuDocumentDelete"_s)->isEnabled());
    QVERIFY(ActionOf(window, u"editRecipe"_s)->isEnabled());
    QVERIFY(!ActionOf(window, u"mnuEditGroupEdit"_s)->isEnabled());
}

void tst_frmMain::treeOrderAndFirstSelection()
{
    frmMain window;
    TreeView *tree = TreeOf(window);
    QCOMPARE(TopLevel(*tree), (QStringList { u"Cmoki"_s, u"Čaji"_s, u"Juhe"_s, u"Sladice"_s }));
    QTreeWidgetItem *sladice = tree->topLevelItem(3);
    QCOMPARE(Children(sladice), (QStringList { u"Piškoti"_s, u"Torte"_s }));
    QTreeWidgetItem *torte = sladice->child(1);
    QCOMPARE(TreeView::keyOf(torte), u"T"_s + QString::number(m_torte));
    QCOMPARE(sladice->child(0)->childCount(), 0); // a subgroup without recipes
    QCOMPARE(tree->topLevelItem(1)->childCount(), 0); // a group without subgroups
    // A closed subgroup shows that it can be opened only when it holds recipes.
    const QAbstractItemModel *model = tree->model();
    QVERIFY(model->hasChildren(tree->indexFromItem(torte)));
    QVERIFY(!model->hasChildren(tree->indexFromItem(sladice->child(0))));
    QVERIFY(!model->hasChildren(tree->indexFromItem(tree->topLevelItem(1))));

    QVERIFY(sladice->font(0).bold());
    QVERIFY(torte->font(0).bold());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(!tree->topLevelItem(i)->isExpanded());
    QVERIFY(!torte->isExpanded());

    QCOMPARE(tree->selectedKey(), TreeView::keyOf(tree->topLevelItem(0)));
    QCOMPARE(WebOf(window)->address(), CurrentSettings().TempFilename);
    QVERIFY(WebOf(window)->toPlainText().contains(u"Cmoki"_s));
    QVERIFY(QFile::exists(CurrentSettings().TempFilename));

    // Its recipes come when it is opened.
    tree->expandItem(sladice);
    tree->expandItem(torte);
    QCOMPARE(Children(torte),
        (QStringList { u"Cvetlična torta"_s, u"Čokoladna torta"_s, u"Sirova torta"_s }));
    QCOMPARE(TreeView::keyOf(torte->child(2)), recipeKey(u"Sirova torta"_s));
    QVERIFY(!torte->child(0)->font(0).bold());
    QCOMPARE(tree->selectedKey(), TreeView::keyOf(tree->topLevelItem(0)));
}

void tst_frmMain::subgroupFillsWhenReached_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("opened with the mouse") << u"mouse"_s;
    QTest::newRow("opened with the right arrow") << u"right"_s;
    QTest::newRow("reached with the down arrow") << u"down"_s;
}

void tst_frmMain::subgroupFillsWhenReached()
{
    QFETCH(QString, how);
    frmMain window;
    window.show();
    TreeView *tree = TreeOf(window);
    QTreeWidgetItem *sladice = tree->topLevelItem(3);
    QTreeWidgetItem *torte = sladice->child(1);
    ClickNode(*tree, TreeView::keyOf(sladice->child(0)));
    tree->setFocus();
    if (how == u"mouse") {
        // The expand sign left of the node.
        const QRect row = tree->visualItemRect(torte);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
            QPoint(row.left() - tree->indentation() / 2, row.center().y()));
        QVERIFY(torte->isExpanded());
    } else {
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->selectedKey(), TreeView::keyOf(torte));
        if (how == u"right")
            QTest::keyClick(tree, Qt::Key_Right);
    }
    QCOMPARE(Children(torte),
        (QStringList { u"Cvetlična torta"_s, u"Čokoladna torta"_s, u"Sirova torta"_s }));
    if (how == u"right") {
        QVERIFY(torte->isExpanded());
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->selectedKey(), recipeKey(u"Cvetlična torta"_s));
        QVERIFY(WebOf(window)->toPlainText().contains(u"Cvetlična torta"_s));
    }
}

void tst_frmMain::failingSubgroupIsReportedAndStaysUnread()
{
    const QString path = m_folders->root() + u"/Brez naslova.mdb"_s;
    Cookbook::CreateWithoutNotNull(path);
    qint64 mesne = 0;
    {
        Fixture db(path);
        mesne = db.type(db.group(u"Juhe"_s), u"Mesne"_s);
        db.recipe(mesne, u"Goveja juha"_s);
        db.recipe(mesne, db.source(u"Babica"_s), QVariant()); // a NULL title stops the reading
    }
    UseDatabase(*m_folders, path);
    frmMain window;
    window.show();
    TreeView *tree = TreeOf(window);
    QTreeWidgetItem *type = tree->topLevelItem(0)->child(0);
    UiScript script;
    script.expectErrorMessage();
    tree->expandItem(tree->topLevelItem(0));
    tree->expandItem(type);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(ErrorLog(*m_folders).contains(u"frmMain:tvRecipes_Expand->frmMain:FillSubgroup"_s));
    // Nothing half read: the next opening tries again.
    QCOMPARE(type->childCount(), 0);
    QVERIFY(tree->model()->hasChildren(tree->indexFromItem(type)));
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
}

// With no rows there is no first node to select, so the page stays blank and the node commands
// stay off. A new group must still be possible, as it is the way to begin.
void tst_frmMain::emptyDatabase()
{
    UseDatabase(*m_folders, m_folders->makeDatabase(u"Prazna.mdb"_s));
    frmMain window;
    QCOMPARE(TreeOf(window)->topLevelItemCount(), 0);
    QCOMPARE(WebOf(window)->address(), u"about:blank"_s);
    QVERIFY(WebOf(window)->toPlainText().isEmpty());
    for (const QString &name : kSelectionCommands)
        QVERIFY2(!ActionOf(window, name)->isEnabled(), qPrintable(name));
    QVERIFY(ActionOf(window, u"mnuEditGroupNew"_s)->isEnabled());
}

void tst_frmMain::failedRebuildLeavesTheNodeCommandsOff_data()
{
    QTest::addColumn<QString>("kind"); // of the node selected before the rebuild
    QTest::newRow("group") << u"G"_s;
    QTest::newRow("subgroup") << u"T"_s;
    QTest::newRow("recipe") << u"R"_s;
}

void tst_frmMain::failedRebuildLeavesTheNodeCommandsOff()
{
    QFETCH(QString, kind);
    frmMain window;
    TreeView *tree = TreeOf(window);
    selectKind(*tree, kind);
    window.EnableControls();

    UseDatabase(*m_folders, makeBrokenCookbook());
    QVERIFY_THROWS_EXCEPTION(AppError, window.RefreshTreeView());

    QCOMPARE(TopLevel(*tree), (QStringList { u"Juhe"_s, u"Sladice"_s }));
    tree->expandItem(tree->topLevelItem(0)->child(0));
    QCOMPARE(Children(tree->topLevelItem(0)->child(0)), QStringList { u"Goveja juha"_s });
    QVERIFY(tree->selectedKey().isEmpty());
    for (const QString &name : kSelectionCommands)
        QVERIFY2(!ActionOf(window, name)->isEnabled(), qPrintable(name));
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
}

// With FrameFirst the constructor leaves the tree empty and the page blank. FillTree then loads
// the tree and selects the first group, which ends in the same state as a plain construction.
void tst_frmMain::frameFirstThenTree()
{
    frmMain window(nullptr, frmMain::Load::FrameFirst);
    const TreeView *tree = TreeOf(window);
    QCOMPARE(tree->topLevelItemCount(), 0);
    QCOMPARE(WebOf(window)->address(), u"about:blank"_s);
    for (const QString &name : kSelectionCommands)
        QVERIFY2(!ActionOf(window, name)->isEnabled(), qPrintable(name));

    window.FillTree();
    QCOMPARE(TopLevel(*tree), (QStringList { u"Cmoki"_s, u"Čaji"_s, u"Juhe"_s, u"Sladice"_s }));
    QCOMPARE(tree->selectedKey(), TreeView::keyOf(tree->topLevelItem(0)));
    QVERIFY(WebOf(window)->toPlainText().contains(u"Cmoki"_s));
    QVERIFY(ActionOf(window, u"mnuEditGroupEdit"_s)->isEnabled());
}

// RefreshTreeView throws to its caller, as failedRebuildLeavesTheNodeCommandsOff shows; FillTree
// instead has to report the error itself and return normally.
void tst_frmMain::frameFirstFailingTreeIsReported()
{
    UseDatabase(*m_folders, makeBrokenCookbook());
    frmMain window(nullptr, frmMain::Load::FrameFirst);
    UiScript script;
    script.expectErrorMessage();
    window.FillTree();
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    // The log names the whole chain of calls, outermost first.
    QVERIFY(ErrorLog(*m_folders).contains(u"frmMain:Form_Load->frmMain:RefreshTreeView"_s));
    QCOMPARE(TopLevel(*TreeOf(window)), (QStringList { u"Juhe"_s, u"Sladice"_s }));
    QVERIFY(!ActionOf(window, u"mnuEditTypeNew"_s)->isEnabled());
}

// Clicks through a recipe, a recipe of another group and a subgroup, so that the page and the
// commands have to change each time.
void tst_frmMain::nodeClickShowsThePage()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TreeView *tree = TreeOf(window);
    const webDisplay *web = WebOf(window);

    ClickNode(*tree, recipeKey(u"Čokoladna torta"_s));
    QCOMPARE(tree->selectedKey(), recipeKey(u"Čokoladna torta"_s));
    QVERIFY(web->toPlainText().contains(u"Čokoladna torta"_s));
    QVERIFY(ActionOf(window, u"deleteRecipe"_s)->isEnabled());

    // The same page file, new content.
    ClickNode(*tree, recipeKey(u"Goveja juha"_s));
    QVERIFY(web->toPlainText().contains(u"Goveja juha"_s));
    // All pages go through one file name, so a view that skipped loading an address it already
    // shows would keep the old text.
    QVERIFY(!web->toPlainText().contains(u"Čokoladna torta"_s));
    QCOMPARE(web->address(), CurrentSettings().TempFilename);

    ClickNode(*tree, u"T"_s + QString::number(m_torte));
    // A subgroup's page lists its recipes, which is why one of their titles is looked for.
    QVERIFY(web->toPlainText().contains(u"Sirova torta"_s));
    QVERIFY(!ActionOf(window, u"deleteRecipe"_s)->isEnabled());
    QVERIFY(ActionOf(window, u"mnuEditTypeEdit"_s)->isEnabled());
}

// If the page cannot be written, the view keeps the last good one, while the selection and the
// commands move on to the clicked node.
void tst_frmMain::failingPageKeepsTheViewAndReports()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString shown = WebOf(window)->toPlainText();
    // Changed only after the window has written its first page. The folder does not exist, so the
    // next page cannot be written.
    CurrentSettings().TempFilename = m_folders->root() + u"/missing/folder/page.html"_s;

    UiScript script;
    script.expectErrorMessage();
    ClickNode(*TreeOf(window), recipeKey(u"Sirova torta"_s));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(WebOf(window)->toPlainText(), shown);
    QVERIFY(ErrorLog(*m_folders).contains(u"frmMain:tvRecipes_NodeClick->"_s));
    // The commands follow the selection even so.
    QVERIFY(ActionOf(window, u"deleteRecipe"_s)->isEnabled());
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
}

// The kind decides the menu and the entry marked as default: a recipe opens mnuDocument, anything
// else mnuEdit. The way of asking for the menu must make no difference to either.
void tst_frmMain::popupMenus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how"); // "right click", or the key that asks for the menu
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("defaultEntry");
    QTest::newRow("none") << QString() << u"right click"_s << u"mnuEdit"_s << u"mnuEditGroupNew"_s;
    QTest::newRow("group") << u"G"_s << u"right click"_s << u"mnuEdit"_s << u"mnuEditGroupEdit"_s;
    QTest::newRow("subgroup") << u"T"_s << u"right click"_s << u"mnuEdit"_s << u"mnuEditTypeEdit"_s;
    QTest::newRow("recipe") << u"R"_s << u"right click"_s << u"mnuDocument"_s
                            << u"mnuDocumentEdit"_s;
    QTest::newRow("menu key, recipe")
        << u"R"_s << u"Menu"_s << u"mnuDocument"_s << u"mnuDocumentEdit"_s;
    QTest::newRow("menu key, none")
        << QString() << u"Menu"_s << u"mnuEdit"_s << u"mnuEditGroupNew"_s;
    QTest::newRow("Shift+F10, group")
        << u"G"_s << u"Shift+F10"_s << u"mnuEdit"_s << u"mnuEditGroupEdit"_s;
    QTest::newRow("Shift+F10, recipe")
        << u"R"_s << u"Shift+F10"_s << u"mnuDocument"_s << u"mnuDocumentEdit"_s;
    // What X11 sends after the menu key.
    QTest::newRow("keyboard context event, subgroup")
        << u"T"_s << u"context event"_s << u"mnuEdit"_s << u"mnuEditTypeEdit"_s;
}

void tst_frmMain::popupMenus()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(QString, menu);
    QFETCH(QString, defaultEntry);
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TreeView *tree = TreeOf(window);
    const QString key = selectKind(*tree, kind);

    // A right click on another node pops up the menu of the selected one and keeps it selected.
    const QTreeWidgetItem *other = tree->topLevelItem(0);
    if (how == u"right click") {
        QTest::mousePress(
            tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(other).center());
    } else if (how == u"context event") {
        QContextMenuEvent event(
            QContextMenuEvent::Keyboard, QPoint(0, 0), tree->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(tree, &event);
    } else if (how == u"Menu" || how == u"Shift+F10") {
        const QKeyCombination combination = QKeySequence(how)[0];
        QTest::keyClick(tree, combination.key(), combination.keyboardModifiers());
    } else {
        QFAIL(qPrintable(u"no such way: "_s + how));
    }
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), menu);
    QVERIFY(popup->defaultAction());
    QCOMPARE(popup->defaultAction()->objectName(), defaultEntry);
    QCOMPARE(tree->selectedKey(), key);
    if (how != u"right click") {
        // From the keyboard the menu opens under the selected node, or in the tree's corner.
        const QWidget *viewport = tree->viewport();
        const QRect row = key.isEmpty() ? QRect() : tree->visualItemRect(tree->selectedNode());
        const QPoint expected
            = viewport->mapToGlobal(key.isEmpty() ? QPoint(0, 0) : row.bottomLeft());
        QVERIFY2(qAbs(popup->y() - expected.y()) <= 2,
            qPrintable(u"%1 %2"_s.arg(popup->y()).arg(expected.y())));
        QVERIFY(popup->x() >= expected.x() && popup->x() <= expected.x() + 40);
    }
    popup->close();
    QCOMPARE(popup->defaultAction(), nullptr);
}

// Rebuilds the tree around a key, once with a node that still exists and once with one that does
// not.
void tst_frmMain::refreshAndReselect()
{
    frmMain window;
    TreeView *tree = TreeOf(window);
    window.RefreshAndReselect(recipeKey(u"Goveja juha"_s));
    QCOMPARE(tree->selectedKey(), recipeKey(u"Goveja juha"_s));
    // Two levels up from the recipe is its group, which has to be open for the selected node to be
    // visible.
    QVERIFY(tree->selectedNode()->parent()->parent()->isExpanded());
    QVERIFY(WebOf(window)->toPlainText().contains(u"Goveja juha"_s));
    QVERIFY(ActionOf(window, u"mnuDocumentEdit"_s)->isEnabled());

    window.RefreshAndReselect(u"R999999"_s); // gone: the first group stays selected
    QCOMPARE(tree->selectedKey(), TreeView::keyOf(tree->topLevelItem(0)));
    QVERIFY(WebOf(window)->toPlainText().contains(u"Cmoki"_s));
}

// The new names are chosen so that none of them becomes the first node; Cmoki keeps that place and
// can serve as the sign of an unwanted page.
void tst_frmMain::commandShowsOnlyTheReselectedPage_data()
{
    QTest::addColumn<QString>("selected"); // kind of the node selected before the command
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name"); // typed into the record dialog
    QTest::addColumn<bool>("sameNode"); // reselected, or the new node selected
    QTest::newRow("group renamed") << u"G"_s << u"mnuEditGroupEdit"_s << u"Slaščice"_s << true;
    QTest::newRow("subgroup renamed") << u"T"_s << u"mnuEditTypeEdit"_s << u"Pite"_s << true;
    QTest::newRow("new group") << u"R"_s << u"mnuEditGroupNew"_s << u"Zelenjava"_s << false;
    QTest::newRow("new subgroup") << u"R"_s << u"mnuEditTypeNew"_s << u"Pecivo"_s << false;
}

void tst_frmMain::commandShowsOnlyTheReselectedPage()
{
    QFETCH(QString, selected);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(bool, sameNode);
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TreeView *tree = TreeOf(window);
    const QString before = selectKind(*tree, selected);
    window.tvRecipes_NodeClick();
    UiScript script;
    script.expectDialog(u"frmAddRecord"_s, [&](QDialog &dlg) {
        dlg.findChild<TextBox *>(u"txtName"_s)->setText(name);
        QTest::mouseClick(dlg.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    FileWrites writes(CurrentSettings().TempFilename);
    Trigger(window, command);
    QVERIFY2(script.finished(), qPrintable(script.problems()));

    // The first group's page is never built on the way: the page file is written once.
    QCOMPARE(writes.count(), 1);
    QVERIFY(tree->selectedNode());
    QCOMPARE(tree->selectedNode()->text(0), name);
    QCOMPARE(tree->selectedKey() == before, sameNode);
    QVERIFY(tree->selectedNode() != tree->firstNode());
    const QString page = WebOf(window)->toPlainText();
    QVERIFY2(page.contains(name), qPrintable(page));
    QVERIFY2(!page.contains(u"Cmoki"_s), qPrintable(page));
    QCOMPARE(WebOf(window)->address(), CurrentSettings().TempFilename);
}

void tst_frmMain::deleteRecipe_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_frmMain::deleteRecipe()
{
    QFETCH(bool, answerYes);
    const qint64 doomed = m_recipes.value(u"Sirova torta"_s);
    const qint64 kept = m_recipes.value(u"Goveja juha"_s);
    Fixture db(m_path);
    QList<qint64> sections;
    for (int place = 1; place <= 3; ++place)
        sections.append(db.section(doomed, place, 2));
    db.section(kept, 1, 2);
    const QHash<QString, qint64> before = RowCounts(db);
    const auto count = [&](const QString &table) { return RowCounts(db).value(table); };

    frmMain window;
    window.show();
    TreeView *tree = TreeOf(window);
    ClickNode(*tree, recipeKey(u"Sirova torta"_s));
    UiScript script;
    script.expectQuestion(kDeleteQuestion, answerYes);
    Trigger(window, u"mnuDocumentDelete"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));

    if (!answerYes) {
        QCOMPARE(RowCounts(db), before);
        QCOMPARE(tree->selectedKey(), recipeKey(u"Sirova torta"_s));
        return;
    }
    const QString id = QString::number(doomed);
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [Recipe] WHERE recipeID = "_s + id), 0);
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [RecipeSection] WHERE recipeID = "_s + id), 0);
    for (const qint64 section : sections) {
        const QString sid = QString::number(section);
        QCOMPARE(db.number(u"SELECT COUNT(*) FROM [Section] WHERE sectionID = "_s + sid), 0);
        QCOMPARE(
            db.number(u"SELECT COUNT(*) FROM [SectionIngredient] WHERE sectionID = "_s + sid), 0);
    }
    QCOMPARE(count(u"Recipe"_s), before.value(u"Recipe"_s) - 1);
    QCOMPARE(count(u"Section"_s), before.value(u"Section"_s) - 3);
    QCOMPARE(count(u"RecipeSection"_s), before.value(u"RecipeSection"_s) - 3);
    QCOMPARE(count(u"SectionIngredient"_s), before.value(u"SectionIngredient"_s) - 6);
    for (const QString &table : { u"Group"_s, u"Type"_s, u"Ingredient"_s, u"Unit"_s, u"Source"_s })
        QCOMPARE(count(table), before.value(table));
    // No orphans anywhere.
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [RecipeSection] WHERE recipeID NOT IN "
                       u"(SELECT recipeID FROM [Recipe]) OR sectionID NOT IN "
                       u"(SELECT sectionID FROM [Section])"_s),
        0);
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [Section] WHERE sectionID NOT IN "
                       u"(SELECT sectionID FROM [RecipeSection])"_s),
        0);
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [SectionIngredient] WHERE sectionID NOT IN "
                       u"(SELECT sectionID FROM [Section])"_s),
        0);

    QCOMPARE(modGeneral::SelectNodesItem(tree->firstNode(), recipeKey(u"Sirova torta"_s)), nullptr);
    QCOMPARE(tree->selectedKey(), TreeView::keyOf(tree->topLevelItem(0)));
    QVERIFY(WebOf(window)->toPlainText().contains(u"Cmoki"_s));
    QCOMPARE(TreeSnapshot(*tree), RebuiltTree(window));
}

void tst_frmMain::failingDeleteLeavesTheRecipeWhole()
{
    const qint64 recipe = m_recipes.value(u"Sirova torta"_s);
    Fixture db(m_path);
    for (int place = 1; place <= 3; ++place)
        db.section(recipe, place, 2);
    db.exec(u"CREATE TRIGGER KeepRecipes BEFORE DELETE ON [Recipe] "
            u"BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    const QHash<QString, qint64> before = RowCounts(db);

    frmMain window;
    window.show();
    TreeView *tree = TreeOf(window);
    ClickNode(*tree, recipeKey(u"Sirova torta"_s));
    UiScript script;
    script.expectQuestion(kDeleteQuestion, true);
    script.expectErrorMessage();
    Trigger(window, u"mnuDocumentDelete"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));

    QCOMPARE(RowCounts(db), before);
    QCOMPARE(
        db.number(u"SELECT COUNT(*) FROM [Recipe] WHERE recipeID = "_s + QString::number(recipe)),
        1);
    const QString log = ErrorLog(*m_folders);
    QCOMPARE(log.count(u"frmMain:mnuDocumentDelete_Click->"_s), 1);
    QVERIFY2(log.contains(u"frmMain:mnuDocumentDelete_Click->RecipeStore:DeleteRecipe->"
                          u"modDatabase:DeleteRecordset->"_s),
        qPrintable(log));
    QVERIFY(log.contains(u"x"_s));
    QCOMPARE(tree->selectedKey(), recipeKey(u"Sirova torta"_s));
    QVERIFY(window.cursor().shape() != Qt::WaitCursor);
}

// Cut to 32 bits, 5000000000 would be 705032704 and find no row, so each place that narrows a key
// shows up as a missing page or an undeleted row.
void tst_frmMain::addRowsBeyond32Bits()
{
    Fixture db(m_path);
    db.exec(u"INSERT INTO [Group] (groupID, name) VALUES (5000000001, 'Velike')"_s);
    db.exec(u"INSERT INTO [Type] (typeID, groupID, name) VALUES (5000000002, 5000000001, "
            u"'Ogromne')"_s);
    // The overload with a fourth argument sets the recipe's key instead of leaving it to the
    // database.
    db.recipe(5000000002, db.source(u"Stric"_s), u"Velika torta"_s, 5000000000);
    // The section gets an ordinary key first, which is then raised to 6000000000 in the three
    // tables that hold it, so that the links still agree.
    const QString section = QString::number(db.section(5000000000, 1, 2));
    for (const QString &table : { u"Section"_s, u"RecipeSection"_s, u"SectionIngredient"_s })
        db.exec(
            u"UPDATE ["_s + table + u"] SET sectionID = 6000000000 WHERE sectionID = "_s + section);
}

// Each row expects something that needs the key for a lookup: the group's subgroup, the subgroup's
// recipe and the recipe's own number.
void tst_frmMain::keysBeyond32Bits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("group") << u"G5000000001"_s << u"Ogromne"_s;
    QTest::newRow("subgroup") << u"T5000000002"_s << u"Velika torta"_s;
    QTest::newRow("recipe") << u"R5000000000"_s << u"Recept št. 5000000000"_s;
}

// Clicks a node with a large key and looks for its content on the page.
void tst_frmMain::keysBeyond32Bits()
{
    QFETCH(QString, key);
    QFETCH(QString, shown);
    addRowsBeyond32Bits();
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ClickNode(*TreeOf(window), key);
    const QString page = WebOf(window)->toPlainText();
    QVERIFY2(page.contains(shown), qPrintable(page));
    // A recipe's page also needs the section's large key. "Del 1" is the section at place 1, and
    // 101 the amount of its second line, 100 + 1.
    if (key.startsWith(u'R'))
        QVERIFY2(
            page.contains(u"Del 1"_s) && page.contains(u"101 g Sestavina"_s), qPrintable(page));
}

void tst_frmMain::deleteRecipeBeyond32Bits()
{
    addRowsBeyond32Bits();
    Fixture db(m_path);
    const QHash<QString, qint64> before = RowCounts(db);
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ClickNode(*TreeOf(window), u"R5000000000"_s);
    UiScript script;
    script.expectQuestion(kDeleteQuestion, true);
    Trigger(window, u"mnuDocumentDelete"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));

    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [Recipe] WHERE recipeID = 5000000000"_s), 0);
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [Section] WHERE sectionID = 6000000000"_s), 0);
    QCOMPARE(
        db.number(u"SELECT COUNT(*) FROM [SectionIngredient] WHERE sectionID = 6000000000"_s), 0);
    QCOMPARE(db.number(u"SELECT COUNT(*) FROM [RecipeSection] WHERE recipeID = 5000000000"_s), 0);
    const QHash<QString, qint64> after = RowCounts(db);
    QCOMPARE(after.value(u"Recipe"_s), before.value(u"Recipe"_s) - 1);
    QCOMPARE(after.value(u"SectionIngredient"_s), before.value(u"SectionIngredient"_s) - 2);
    QCOMPARE(modGeneral::SelectNodesItem(TreeOf(window)->firstNode(), u"R5000000000"_s), nullptr);
}

// Covers the window's close button, the menu entry and the toolbar button, with both answers and
// both window states spread over the rows.
void tst_frmMain::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("close box, no") << u"close"_s << false << false;
    QTest::newRow("close box, maximised, yes") << u"close"_s << true << true;
    QTest::newRow("quit, maximised, no") << u"mnuDocumentQuit"_s << true << false;
    QTest::newRow("quit, yes") << u"mnuDocumentQuit"_s << false << true;
    QTest::newRow("toolbar, yes") << u"exitProgram"_s << false << true;
}

void tst_frmMain::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, maximised);
    QFETCH(bool, answerYes);
    modRegistry::SetRegistryLong(
        QString::fromUtf8(modRegistry::kSettingsKey), u"WindowState"_s, 7, true);
    frmMain window;
    if (maximised)
        window.showMaximized();
    else
        window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    UiScript script;
    script.expectQuestion(kCloseQuestion, answerYes);
    if (how == u"close")
        window.close();
    else if (how == u"mnuDocumentQuit" || how == u"exitProgram")
        Trigger(window, how);
    else
        QFAIL(qPrintable(u"no such way: "_s + how));
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(StoredLong(u"WindowState"_s), maximised ? 2 : 0);
    QCOMPARE(window.isVisible(), !answerYes);
    QCOMPARE(modDatabase::IsConnectionOpen(), !answerYes);
}

void tst_frmMain::failedSettingsThenCancelKeepsTheOldDatabase()
{
    frmMain window;
    window.show();
    UiScript script;
    script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
        Control<QLineEdit>(dlg, u"txtDatabase"_s)->setText(m_folders->root() + u"/nic.mdb"_s);
        Control<QPushButton>(dlg, u"cmdOK"_s)->click();
        Control<QPushButton>(dlg, u"cmdCancel"_s)->click();
        return QDialog::Rejected;
    });
    script.expectMessageStartingWith(u"Povezava z zbirko podatkov ni bila vzpostavljena."_s);
    Trigger(window, u"mnuToolsSettings"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(window.isVisible());
    QCOMPARE(CurrentSettings().DatabaseName, m_path);
    QCOMPARE(TopLevel(*TreeOf(window)),
        (QStringList { u"Cmoki"_s, u"Čaji"_s, u"Juhe"_s, u"Sladice"_s }));
    QVERIFY(modDatabase::IsConnectionOpen());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void tst_frmMain::settingsSwitchToAnotherDatabase()
{
    const QString other = m_folders->makeDatabase(u"Druga.mdb"_s);
    Fixture(other).group(u"Omake"_s);
    frmMain window;
    window.show();
    ClickNode(*TreeOf(window), recipeKey(u"Sirova torta"_s));
    UiScript script;
    script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
        Control<QLineEdit>(dlg, u"txtDatabase"_s)->setText(other);
        Control<QPushButton>(dlg, u"cmdOK"_s)->click();
        return QDialog::Accepted;
    });
    Trigger(window, u"mnuToolsSettings"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(TopLevel(*TreeOf(window)), QStringList { u"Omake"_s });
    QVERIFY(WebOf(window)->toPlainText().contains(u"Omake"_s));
    QCOMPARE(ReadSettings().DatabaseName, other);
}

void tst_frmMain::cancelledSettingsWithoutConnectionEndsWithoutQuestion()
{
    frmMain window;
    window.show();
    modDatabase::CloseConnection(); // the database went away
    UiScript script;
    script.expectDialog(u"frmSettings"_s, [&](QDialog &dlg) {
        Control<QPushButton>(dlg, u"cmdCancel"_s)->click();
        return QDialog::Rejected;
    });
    Trigger(window, u"mnuToolsSettings"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QVERIFY(!window.isVisible());
}

void tst_frmMain::aboutBox()
{
    frmMain window;
    window.show();
    UiScript script;
    QString shown;
    const QWidget *owner = nullptr;
    script.expectDialog(u"frmAbout"_s, [&](QDialog &dlg) {
        shown = dlg.objectName();
        owner = dlg.parentWidget();
        return QDialog::Accepted;
    });
    Trigger(window, u"mnuHelpAbout"_s);
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QCOMPARE(shown, u"frmAbout"_s);
    QCOMPARE(owner, &window);
}

void tst_frmMain::documentationOpensTheManual()
{
    modRegistry::SetRegistryString(QString::fromUtf8(modRegistry::kSettingsKey), u"InstallDir"_s,
        m_folders->root() + u"/jedilko"_s, true);
    OpenedUrls opened;
    frmMain window;
    Trigger(window, u"mnuHelpDocumentation"_s);
    QCOMPARE(opened.urls,
        QList<QUrl> { QUrl::fromLocalFile(m_folders->root() + u"/jedilko/docs/page11.html"_s) });
}

// Supplies a main function with a QApplication, which widgets need. The class is declared in a
// source file, so the code moc generates for it has to be included below.
QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
