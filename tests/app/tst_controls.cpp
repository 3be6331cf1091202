#include "SampleTree.h"
#include "app/FormHelpers.h"
#include "app/controls/ComboBox.h"
#include "app/controls/Dialog.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/controls/TreeView.h"
#include "core/Errors.h"
#include "support/LeakCheck.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives the middle of the item's row in viewport coordinates, so the mouse event must be sent to
// view.viewport(), not to the view. The item has to be laid out: a node under a collapsed parent
// has an empty rectangle and so no usable centre.
QPoint centreOf(const QTreeWidget &view, QTreeWidgetItem *item)
{
    return view.visualItemRect(item).center();
}

// Records why queryUnload was asked and can refuse.
class ProbeDialog : public Dialog
{
public:
    // The box and both buttons are children of the dialog, which deletes them. They are created in
    // the order box, ok, cancel, and the Tab order follows from that; the tests that count Tab
    // presses depend on it.
    ProbeDialog()
    {
        auto *layout = new QVBoxLayout(this);
        box = new TextBox(this);
        ok = new QPushButton(u"V redu"_s, this);
        cancel = new QPushButton(u"Prekliči"_s, this);
        layout->addWidget(box);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // These two calls tell Dialog which button Enter presses and which one Esc and the frame's
        // close box press. The buttons close nothing by themselves; the click handlers connected
        // below do that.
        setDefaultButton(ok);
        setCancelButton(cancel);
        connect(ok, &QPushButton::clicked, this, [this] { closeFromCode(QDialog::Accepted); });
        connect(cancel, &QPushButton::clicked, this, [this] {
            // The flag is read at the time of the click, so a test can set it after the dialog is
            // built. When it is set, the click is still signalled but the dialog stays open.
            if (!cancelKeepsOpen)
                closeFromCode(QDialog::Rejected);
        });
    }

    // One entry for each call of queryUnload, oldest first, whether or not the close was then
    // allowed.
    QList<CloseReason> reasons;
    // The answer queryUnload gives; false makes the dialog refuse to close.
    bool allowClose = true;
    TextBox *box;
    QPushButton *ok;
    QPushButton *cancel;

protected:
public:
    // Makes the cancel button's handler do nothing, like a form whose cancel button asks a
    // question and is told to stay.
    bool cancelKeepsOpen = false;

protected:
    // Logs before it answers, so a refused attempt is on record too.
    bool queryUnload(CloseReason reason) override
    {
        reasons.append(reason);
        return allowClose;
    }
};

// Where a control's style option is read as its paint event reads it.
class ProbeCombo : public ComboBox
{
public:
    using ComboBox::initStyleOption;
};

// The tooltip the widget shows when the pointer rests at at; empty when it shows none.
QString ToolTipAt(QWidget &widget, QPoint at)
{
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Shows the widget and waits until the window system has made it active, because key presses and
// focus changes have no dependable effect before that. The QVERIFY in here marks the running test
// as failed when the wait runs out, but it returns from this helper only, and the calling test
// goes on.
void showActive(QWidget &widget)
{
    widget.show();
    widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    // Called by Qt Test after each test and after each data row, when the test's local widgets are
    // already destroyed.
    void cleanup();

    void treeAddsByKey();
    void treeSelectInCodeShowsTheNodeQuietly();
    void treeUserClickRaisesNodeClick();
    void treeKeyboardRaisesNodeClick();
    void treeSelectInNodeClickRaisesNothingMore();
    void treeRightPressKeepsTheSelection();
    void selectionIsNeverClearedByTheUser_data();
    void selectionIsNeverClearedByTheUser();
    void treeDoubleClickActsOnTheClickedNode();
    void treeRemoveAllForgetsKeys();
    void treeKeysNeverPointAtRemovedNodes_data();
    void treeKeysNeverPointAtRemovedNodes();
    void treeAddsALevelInOneStep();
    void treeKeepsEveryKeyAsGiven_data();
    void treeKeepsEveryKeyAsGiven();
    void treeKeyFromKindAndNumber_data();
    void treeKeyFromKindAndNumber();
    void treeHighlightFillsTheRow();
    void keyNumber_data();
    void keyNumber();
    void keyWithoutNumberIsRefused_data();
    void keyWithoutNumberIsRefused();

    void listSelectsFirstItemOfAnEmptyList();
    void listAddsManyAsOneByOne_data();
    void listAddsManyAsOneByOne();
    void listColumns();
    void listRowTextsAndAlignments();
    void listWidensToLongTextsAndBack();
    void listShowsKeptRowsInPart_data();
    void listShowsKeptRowsInPart();
    void listWidensToItsWidestTexts_data();
    void listWidensToItsWidestTexts();
    void listTextsAreTheirOwnTips();
    void listUserClickRaisesItemClick();
    void listColumnClick();
    void viewsShowACutTextWhole_data();
    void viewsShowACutTextWhole();
    void viewShowsItsSelectionBrightOnlyWithTheFocus();

    void comboSelectInCodeRaisesClick();
    void comboUserChoiceRaisesClick();
    void comboRefillSelectsNothing();
    void comboTakesTheWheelOnlyWithTheFocus();
    void comboKeepsKeysPast32Bits();
    void comboIsNamedByItsLabelNotItsEntry_data();
    void comboIsNamedByItsLabelNotItsEntry();
    void comboShowsACutEntryWhole();

    void textBoxChange();
    void textBoxesDropControlCharacters_data();
    void textBoxesDropControlCharacters();
    void textBoxShowsATextSetByCodeAsItIs();
    void textBoxKeepsTheCursorAfterThePaste();
    void textBoxSelectsAllOnEntering_data();
    void textBoxSelectsAllOnEntering();
    void multiLineChange();
    void multiLineBreaksLinesWithCrLf_data();
    void multiLineBreaksLinesWithCrLf();

    void dialogEnterPressesDefaultButton();
    void dialogEnterPressesFocusedButton_data();
    void dialogEnterPressesFocusedButton();
    void dialogEnterAfterClickPressesDefaultButton();
    void dialogEscPressesHiddenCancelButton();
    void hiddenButtonIsNoControlOfItsDialog();
    void dialogFrameCloseCountsAsCancel();
    void dialogFrameCloseStaysOpenWhenCancelDoes();
    void dialogRefusedCloseStaysOpen();
    void dialogCloseFromCode();
    void dialogWithoutCancelButton();
    void dialogCancelHandlerThatRejects();
};

void TestControls::cleanup()
{
    // A window still listed here was not destroyed by the test that has just ended. Left alone, it
    // could keep the focus and upset the tests that follow.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestControls::treeAddsByKey()
{
    TreeView tree;
    fillSampleTree(tree);
    QTreeWidgetItem *group = tree.firstNode();
    QCOMPARE(TreeView::keyOf(group), u"G1"_s);
    // The third argument of addNode, true for G1, makes the node bold; R2, added without it, is
    // checked below not to be.
    QVERIFY(group->font(0).bold());
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(TreeView::keyOf(group->child(1)), u"T2"_s); // added as the last child
    QTreeWidgetItem *recipe = group->child(0)->child(1);
    QCOMPARE(TreeView::keyOf(recipe), u"R2"_s);
    QCOMPARE(recipe->text(0), u"Juha z rezanci"_s);
    QVERIFY(!recipe->font(0).bold());
    // T9 is not in the tree, so addChild returns null and adds nothing; the count of top-level
    // nodes on the next line would show a node that had landed there instead.
    QVERIFY(!tree.addChild(u"T9"_s, u"R9"_s, u"Brez skupine"_s));
    QCOMPARE(tree.topLevelItemCount(), 2);
    // Adding nodes selects none of them, unlike a list, which selects its first item.
    QVERIFY(tree.selectedKey().isEmpty());
}

void TestControls::treeSelectInCodeShowsTheNodeQuietly()
{
    TreeView tree;
    fillSampleTree(tree);
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    QTreeWidgetItem *recipe = tree.firstNode()->child(0)->child(1);
    tree.selectNode(recipe);
    QCOMPARE(tree.selectedNode(), recipe);
    QCOMPARE(tree.selectedKey(), u"R2"_s);
    // The sample tree starts collapsed, so selecting R2 has to open both its parents, T1 and G1,
    // for the node to be seen.
    QVERIFY(tree.firstNode()->isExpanded());
    QVERIFY(tree.firstNode()->child(0)->isExpanded());
    // Selection by code stays silent; nodeClick is kept for what the user does.
    QCOMPARE(clicks.count(), 0);
}

void TestControls::treeUserClickRaisesNodeClick()
{
    TreeView tree;
    fillSampleTree(tree);
    showActive(tree);
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    QTreeWidgetItem *second = tree.topLevelItem(1);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centreOf(tree, second));
    QCOMPARE(tree.selectedNode(), second);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<QTreeWidgetItem *>(), second);
    // Clicking the selected node again is a node click too.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centreOf(tree, second));
    QCOMPARE(clicks.count(), 2);
}

void TestControls::treeKeyboardRaisesNodeClick()
{
    TreeView tree;
    fillSampleTree(tree);
    showActive(tree);
    // The selection is made before the spy exists. G1 stays collapsed, so the next visible row
    // below it is G2 and not its child T1, which is why Key_Down is expected to land on G2.
    tree.selectNode(tree.firstNode());
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(tree.selectedKey(), u"G2"_s);
    QCOMPARE(clicks.count(), 1);
}

void TestControls::treeSelectInNodeClickRaisesNothingMore()
{
    TreeView tree;
    fillSampleTree(tree);
    showActive(tree);
    // Handlers rebuild the tree and select a node again by its key.
    int clicks = 0;
    // The handler destroys the very node that was clicked while the signal is still being
    // delivered, so the tree must not touch that node once the handler returns.
    connect(&tree, &TreeView::nodeClick, &tree, [&](QTreeWidgetItem *) {
        ++clicks;
        tree.removeAll();
        fillSampleTree(tree);
        // Were this selection to raise nodeClick, the handler would run again and the count would
        // pass 1. The node selected is T2, the second child of the rebuilt G1, though the click
        // was on G2.
        tree.selectNode(tree.firstNode()->child(1));
    });
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centreOf(tree, tree.topLevelItem(1)));
    QCOMPARE(clicks, 1);
    QCOMPARE(tree.selectedKey(), u"T2"_s);
}

void TestControls::treeRightPressKeepsTheSelection()
{
    TreeView tree;
    fillSampleTree(tree);
    showActive(tree);
    tree.selectNode(tree.firstNode());
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    QSignalSpy rightDowns(&tree, &TreeView::rightMouseDown);
    const QPoint at = centreOf(tree, tree.topLevelItem(1));
    // Press and release are sent apart, over G2 while G1 is selected. The selection must stay on
    // G1 and no nodeClick may come, but the press itself is reported once.
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(tree.selectedKey(), u"G1"_s);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(rightDowns.count(), 1);
    // The signal carries the position on the screen, not in the viewport; that is the form
    // QMenu::popup takes.
    QCOMPARE(rightDowns.at(0).at(0).toPoint(), tree.viewport()->mapToGlobal(at));
}

void TestControls::selectionIsNeverClearedByTheUser_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("gesture");
    // Gives six rows: three gestures for the tree and the same three for the list. The gesture's
    // text must match the comparisons in the test, where anything other than the first two means
    // Ctrl+Space.
    for (const bool list : { false, true }) {
        const char *view = list ? "list: " : "tree: ";
        QTest::addRow("%sclick below the entries", view) << list << u"empty area"_s;
        QTest::addRow("%sCtrl+click on the selected entry", view) << list << u"ctrl click"_s;
        QTest::addRow("%sCtrl+Space", view) << list << u"ctrl space"_s;
    }
}

void TestControls::selectionIsNeverClearedByTheUser()
{
    QFETCH(bool, list);
    QFETCH(QString, gesture);
    TreeView tree;
    ListView listView;
    if (list) {
        listView.addColumn(QString(), 3000);
        listView.addItem(u"I1"_s, { u"Čebula"_s });
        listView.addItem(u"I2"_s, { u"Sol"_s });
    } else {
        fillSampleTree(tree);
    }
    QTreeWidget &view = list ? static_cast<QTreeWidget &>(listView) : tree;
    QTreeWidgetItem *selected = view.topLevelItem(1);
    view.resize(300, 400);
    showActive(view);
    view.setCurrentItem(selected);
    if (gesture == u"empty area"_s)
        QTest::mouseClick(
            view.viewport(), Qt::LeftButton, {}, QPoint(20, view.viewport()->height() - 5));
    else if (gesture == u"ctrl click"_s)
        QTest::mouseClick(
            view.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(view, selected));
    else if (gesture == u"ctrl space"_s)
        QTest::keyClick(&view, Qt::Key_Space, Qt::ControlModifier);
    else
        QFAIL(qPrintable(u"no such gesture: "_s + gesture));
    QCOMPARE(view.selectedItems(), QList<QTreeWidgetItem *> { selected });
}

void TestControls::treeDoubleClickActsOnTheClickedNode()
{
    TreeView tree;
    fillSampleTree(tree);
    showActive(tree);
    tree.selectNode(tree.firstNode());
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    QString keyAtDoubleClick;
    // Stores the key at the moment dblClick arrives, which shows that the selection has already
    // moved from G1 to G2 by the time a handler acts on it.
    connect(&tree, &TreeView::dblClick, &tree, [&] { keyAtDoubleClick = tree.selectedKey(); });
    const QPoint at = centreOf(tree, tree.topLevelItem(1));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(keyAtDoubleClick, u"G2"_s);
    // Only the first nodeClick is looked at, because the double click that follows brings further
    // presses of its own.
    QCOMPARE(clicks.at(0).at(0).value<QTreeWidgetItem *>(), tree.topLevelItem(1));
}

void TestControls::treeRemoveAllForgetsKeys()
{
    TreeView tree;
    fillSampleTree(tree);
    tree.selectNode(tree.firstNode());
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    tree.removeAll();
    QCOMPARE(tree.topLevelItemCount(), 0);
    // G1 was in the tree a moment ago, so a key table that outlived removeAll would find it here
    // and return a node or follow a dangling pointer.
    QVERIFY(!tree.addChild(u"G1"_s, u"T1"_s, u"Goveje juhe"_s));
    QVERIFY(tree.selectedKey().isEmpty());
    QCOMPARE(clicks.count(), 0);
}

void TestControls::treeKeysNeverPointAtRemovedNodes_data()
{
    // How the nodes leave the tree; gone: a key no longer in it; kept: a key still in it.
    using Removal = std::function<void(TreeView &)>;
    QTest::addColumn<Removal>("removal");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("kept");
    const auto group = [](TreeView &tree) { return tree.topLevelItem(0); };
    // The nodes leave through Qt's own calls and not through removeAll, so the tree has to drop
    // their keys without being told by its caller. Here T1 goes with R1 and R2, and its sibling T2
    // must still be found.
    QTest::newRow("node deleted") << Removal([=](TreeView &tree) { delete group(tree)->child(0); })
                                  << u"T1"_s << u"T2"_s;
    // R2 lies two levels below the deleted G1, so the keys of the whole branch have to go, while
    // T3 under the other group stays.
    QTest::newRow("group deleted, its recipes too")
        << Removal([=](TreeView &tree) { delete group(tree); }) << u"R2"_s << u"T3"_s;
    // takeChild, takeTopLevelItem and takeChildren hand the nodes over to the caller, which is why
    // these rows delete what they get back.
    QTest::newRow("child taken out")
        << Removal([=](TreeView &tree) { delete group(tree)->takeChild(0); }) << u"R1"_s << u"G1"_s;
    QTest::newRow("top-level node taken out")
        << Removal([](TreeView &tree) { delete tree.takeTopLevelItem(0); }) << u"T2"_s << u"G2"_s;
    QTest::newRow("children taken out")
        << Removal([=](TreeView &tree) { qDeleteAll(group(tree)->takeChildren()); }) << u"T2"_s
        << u"G1"_s;
    // Nothing is left after clear, so there is no kept key; the empty string makes the test skip
    // its second half.
    QTest::newRow("cleared") << Removal([](TreeView &tree) { tree.clear(); }) << u"G2"_s
                             << QString();
}

void TestControls::treeKeysNeverPointAtRemovedNodes()
{
    using Removal = std::function<void(TreeView &)>;
    // The type must be the one the column was added with, since Qt Test compares them at run time;
    // both functions therefore define Removal in the same way.
    QFETCH(Removal, removal);
    QFETCH(QString, gone);
    QFETCH(QString, kept);
    TreeView tree;
    fillSampleTree(tree);
    removal(tree);
    // A lookup that still knew the key would hang the new node on a removed one. Null is the right
    // answer for a key that has left.
    QVERIFY(!tree.addChild(gone, u"R9"_s, u"Izgubljen"_s));
    if (!kept.isEmpty()) {
        QTreeWidgetItem *added = tree.addChild(kept, u"R8"_s, u"Nov"_s);
        QVERIFY(added);
        // Checks the parent and not just that a node came back, so a key that now leads to some
        // other node is caught as well.
        QCOMPARE(TreeView::keyOf(added->parent()), kept);
    }
}

void TestControls::treeAddsALevelInOneStep()
{
    TreeView tree;
    fillSampleTree(tree);
    // A subgroup with its recipes, made outside the tree and put in as the last child of G2.
    QTreeWidgetItem *type = TreeView::newNode(u"T4"_s, u"Piškoti"_s, true);
    // The recipes are put under T4 while it is still outside the tree, so at this point the tree
    // cannot find them by key. They come in with T4 in the next call.
    tree.addNodes(type,
        { TreeView::newNode(u"R3"_s, u"Medenjaki"_s), TreeView::newNode(u"R4"_s, u"Vaniljevi"_s) });
    tree.addNodes(tree.topLevelItem(1), { type });
    // Index 1, because G2 already holds T3 and new nodes go after the existing ones.
    QCOMPARE(tree.topLevelItem(1)->child(1), type);
    QVERIFY(type->font(0).bold());
    QVERIFY(!type->child(0)->font(0).bold());
    QCOMPARE(TreeView::keyOf(type->child(1)), u"R4"_s);
    // The nodes that came in with their parent are found by key as well.
    QTreeWidgetItem *added = tree.addChild(u"R4"_s, u"X1"_s, u"Opomba"_s);
    QVERIFY(added);
    QCOMPARE(added->parent(), type->child(1));

    // A null parent means the top level; G3 follows G1 and G2 and so has index 2.
    tree.addNodes(nullptr, { TreeView::newNode(u"G3"_s, u"Zadnja"_s, true) });
    QCOMPARE(TreeView::keyOf(tree.topLevelItem(2)), u"G3"_s);
    QVERIFY(tree.addChild(u"G3"_s, u"T5"_s, u"Prva"_s));
}

void TestControls::treeKeepsEveryKeyAsGiven_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("letter and number") << u"R305"_s;
    QTest::newRow("single digit") << u"G0"_s;
    QTest::newRow("largest 32-bit number") << u"R2147483647"_s;
    QTest::newRow("past 32 bits") << u"R2147483648"_s;
    QTest::newRow("past 2^32") << u"G5000000001"_s;
    QTest::newRow("past 64 bits") << u"R9223372036854775808"_s;
    QTest::newRow("leading zero") << u"R07"_s;
    QTest::newRow("plus sign") << u"R+7"_s;
    QTest::newRow("minus sign") << u"R-7"_s;
    QTest::newRow("space") << u"R 7"_s;
    QTest::newRow("letter only") << u"R"_s;
    QTest::newRow("digits after text") << u"RR7"_s;
    QTest::newRow("another script's digits") << u"R\u0663"_s;
    QTest::newRow("empty") << QString();
}

void TestControls::treeKeepsEveryKeyAsGiven()
{
    QFETCH(QString, key);
    TreeView tree;
    tree.addNodes(nullptr, { TreeView::newNode(key, u"Skupina"_s, true) });
    QCOMPARE(TreeView::keyOf(tree.firstNode()), key);
    tree.selectNode(tree.firstNode());
    QCOMPARE(tree.selectedKey(), key);
    // The empty key is kept and read back like the others, but it is not tried as a parent.
    if (!key.isEmpty())
        QVERIFY(tree.addChild(key, u"X1"_s, u"Pod njo"_s));
}

void TestControls::treeKeyFromKindAndNumber_data()
{
    // The column is 64 bits wide so that 2147483648 and the negative number reach newNode
    // unchanged.
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("key");
    QTest::newRow("zero") << qint64(0) << u"R0"_s;
    QTest::newRow("row number") << qint64(305) << u"R305"_s;
    QTest::newRow("largest 32-bit number") << qint64(2147483647) << u"R2147483647"_s;
    QTest::newRow("past 32 bits") << qint64(2147483648) << u"R2147483648"_s;
    QTest::newRow("negative") << qint64(-4) << u"R-4"_s;
}

// A node made from the key's letter and number is the node made from the key's text.
void TestControls::treeKeyFromKindAndNumber()
{
    QFETCH(qint64, number);
    QFETCH(QString, key);
    TreeView tree;
    tree.addNodes(nullptr, { TreeView::newNode(u'R', number, u"Recept"_s) });
    QCOMPARE(TreeView::keyOf(tree.firstNode()), key);
    QCOMPARE(tree.firstNode()->text(0), u"Recept"_s);
    QVERIFY(!tree.firstNode()->font(0).bold());
    // The node was made from a letter and a number but is looked up by text, so both forms must
    // lead to the same entry: 305 with the letter R is found as "R305".
    QVERIFY(tree.addChild(key, u"X1"_s, u"Pod njim"_s));
}

void TestControls::keyNumber_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("number");
    QTest::newRow("row number") << u"R305"_s << qint64(305);
    QTest::newRow("past 32 bits") << u"G5000000001"_s << qint64(5000000001);
    QTest::newRow("largest 64-bit number")
        << u"I9223372036854775807"_s << std::numeric_limits<qint64>::max();
    QTest::newRow("new entry") << u"I-1"_s << qint64(-1);
}

void TestControls::keyNumber()
{
    QFETCH(QString, key);
    QFETCH(qint64, number);
    QCOMPARE(KeyedView::numberOf(key), number);
}

void TestControls::keyWithoutNumberIsRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << QString();
    QTest::newRow("letter only") << u"R"_s;
    QTest::newRow("text") << u"RR7"_s;
    QTest::newRow("past 64 bits") << u"R9223372036854775808"_s;
}

void TestControls::keyWithoutNumberIsRefused()
{
    QFETCH(QString, key);
    QVERIFY_THROWS_EXCEPTION(AppError, KeyedView::numberOf(key));
}

void TestControls::treeHighlightFillsTheRow()
{
    TreeView tree;
    tree.resize(300, 200);
    tree.addNode(u"G1"_s, u"Juhe"_s, true);
    QTreeWidgetItem *node = tree.addChild(u"G1"_s, u"T1"_s, u"Goveja"_s);
    tree.selectNode(node);
    showActive(tree);
    QTRY_VERIFY(tree.visualItemRect(node).right() >= tree.viewport()->rect().right());
    QCOMPARE(tree.horizontalScrollBar()->maximum(), 0);
    // A wider view, and the row is still filled.
    tree.resize(500, 200);
    QTRY_VERIFY(tree.visualItemRect(node).right() >= tree.viewport()->rect().right());
    // A long name widens the column and scrolls sideways.
    tree.resize(300, 200);
    const QString name = u"Goveja juha z jetrnimi cmoki, rezanci in drobno narezano zelenjavo"_s;
    tree.addChild(u"G1"_s, u"T2"_s, name);
    QTRY_VERIFY(tree.columnWidth(0) > tree.fontMetrics().horizontalAdvance(name));
    QTRY_VERIFY(tree.horizontalScrollBar()->maximum() > 0);
}

void TestControls::listSelectsFirstItemOfAnEmptyList()
{
    ListView list;
    list.addColumn(QString(), 3000);
    QSignalSpy clicks(&list, &ListView::itemClick);
    list.addItem(u"I1"_s, { u"Čebula"_s });
    list.addItem(u"I2"_s, { u"Sol"_s });
    // The first item added to the empty list became the selected one, and adding I2 did not move
    // the selection.
    QCOMPARE(list.selectedKey(), u"I1"_s);
    list.selectItem(list.topLevelItem(1));
    list.addItem(u"I3"_s, { u"Poper"_s });
    QCOMPARE(list.selectedKey(), u"I2"_s); // a list that had items keeps its selection
    list.removeAll();
    QVERIFY(!list.selectedItem());
    list.addItem(u"I4"_s, { u"Moka"_s });
    // removeAll made the list empty again, so the rule for the first item applies once more. None
    // of these selections by code raises itemClick.
    QCOMPARE(list.selectedKey(), u"I4"_s);
    QCOMPARE(clicks.count(), 0);
}

void TestControls::listAddsManyAsOneByOne_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("keys");
    // The key expected to be selected at the end: the first new row's when the list was empty,
    // otherwise that of I0, which was there before. With no keys, the first row is still selected
    // but its key is empty.
    QTest::addColumn<QString>("selected");
    QTest::addRow("empty list") << QStringList() << QStringList { u"I1"_s, u"I2"_s } << u"I1"_s;
    QTest::addRow("list with items")
        << QStringList { u"I0"_s } << QStringList { u"I1"_s, u"I2"_s } << u"I0"_s;
    QTest::addRow("fewer keys than rows") << QStringList() << QStringList { u"I1"_s } << u"I1"_s;
    QTest::addRow("no keys") << QStringList() << QStringList() << QString();
}

// Every row as addItem would make it: key, texts, the columns' alignment, and the selection
// only in a list that was empty.
void TestControls::listAddsManyAsOneByOne()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, selected);
    ListView list;
    list.addColumn(QString(), 3000);
    list.addColumn(QString(), 1500, Qt::AlignRight);
    for (const QString &key : before)
        list.addItem(key, { u"Prej"_s, u"0"_s });
    QSignalSpy clicks(&list, &ListView::itemClick);
    // The second row has one text for two columns, so short rows are covered too. The number of
    // rows decides how many items are added, whatever the number of keys.
    const QList<QStringList> rows = { { u"Čebula"_s, u"7"_s }, { u"Sol"_s } };
    list.addItems(keys, rows);
    QCOMPARE(list.topLevelItemCount(), before.size() + rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *item = list.topLevelItem(int(before.size() + i));
        // value(i) returns an empty string past the end of the keys, which is the key expected of
        // a row that was given none: with the single key I1, the second row's key is empty.
        QCOMPARE(ListView::keyOf(item), keys.value(i));
        for (int column = 0; column < int(rows.at(i).size()); ++column)
            QCOMPARE(item->text(column), rows.at(i).at(column));
    }
    const QTreeWidgetItem *first = list.topLevelItem(int(before.size()));
    QVERIFY(Qt::Alignment(first->textAlignment(1)) & Qt::AlignRight);
    QCOMPARE(list.selectedItem(), list.topLevelItem(0));
    QCOMPARE(list.selectedKey(), selected);
    list.addItems(keys, {}); // nothing to add changes nothing
    QCOMPARE(list.topLevelItemCount(), before.size() + rows.size());
    QCOMPARE(clicks.count(), 0);
}

void TestControls::listRowTextsAndAlignments()
{
    ListView list;
    list.addColumn(QString(), 3000);
    list.addColumn(QString(), 1500, Qt::AlignHCenter);
    list.addColumn(QString(), 1500);
    QTreeWidgetItem *item = list.addItem(u"I1"_s, { u"Jajca"_s });
    // Texts set later, past those it was made with, and a column's alignment given to one row.
    item->setText(2, u"kos"_s);
    QCOMPARE(item->text(0), u"Jajca"_s);
    QCOMPARE(item->text(1), QString());
    QCOMPARE(item->text(2), u"kos"_s);
    QVERIFY(Qt::Alignment(item->textAlignment(1)) & Qt::AlignHCenter);
    QCOMPARE(Qt::Alignment(item->textAlignment(2)) & Qt::AlignHorizontal_Mask, Qt::Alignment());
    item->setTextAlignment(1, Qt::AlignRight);
    QCOMPARE(Qt::Alignment(item->textAlignment(1)), Qt::AlignRight);
    QCOMPARE(ListView::keyOf(item), u"I1"_s);
    // A row taken into another list keeps its texts and its own data.
    std::unique_ptr<QTreeWidgetItem> copy(item->clone());
    QCOMPARE(copy->text(2), u"kos"_s);
    QCOMPARE(ListView::keyOf(copy.get()), u"I1"_s);
}

void TestControls::listColumns()
{
    ListView list;
    list.addColumn(QString(), 3000);
    // A width of 0 hides the column, but it still counts as a column and keeps its text, so a list
    // can carry a value the user does not see.
    list.addColumn(QString(), 0);
    list.addColumn(QString(), 1500, Qt::AlignRight);
    // The header stays hidden while the columns have no caption; the second list below shows that
    // a caption brings it up.
    QVERIFY(list.isHeaderHidden());
    QTreeWidgetItem *item = list.addItem(u"I1"_s, { u"Jajca"_s, u"7"_s, u"3"_s });
    QCOMPARE(list.columnCount(), 3);
    QVERIFY(!list.isColumnHidden(0));
    QVERIFY(list.isColumnHidden(1));
    // Widths are given in units of a fifteenth of a pixel: 3000 / 15 = 200 here and 1500 / 15 =
    // 100 for the third column.
    QCOMPARE(list.columnWidth(0), 200);
    QCOMPARE(list.columnWidth(2), 100);
    QVERIFY(Qt::Alignment(item->textAlignment(2)) & Qt::AlignRight);
    QCOMPARE(item->text(1), u"7"_s);

    ListView withCaptions;
    withCaptions.addColumn(u"Naslov"_s, 3000);
    QVERIFY(!withCaptions.isHeaderHidden());
    QCOMPARE(withCaptions.headerItem()->text(0), u"Naslov"_s);
}

void TestControls::listShowsKeptRowsInPart_data()
{
    QTest::addColumn<QList<qsizetype>>("first");
    QTest::addColumn<QList<qsizetype>>("then");
    QTest::addRow("fewer") << QList<qsizetype> { 0, 1, 2 } << QList<qsizetype> { 2 };
    QTest::addRow("more") << QList<qsizetype> { 1 } << QList<qsizetype> { 0, 1, 2 };
    QTest::addRow("none, then some") << QList<qsizetype> {} << QList<qsizetype> { 0, 2 };
    QTest::addRow("some, then none") << QList<qsizetype> { 0, 2 } << QList<qsizetype> {};
    QTest::addRow("another order") << QList<qsizetype> { 2, 0 } << QList<qsizetype> { 0, 2 };
}

// Each part shown as if the list were filled anew with it; the rows not shown at the end are
// deleted with the list, the shown ones once.
void TestControls::listShowsKeptRowsInPart()
{
    QFETCH(QList<qsizetype>, first);
    QFETCH(QList<qsizetype>, then);
    const QStringList keys = { u"I1"_s, u"I2"_s, u"I3"_s };
    const QList<QStringList> rows = { { u"cimet"_s },
        { u"sveže nastrgana muškatna orehova kaša iz Prekmurja"_s }, { u"žafran"_s } };
    ListView list;
    list.addColumn(QString(), 600);
    list.addItem(u"I9"_s, { u"prej"_s });
    list.keepRows(keys, rows);
    QCOMPARE(list.topLevelItemCount(), 0);
    QSignalSpy clicks(&list, &ListView::itemClick);
    for (const QList<qsizetype> &positions : { first, then }) {
        list.showKeptRows(positions);
        QCOMPARE(list.topLevelItemCount(), positions.size());
        for (int i = 0; i < int(positions.size()); ++i) {
            QCOMPARE(ListView::keyOf(list.topLevelItem(i)), keys.at(positions.at(i)));
            QCOMPARE(list.topLevelItem(i)->text(0), rows.at(positions.at(i)).front());
        }
        QCOMPARE(list.selectedKey(), positions.isEmpty() ? QString() : keys.at(positions.front()));
        // A row added by itself goes with the next part; a widened column narrows again.
        list.widenToItem(list.addItem(u"I8"_s, { rows.at(1).front() }));
    }
    QCOMPARE(clicks.count(), 0);
    list.showKeptRows(then);
    QCOMPARE(list.columnWidth(0), 40);
}

void TestControls::listWidensToLongTextsAndBack()
{
    ListView list;
    list.addColumn(QString(), 600);
    list.addColumn(QString(), 0);
    const QString name = u"sveže nastrgana muškatna orehova kaša iz Prekmurja"_s;
    QTreeWidgetItem *shortOne = list.addItem(u"I1"_s, { u"sol"_s, u"1"_s });
    list.widenToItem(shortOne);
    // 600 / 15 = 40, and the short text needs no more than that, so the column keeps the width it
    // was added with.
    QCOMPARE(list.columnWidth(0), 40);
    list.widenToItem(list.addItem(u"I2"_s, { name, u"2"_s }));
    // Compared with the measured text and not with a fixed number, because the width depends on
    // the font. It has to be greater, not equal, to leave room around the text.
    QVERIFY(list.columnWidth(0) > list.fontMetrics().horizontalAdvance(name));
    // Widening concerns the visible column; the one of width 0 must not come into view.
    QVERIFY(list.isColumnHidden(1));
    // A shorter text later does not narrow the column again; emptying the list does.
    list.widenToItem(shortOne);
    QVERIFY(list.columnWidth(0) > list.fontMetrics().horizontalAdvance(name));
    list.removeAll();
    QCOMPARE(list.columnWidth(0), 40);
}

void TestControls::listWidensToItsWidestTexts_data()
{
    QTest::addColumn<QString>("widest");
    QTest::addColumn<QString>("others"); // the other rows' texts are shorter pieces of it
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("plainItem");
    const QString latin = u"sveže nastrgana muškatna orehova kaša iz Prekmurja"_s;
    QTest::newRow("first row") << latin << latin << 0 << false;
    QTest::newRow("last row") << latin << latin << 2999 << false;
    // Kerning may draw these closer than their letters' widths add up to.
    QTest::newRow("letters kerned together")
        << u"AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV To"_s << latin << 1500 << false;
    QTest::newRow("letters beyond Latin")
        << u"Ωμέγα ψητό καλαμάρι με λεμόνι, ρίγανη και ελαιόλαδο"_s << latin << 1500 << false;
    QTest::newRow("row added as a plain item") << latin << latin << 1500 << true;
}

// The same widths as widening to each item in turn, in both visible columns: no text is cut off
// and none is given more room than widening to it alone would.
void TestControls::listWidensToItsWidestTexts()
{
    QFETCH(QString, widest);
    QFETCH(QString, others);
    QFETCH(int, at);
    QFETCH(bool, plainItem);
    ListView list;
    ListView oneByOne;
    for (ListView *view : { &list, &oneByOne }) {
        view->addColumn(QString(), 600);
        view->addColumn(QString(), 0);
        view->addColumn(QString(), 300);
    }
    QList<QStringList> rows;
    for (int row = 0; row < 3000; ++row) {
        // Many texts nearly as wide as the widest, so that not every one of them is laid out.
        const QString text = row == at
            ? widest
            : others.left(others.size() - 8 - row % 7) + QString::number(row % 10);
        rows.append({ text, widest + widest, row == at ? widest : QString::number(row) });
    }
    for (int row = 0; row < rows.size(); ++row) {
        if (plainItem && row == at)
            list.addTopLevelItem(new QTreeWidgetItem(rows.at(row)));
        else
            list.addItems({}, { rows.at(row) });
        oneByOne.widenToItem(oneByOne.addItem({}, rows.at(row)));
    }
    list.widenToContents();
    QCOMPARE(list.columnWidth(0), oneByOne.columnWidth(0));
    QCOMPARE(list.columnWidth(2), oneByOne.columnWidth(2));
    QVERIFY(list.isColumnHidden(1));
    QVERIFY(list.columnWidth(0) > list.fontMetrics().horizontalAdvance(widest));
}

void TestControls::listTextsAreTheirOwnTips()
{
    ListView list;
    list.addColumn(QString(), 600);
    list.addColumn(QString(), 600);
    list.addItems({ u"I1"_s, u"I2"_s }, { { u"sol"_s, u"1"_s }, { u"poper"_s, u"2"_s } });
    QTreeWidgetItem *item = list.topLevelItem(1);
    QVERIFY(!item->data(0, Qt::ToolTipRole).isValid());
    list.setWholeTextTips(true);
    QCOMPARE(item->toolTip(0), u"poper"_s);
    QCOMPARE(item->toolTip(1), u"2"_s);
    // The tip follows a changed text; a tip of its own wins.
    item->setText(0, u"črni poper"_s);
    QCOMPARE(item->toolTip(0), u"črni poper"_s);
    item->setToolTip(1, u"dve žlički"_s);
    QCOMPARE(item->toolTip(1), u"dve žlički"_s);
    QCOMPARE(item->toolTip(2), QString());
}

void TestControls::listUserClickRaisesItemClick()
{
    ListView list;
    list.addColumn(QString(), 3000);
    list.addItem(u"I1"_s, { u"Čebula"_s });
    list.addItem(u"I2"_s, { u"Sol"_s });
    showActive(list);
    QSignalSpy clicks(&list, &ListView::itemClick);
    QSignalSpy doubles(&list, &ListView::dblClick);
    const QPoint at = centreOf(list, list.topLevelItem(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(list.selectedKey(), u"I2"_s);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubles.count(), 1);
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.selectedKey(), u"I1"_s);
    // The last entry is taken, not one by number, since the double click before may have added
    // clicks of its own.
    QCOMPARE(clicks.last().at(0).value<QTreeWidgetItem *>(), list.topLevelItem(0));
}

void TestControls::listColumnClick()
{
    ListView list;
    list.addColumn(u"Naslov"_s, 3000);
    list.addColumn(u"Skupina"_s, 3000);
    showActive(list);
    QSignalSpy columns(&list, &ListView::columnClick);
    QHeaderView *header = list.header();
    // Ten pixels inside the second section and halfway down the header. The columns have index 0
    // and 1, so the signal is expected to carry 1.
    const QPoint at(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(columns.count(), 1);
    QCOMPARE(columns.at(0).at(0).toInt(), 1);
}

namespace {

// Whether the selected row of a list or tree shows in a bright colour (the highlight) rather
// than grey.
bool brightSelection(KeyedView &view)
{
    // Needs a selected item that is on the screen. The rectangle spans the row, and the pixel is
    // taken 3 from its right end at half height, where a short text does not reach and the
    // selection's own colour shows.
    const QRect row = view.visualItemRect(view.selectedItems().value(0));
    const QColor beside
        = view.viewport()->grab().toImage().pixelColor(row.right() - 3, row.center().y());
    // Saturation runs from 0 to 255 and is 0 for pure grey, so the threshold of 128 parts a
    // coloured highlight from a grey one without naming a colour of the theme.
    return beside.hslSaturation() > 128;
}

} // namespace

void TestControls::viewsShowACutTextWhole_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ownTip");
    QTest::addColumn<QString>("shown");
    const QString name = u"prekajena svinjska krača s kislim zeljem in repo"_s;
    QTest::newRow("list, cut by the view's edge") << false << name << QString() << name;
    QTest::newRow("list, whole") << false << u"sol"_s << QString() << QString();
    QTest::newRow("list, the item's own tooltip")
        << false << name << u"Svinjina"_s << u"Svinjina"_s;
    QTest::newRow("tree, cut by the view's edge") << true << name << QString() << name;
    QTest::newRow("tree, whole") << true << u"Juhe"_s << QString() << QString();
}

void TestControls::viewsShowACutTextWhole()
{
    QFETCH(bool, tree);
    QFETCH(QString, text);
    QFETCH(QString, ownTip);
    QFETCH(QString, shown);
    QTRY_VERIFY(!QToolTip::isVisible());
    std::unique_ptr<KeyedView> view;
    QTreeWidgetItem *item = nullptr;
    if (tree) {
        auto *treeView = new TreeView;
        view.reset(treeView);
        item = treeView->addNode(u"G1"_s, text);
    } else {
        auto *list = new ListView;
        view.reset(list);
        list->addColumn(QString(), 1500);
        item = list->addItem(u"I1"_s, { text });
        list->widenToItem(item);
    }
    if (!ownTip.isEmpty())
        item->setToolTip(0, ownTip);
    view->resize(
        view->fontMetrics().horizontalAdvance(u"prekajena svinjska"_s) + view->indentation(), 100);
    showActive(*view);
    const QRect row = view->visualItemRect(item);
    QCOMPARE(ToolTipAt(*view->viewport(), QPoint(row.left() + 5, row.center().y())), shown);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestControls::viewShowsItsSelectionBrightOnlyWithTheFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Created without a parent; adding them to the layout makes the window their owner, and it
    // deletes them when the test ends.
    auto *tree = new TreeView;
    fillSampleTree(*tree);
    tree->selectNode(tree->firstNode());
    std::array<KeyedView *, 3> lists { new ListView, new ListView, tree };
    for (int i = 0; i < 2; ++i) {
        auto *list = static_cast<ListView *>(lists[i]);
        list->addColumn(QString(), 3000);
        // The first item of an empty list is selected at once, so both lists have a selection to
        // look at without further calls.
        list->addItem(QString(), { u"Sol"_s });
    }
    for (KeyedView *list : lists)
        layout->addWidget(list);
    showActive(window);
    // Goes through all nine pairs of focused view and inspected view. Each view keeps its
    // selection, but only the one with the focus may show it bright.
    for (KeyedView *focused : lists) {
        focused->setFocus();
        // Waits for the focus, as it may arrive a little after the call.
        QTRY_VERIFY(focused->hasFocus());
        for (KeyedView *list : lists)
            QCOMPARE(brightSelection(*list), list == focused);
    }
    // A pop-up menu of the list acts on its selection, which stays bright meanwhile.
    lists[1]->setFocus();
    QTRY_VERIFY(lists[1]->hasFocus());
    QMenu menu;
    menu.addAction(u"Razvrsti"_s);
    menu.popup(lists[1]->mapToGlobal(QPoint()));
    QTRY_VERIFY(menu.isVisible());
    // The colour is read while the menu is open, and once more below after it has closed and the
    // list has the focus back.
    QVERIFY(brightSelection(*lists[1]));
    menu.close();
    QTRY_VERIFY(lists[1]->hasFocus());
    QVERIFY(brightSelection(*lists[1]));
    QVERIFY(!brightSelection(*lists[0]));
}

void TestControls::comboKeepsKeysPast32Bits()
{
    ComboBox combo;
    combo.addEntry(u"Juhe"_s, 5000000001);
    combo.addEntry(u"Sladice"_s, 4294967296 + 7);
    QCOMPARE(combo.itemDataAt(0), 5000000001);
    QCOMPARE(combo.itemDataAt(1), 4294967303);
}

void TestControls::comboSelectInCodeRaisesClick()
{
    ComboBox combo;
    combo.addEntry(u"Juhe"_s, 7);
    combo.addEntry(u"Sladice"_s, 9);
    QSignalSpy clicks(&combo, &ComboBox::click);
    // Unlike the tree and the list, the combo box does raise its signal when code selects an
    // entry. Selecting -1 clears the choice and raises nothing, so the count stays at 1.
    combo.selectIndex(1);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.itemDataAt(1), 9);
    QCOMPARE(clicks.count(), 1);
    combo.selectIndex(-1);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(clicks.count(), 1);
}

void TestControls::comboUserChoiceRaisesClick()
{
    ComboBox combo;
    combo.addEntry(u"Juhe"_s, 7);
    combo.addEntry(u"Sladice"_s, 9);
    // Raises click as well, so the spy is created after it and counts just the key press.
    combo.selectIndex(0);
    showActive(combo);
    QSignalSpy clicks(&combo, &ComboBox::click);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(clicks.count(), 1);
}

void TestControls::comboRefillSelectsNothing()
{
    ComboBox combo;
    combo.addEntry(u"Juhe"_s, 7);
    // A plain QComboBox makes the first entry put into an empty box current. Here nothing may be
    // chosen until someone chooses, and the same holds after removeAll, even for an entry that was
    // selected before.
    QCOMPARE(combo.currentIndex(), -1);
    combo.selectIndex(0);
    combo.removeAll();
    combo.addEntry(u"Sladice"_s, 9);
    combo.addEntry(u"Juhe"_s, 7);
    QCOMPARE(combo.currentIndex(), -1);
    QVERIFY(combo.currentText().isEmpty());
}

void TestControls::comboTakesTheWheelOnlyWithTheFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new TextBox;
    auto *combo = new ComboBox;
    layout->addWidget(box);
    layout->addWidget(combo);
    for (const QString &unit : { u"g"_s, u"dl"_s, u"kos"_s })
        combo->addEntry(unit, int(combo->count()));
    combo->selectIndex(0);
    showActive(window);
    box->setFocus();
    QSignalSpy clicks(combo, &ComboBox::click);
    // As the window system delivers it: a wheel turn may also move the focus.
    const auto turnWheel = [combo] {
        QWheelEvent wheel(QPointF(combo->rect().center()),
            QPointF(combo->mapToGlobal(combo->rect().center())), {}, { 0, -120 }, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(combo, &wheel);
    };
    turnWheel();
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(QApplication::focusWidget(), box);

    combo->setFocus();
    turnWheel();
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(clicks.count(), 1);
}

void TestControls::comboIsNamedByItsLabelNotItsEntry_data()
{
    QTest::addColumn<bool>("byLabel");
    QTest::newRow("its label") << true;
    QTest::newRow("its own name") << false;
}

void TestControls::comboIsNamedByItsLabelNotItsEntry()
{
    QFETCH(bool, byLabel);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *combo = new ComboBox;
    auto *label = new QLabel(byLabel ? u"I&šči:"_s : u"Drugo"_s);
    layout->addWidget(label);
    layout->addWidget(combo);
    if (byLabel)
        labelling(label, combo);
    else
        combo->setAccessibleName(u"Išči:"_s);
    combo->addEntry(u"vse vrednosti"_s, 0);
    combo->addEntry(u"vsaj eno vrednost!"_s, 1);
    combo->selectIndex(0);
    showActive(form);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(combo);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), u"Išči:"_s);
    QCOMPARE(accessible->text(QAccessible::Value), u"vse vrednosti"_s);
    combo->selectIndex(1);
    QCOMPARE(accessible->text(QAccessible::Name), u"Išči:"_s);
    QCOMPARE(accessible->text(QAccessible::Value), u"vsaj eno vrednost!"_s);

    // A screen reader still opens the list of entries and finds them there.
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(accessible->state().expanded);
    QCOMPARE(accessible->childCount(), 1);
    QCOMPARE(accessible->child(0)->object(), combo->view());
    combo->hidePopup();
}

void TestControls::comboShowsACutEntryWhole()
{
    ProbeCombo combo;
    combo.addEntry(u"skodelica"_s, 1);
    combo.addEntry(u"g"_s, 2);
    combo.setFixedWidth(combo.fontMetrics().horizontalAdvance(u"skodelica"_s));
    combo.selectIndex(0);
    showActive(combo);
    QStyleOptionComboBox option;
    combo.initStyleOption(&option);
    QVERIFY2(option.currentText.endsWith(u'…'), qPrintable(option.currentText));
    QVERIFY(u"skodelica"_s.startsWith(option.currentText.chopped(1)));
    QCOMPARE(ToolTipAt(combo, combo.rect().center()), u"skodelica"_s);
    QCOMPARE(
        QAccessible::queryAccessibleInterface(&combo)->text(QAccessible::Value), u"skodelica"_s);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    combo.selectIndex(1);
    combo.initStyleOption(&option);
    QCOMPARE(option.currentText, u"g"_s);
    QCOMPARE(ToolTipAt(combo, combo.rect().center()), QString());
}

void TestControls::textBoxChange()
{
    TextBox box;
    showActive(box);
    QSignalSpy changes(&box, &TextBox::change);
    box.setText(u"Juha"_s);
    QCOMPARE(changes.count(), 1);
    // Puts the cursor at the end with nothing selected, so the typed letters are appended and
    // replace nothing.
    box.end(false);
    QTest::keyClicks(&box, u"ab"_s);
    QCOMPARE(box.text(), u"Juhaab"_s);
    // One change for setText and one for each of the two typed letters.
    QCOMPARE(changes.count(), 3);
    // The text already has 6 characters, so the next letter must be refused.
    box.setMaxLength(6);
    QTest::keyClick(&box, Qt::Key_C);
    QCOMPARE(box.text(), u"Juhaab"_s);
}

void TestControls::textBoxesDropControlCharacters_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("singleLine");
    QTest::addColumn<QString>("multiLine");
    QTest::newRow("NUL") << u"Ju\0ha"_s << u"Juha"_s << u"Juha"_s;
    QTest::newRow("escape sequence") << u"\x1b[1mmoka"_s << u"[1mmoka"_s << u"[1mmoka"_s;
    QTest::newRow("bell, delete, C1") << u"a\ab\x7f\u0085c"_s << u"abc"_s << u"abc"_s;
    QTest::newRow("tab") << u"200\tg"_s << u"200g"_s << u"200\tg"_s;
    QTest::newRow("line breaks") << u"Zmešaj.\nPeci.\r\nPostrezi."_s << u"Zmešaj.Peci.Postrezi."_s
                                 << u"Zmešaj.\r\nPeci.\r\nPostrezi."_s;
    QTest::newRow("Slovenian letters stay")
        << u"Čežana šklebanka"_s << u"Čežana šklebanka"_s << u"Čežana šklebanka"_s;
}

void TestControls::textBoxesDropControlCharacters()
{
    QFETCH(QString, pasted);
    QFETCH(QString, singleLine);
    QFETCH(QString, multiLine);
    QApplication::clipboard()->setText(pasted);
    TextBox box;
    box.paste();
    QCOMPARE(box.text(), singleLine);
    MultiLineTextBox lines;
    lines.paste();
    QCOMPARE(lines.text(), multiLine);
}

void TestControls::textBoxShowsATextSetByCodeAsItIs()
{
    TextBox box;
    box.setText(u"Ju\tha"_s);
    QCOMPARE(box.text(), u"Ju\tha"_s);
    MultiLineTextBox lines;
    lines.setText(u"Ju\0ha"_s);
    QCOMPARE(lines.text(), u"Ju\0ha"_s);
}

void TestControls::textBoxKeepsTheCursorAfterThePaste()
{
    TextBox box;
    box.setText(u"Juha"_s);
    box.setCursorPosition(2);
    QApplication::clipboard()->setText(u"\0x\ty"_s);
    box.paste();
    QCOMPARE(box.text(), u"Juxyha"_s);
    QCOMPARE(box.cursorPosition(), 4);
}

void TestControls::textBoxSelectsAllOnEntering_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("tab") << false;
    QTest::newRow("mouse click") << true;
}

void TestControls::textBoxSelectsAllOnEntering()
{
    QFETCH(bool, byMouse);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *first = new TextBox(&form);
    auto *second = new TextBox(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    second->setText(u"Goveja juha"_s);
    showActive(form);
    first->setFocus();
    if (byMouse)
        QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    else
        QTest::keyClick(first, Qt::Key_Tab);
    // Waits, because the selection may come after the focus. In the mouse case the click itself
    // would normally just place the cursor, and the whole text has to be selected all the same.
    QTRY_COMPARE(second->selectedText(), u"Goveja juha"_s);
}

void TestControls::multiLineChange()
{
    MultiLineTextBox box;
    QSignalSpy changes(&box, &MultiLineTextBox::change);
    box.setText(u"Zavremo vodo."_s);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box.text(), u"Zavremo vodo."_s);
}

void TestControls::multiLineBreaksLinesWithCrLf_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("edited");
    QTest::addRow("CR LF") << u"Zavremo.\r\nSolimo."_s << u"Zavremo.\r\nSolimo.\r\nKuhamo."_s;
    QTest::addRow("LF") << u"Zavremo.\nSolimo."_s << u"Zavremo.\r\nSolimo.\r\nKuhamo."_s;
    QTest::addRow("CR") << u"Zavremo.\rSolimo."_s << u"Zavremo.\r\nSolimo.\r\nKuhamo."_s;
    QTest::addRow("none") << u"Zavremo."_s << u"Zavremo.\r\nKuhamo."_s;
}

void TestControls::multiLineBreaksLinesWithCrLf()
{
    QFETCH(QString, given);
    QFETCH(QString, edited);
    MultiLineTextBox box;
    box.setText(given);
    QCOMPARE(box.text(), given);
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, u"Kuhamo."_s);
    QCOMPARE(box.text(), edited);
    // Typed away again, the text is the one given.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), given);
}

void TestControls::dialogEnterPressesDefaultButton()
{
    ProbeDialog dlg;
    showActive(dlg);
    dlg.box->setFocus();
    QSignalSpy oks(dlg.ok, &QPushButton::clicked);
    // The focus is in the text box, so the key has to travel by way of Dialog to the default
    // button, whose handler then closes the dialog as accepted.
    QTest::keyClick(dlg.box, Qt::Key_Return);
    QCOMPARE(oks.count(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
}

void TestControls::dialogEnterPressesFocusedButton_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("cancelled");
    // Tabs are counted from the text box: one reaches ok, two reach cancel, and three come round
    // to the text box again, where Enter means the default button.
    QTest::newRow("tabbed to the cancel button") << 2 << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on the cancel button") << 2 << int(Qt::Key_Enter) << true;
    QTest::newRow("tabbed to the default button") << 1 << int(Qt::Key_Return) << false;
    QTest::newRow("tabbed past both buttons") << 3 << int(Qt::Key_Return) << false;
}

void TestControls::dialogEnterPressesFocusedButton()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(bool, cancelled);
    ProbeDialog dlg;
    // As in the program's forms: only the default button takes Enter by itself.
    dlg.cancel->setAutoDefault(false);
    // With autoDefault on, as QDialog sets it for its buttons, Qt itself would let a focused
    // button take Enter. Switched off, the press on the cancel button has to come from Dialog.
    dlg.ok->setAutoDefault(false);
    showActive(dlg);
    dlg.box->setFocus();
    // Each Tab goes to whichever widget has the focus at that moment, since the focus moves on
    // with every press.
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QSignalSpy oks(dlg.ok, &QPushButton::clicked);
    QSignalSpy cancels(dlg.cancel, &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // The click count is what proves the cancelled case: QDialog::Rejected is 0, which is also the
    // result of a dialog nobody has answered.
    QCOMPARE(cancels.count(), cancelled ? 1 : 0);
    QCOMPARE(oks.count(), cancelled ? 0 : 1);
    QCOMPARE(dlg.result(), int(cancelled ? QDialog::Rejected : QDialog::Accepted));
}

// A click only lends the button the focus; Enter afterwards still means the default button.
void TestControls::dialogEnterAfterClickPressesDefaultButton()
{
    ProbeDialog dlg;
    dlg.cancel->setAutoDefault(false);
    // Without this the click would close the dialog, and there would be nothing left to press
    // Enter in.
    dlg.cancelKeepsOpen = true;
    showActive(dlg);
    QTest::mouseClick(dlg.cancel, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), dlg.cancel);
    QSignalSpy oks(dlg.ok, &QPushButton::clicked);
    QTest::keyClick(dlg.cancel, Qt::Key_Return);
    QCOMPARE(oks.count(), 1);
}

void TestControls::dialogEscPressesHiddenCancelButton()
{
    ProbeDialog dlg;
    // A hidden button cannot be clicked with the mouse, yet Esc must still run its handler, so a
    // form can have a cancel action without showing a button.
    dlg.cancel->hide();
    showActive(dlg);
    dlg.box->setFocus();
    QSignalSpy cancels(dlg.cancel, &QPushButton::clicked);
    QTest::keyClick(dlg.box, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
}

void TestControls::hiddenButtonIsNoControlOfItsDialog()
{
    ProbeDialog dlg;
    QPushButton *cancel = HiddenButton(dlg.cancel, &dlg);
    showActive(dlg);
    QVERIFY(dlg.findChildren<QPushButton *>().contains(cancel));
    QVERIFY(!cancel->isVisible());
    // The Tab key goes round the dialog's controls without landing on it.
    dlg.box->setFocus();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != cancel);
    }
    // A screen reader does not list it among the dialog's controls.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&dlg);
    for (int i = 0; i < accessible->childCount(); ++i)
        QVERIFY(accessible->child(i)->object() != cancel);
    // Esc still presses it.
    QSignalSpy cancels(cancel, &QPushButton::clicked);
    QTest::keyClick(dlg.box, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    QVERIFY(!dlg.isVisible());
}

void TestControls::dialogFrameCloseCountsAsCancel()
{
    ProbeDialog dlg;
    showActive(dlg);
    QSignalSpy cancels(dlg.cancel, &QPushButton::clicked);
    // Stands for the close box of the window frame. queryUnload is asked first with the reason
    // User, then the cancel button is clicked, and its handler does the closing.
    QVERIFY(dlg.close());
    // Only the first reason is checked, because the cancel handler closes from code in its turn
    // and may lead to another question.
    QCOMPARE(dlg.reasons.value(0), Dialog::CloseReason::User);
    QCOMPARE(cancels.count(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
}

void TestControls::dialogFrameCloseStaysOpenWhenCancelDoes()
{
    ProbeDialog dlg;
    dlg.cancelKeepsOpen = true;
    showActive(dlg);
    QSignalSpy cancels(dlg.cancel, &QPushButton::clicked);
    // queryUnload agrees here, but the handler of the cancel button leaves the dialog open, so
    // close has to report false and must not hide the window on its own.
    QVERIFY(!dlg.close());
    QCOMPARE(cancels.count(), 1);
    QVERIFY(dlg.isVisible());
}

void TestControls::dialogRefusedCloseStaysOpen()
{
    ProbeDialog dlg;
    dlg.allowClose = false;
    showActive(dlg);
    QSignalSpy cancels(dlg.cancel, &QPushButton::clicked);
    QVERIFY(!dlg.close());
    // The refusal comes before the cancel button is pressed, so its handler must not have run at
    // all.
    QCOMPARE(cancels.count(), 0);
    QVERIFY(dlg.isVisible());
}

void TestControls::dialogCloseFromCode()
{
    ProbeDialog dlg;
    showActive(dlg);
    dlg.closeFromCode(QDialog::Accepted);
    // The whole list is compared: closing from code asks queryUnload exactly once, and with the
    // reason Code rather than User.
    QCOMPARE(dlg.reasons, QList<Dialog::CloseReason> { Dialog::CloseReason::Code });
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
}

void TestControls::dialogWithoutCancelButton()
{
    Dialog dlg;
    auto *box = new TextBox(&dlg);
    showActive(dlg);
    box->setFocus();
    // With no cancel button set, Esc has nothing to press and rejects the dialog directly.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestControls::dialogCancelHandlerThatRejects()
{
    Dialog dlg;
    auto *cancel = new QPushButton(u"Prekliči"_s, &dlg);
    dlg.setCancelButton(cancel);
    // The handler calls reject while Esc is still being dealt with. The count of 1 below shows
    // that this does not press the button a second time, and the dialog still closes.
    connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    showActive(dlg);
    QSignalSpy cancels(cancel, &QPushButton::clicked);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    QVERIFY(!dlg.isVisible());
}

// Supplies main with a QApplication, which widgets need. The generated file included after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
