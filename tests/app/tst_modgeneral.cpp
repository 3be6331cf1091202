#include "SampleTree.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "core/Folders.h"
#include "core/modRegistry.h"
#include "support/FakeDesktop.h"
#include "support/LeakCheck.h"
#include "support/OpenedUrls.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestModGeneral : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void selectComboItem_data();
    void selectComboItem();
    void selectListItem_data();
    void selectListItem();
    void selectTreeViewItem_data();
    void selectTreeViewItem();
    void selectTreeViewItemInAnEmptyTree();
    void selectNodesItem_data();
    void selectNodesItem();
    void selectNodesItemAmongThousandsOfSiblings();
    void isNumeric_data();
    void isNumeric();
    void removeQuotes_data();
    void removeQuotes();
    void removeQuotesFromABoxKeepsTheCaret_data();
    void removeQuotesFromABoxKeepsTheCaret();
    void resolveRegisteredFile_data();
    void resolveRegisteredFile();
    void openRegisteredFile_data();
    void openRegisteredFile();
    void openRegisteredFileFromTheWorkingFolder_data();
    void openRegisteredFileFromTheWorkingFolder();
    void openRegisteredFileWithoutAProgram_data();
    void openRegisteredFileWithoutAProgram();
    void openRegisteredFileHandsThePathToXdgOpen();
};

// Qt Test calls this after each test function and each data row, so a window left behind fails the
// row that left it, not a later one. topLevelWidgets() also lists hidden windows: closing one
// without deleting it is not enough.
void TestModGeneral::cleanup()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(leakedWindows()));
}

void TestModGeneral::selectComboItem_data()
{
    QTest::addColumn<QList<qint32>>("entries");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<qint32>("key");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<int>("expectedClicks");

    QTest::newRow("match") << QList<qint32> { 3, 5, 8 } << -1 << 5 << 1 << 1;
    // With the key 5 at index 1 and at index 2, the lower index wins.
    QTest::newRow("first of two") << QList<qint32> { 3, 5, 5 } << -1 << 5 << 1 << 1;
    // Key 4 is not among 3, 5 and 8, so the entry selected before, index 2, is given up: the index
    // becomes -1 and no click is emitted.
    QTest::newRow("no match clears") << QList<qint32> { 3, 5, 8 } << 2 << 4 << -1 << 0;
    QTest::newRow("empty box") << QList<qint32> {} << -1 << 4 << -1 << 0;
    // Here -1 is an ordinary key, found at index 0. It must not be confused with the index -1 that
    // means no selection.
    QTest::newRow("negative key") << QList<qint32> { -1, 5 } << -1 << -1 << 0 << 1;
}

void TestModGeneral::selectComboItem()
{
    QFETCH(QList<qint32>, entries);
    QFETCH(int, selectedBefore);
    QFETCH(qint32, key);
    QFETCH(int, expectedIndex);
    QFETCH(int, expectedClicks);

    ComboBox combo;
    for (qint32 entry : entries)
        combo.addEntry(QString::number(entry), entry);
    combo.selectIndex(selectedBefore);
    // Created only after the preselection, so the count covers just what SelectComboItem causes:
    // one click for a match, none when the selection is cleared.
    QSignalSpy clicks(&combo, &ComboBox::click);
    modGeneral::SelectComboItem(combo, key);
    QCOMPARE(combo.currentIndex(), expectedIndex);
    QCOMPARE(clicks.count(), expectedClicks);
}

void TestModGeneral::selectListItem_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedKey");

    const QStringList keys { u"I1"_s, u"I12"_s, u"I2"_s };
    QTest::newRow("match") << keys << 0 << u"I2"_s << u"I2"_s;
    // The selection has to move back from index 2 to index 0, although I12 begins with the same
    // characters.
    QTest::newRow("exact, not a prefix") << keys << 2 << u"I1"_s << u"I1"_s;
    // Unlike the combo box, the list keeps its selection when the key is not found: asking for I3
    // leaves I12, index 1, selected.
    QTest::newRow("no match keeps selection") << keys << 1 << u"I3"_s << u"I12"_s;
    QTest::newRow("case matters") << QStringList { u"Ia"_s, u"IA"_s } << 0 << u"IA"_s << u"IA"_s;
    QTest::newRow("empty list") << QStringList {} << -1 << u"I1"_s << QString();
}

void TestModGeneral::selectListItem()
{
    QFETCH(QStringList, keys);
    QFETCH(int, selectedBefore);
    QFETCH(QString, key);
    QFETCH(QString, expectedKey);

    ListView list;
    list.addColumn(QString(), 3000);
    for (const QString &itemKey : keys)
        list.addItem(itemKey, { itemKey });
    // A selectedBefore of -1 means that nothing is preselected; the empty list has no item that
    // could be handed to selectItem.
    if (selectedBefore >= 0)
        list.selectItem(list.topLevelItem(selectedBefore));
    modGeneral::SelectListItem(list, key);
    QCOMPARE(list.selectedKey(), expectedKey);
}

void TestModGeneral::selectTreeViewItem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedKey");

    QTest::newRow("recipe under a collapsed subgroup") << u"R2"_s << u"R2"_s;
    QTest::newRow("second group") << u"G2"_s << u"G2"_s;
    QTest::newRow("last node") << u"T3"_s << u"T3"_s;
    // T2 is the node selected beforehand, so this row and the next two expect a selection that has
    // not moved. An empty key and a key in another case count as not found.
    QTest::newRow("not in the tree") << u"R9"_s << u"T2"_s;
    QTest::newRow("empty key") << QString() << u"T2"_s;
    QTest::newRow("other case") << u"r2"_s << u"T2"_s;
}

void TestModGeneral::selectTreeViewItem()
{
    QFETCH(QString, key);
    QFETCH(QString, expectedKey);

    TreeView tree;
    fillSampleTree(tree);
    tree.collapseAll();
    tree.selectNode(tree.firstNode()->child(1));
    // Undoes whatever the preselection may have opened, so that expanded ancestors at the end can
    // only be the work of SelectTreeViewItem.
    tree.collapseAll();
    QSignalSpy clicks(&tree, &TreeView::nodeClick);
    modGeneral::SelectTreeViewItem(tree, key);
    QCOMPARE(tree.selectedKey(), expectedKey);
    // Selecting from code must stay silent here, found or not, whereas a match in the combo box
    // does emit its click.
    QCOMPARE(clicks.count(), 0);
    // Applies only to the rows whose key was found. The loop climbs from the parent to the
    // top-level group, whose own parent is null, and wants each of them open; otherwise the
    // selected node would be out of sight.
    if (expectedKey == key) {
        for (QTreeWidgetItem *up = tree.selectedNode()->parent(); up; up = up->parent())
            QVERIFY(up->isExpanded());
    }
}

// With no first node to start from, the call must simply return and leave nothing selected.
void TestModGeneral::selectTreeViewItemInAnEmptyTree()
{
    TreeView tree;
    modGeneral::SelectTreeViewItem(tree, u"G1"_s);
    QVERIFY(!tree.selectedNode());
}

void TestModGeneral::selectNodesItem_data()
{
    // The search covers the start node, the nodes below it, and the siblings after it with the
    // nodes below them. It goes neither back to earlier siblings nor up to the parent's level. An
    // empty expectedKey stands for a null result, which keyOf turns into an empty key.
    QTest::addColumn<QString>("startKey");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedKey");

    QTest::newRow("from the first root, deep") << u"G1"_s << u"R2"_s << u"R2"_s;
    QTest::newRow("from the first root, next root's child") << u"G1"_s << u"T3"_s << u"T3"_s;
    QTest::newRow("the start itself") << u"T1"_s << u"T1"_s << u"T1"_s;
    QTest::newRow("following sibling") << u"T1"_s << u"T2"_s << u"T2"_s;
    QTest::newRow("earlier sibling is not searched") << u"T2"_s << u"T1"_s << QString();
    // G2 follows T1's parent G1, so it can be found when starting from G1 but not when starting
    // from T1.
    QTest::newRow("parent's sibling is not searched") << u"T1"_s << u"G2"_s << QString();
    QTest::newRow("from the last root") << u"G2"_s << u"R1"_s << QString();
}

void TestModGeneral::selectNodesItem()
{
    QFETCH(QString, startKey);
    QFETCH(QString, key);
    QFETCH(QString, expectedKey);

    TreeView tree;
    fillSampleTree(tree);
    QTreeWidgetItem *start = nullptr;
    for (QTreeWidgetItemIterator it(&tree); *it && !start; ++it) {
        if (TreeView::keyOf(*it) == startKey)
            start = *it;
    }
    // Without this check a mistyped startKey would hand over a null start, and the rows that
    // expect no result would pass for the wrong reason.
    QVERIFY(start);
    QCOMPARE(TreeView::keyOf(modGeneral::SelectNodesItem(start, key)), expectedKey);
    // A null start is allowed and finds nothing, so a caller may pass the first node of an empty
    // tree.
    QVERIFY(!modGeneral::SelectNodesItem(nullptr, key));
}

void TestModGeneral::selectNodesItemAmongThousandsOfSiblings()
{
    // Searched on a small stack: one frame per sibling would overflow it long before the last
    // recipe, while one frame per level of the tree fits easily.
    constexpr int recipes = 50000;
    // T1 holds all the recipes, so R50000 is the last of 50000 siblings. G2 comes after G1 at the
    // top level; looking for it shows that the search gets past the large group to the next root.
    TreeView tree;
    tree.addNode(u"G1"_s, u"Juhe"_s);
    tree.addChild(u"G1"_s, u"T1"_s, u"Goveje juhe"_s);
    for (int i = 1; i <= recipes; ++i)
        tree.addChild(u"T1"_s, u"R"_s + QString::number(i), u"Recept"_s);
    tree.addNode(u"G2"_s, u"Sladice"_s);

    const QString last = u"R"_s + QString::number(recipes);
    QTreeWidgetItem *found = nullptr;
    QTreeWidgetItem *nextGroup = nullptr;
    std::unique_ptr<QThread> search(QThread::create([&] {
        found = modGeneral::SelectNodesItem(tree.firstNode(), last);
        nextGroup = modGeneral::SelectNodesItem(tree.firstNode(), u"G2"_s);
    }));
    // Takes effect only when set before start(). Spread over 50000 frames, 128 KiB would leave
    // less than 3 bytes for each, so a search that recurses from sibling to sibling cannot fit.
    search->setStackSize(128 * 1024);
    search->start();
    // The thread writes found and nextGroup by reference and reads the tree, so the results may be
    // looked at, and the tree destroyed, only after it has ended.
    QVERIFY(search->wait());
    QCOMPARE(TreeView::keyOf(found), last);
    QCOMPARE(TreeView::keyOf(nextGroup), u"G2"_s);
}

void TestModGeneral::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");

    // The empty text counts as numeric: what is tested is that no character is something other
    // than a digit from 0 to 9. A caller that needs an actual number has to check for emptiness
    // itself.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("12") << u"12"_s << true;
    QTest::newRow("leading zero") << u"007"_s << true;
    QTest::newRow("decimal point") << u"1.5"_s << false;
    QTest::newRow("decimal comma") << u"1,5"_s << false;
    QTest::newRow("sign") << u"-3"_s << false;
    // QString::toInt ignores blanks at either end and accepts a sign, so it could not replace this
    // check without failing these rows.
    QTest::newRow("blank first") << u" 7"_s << false;
    QTest::newRow("blank last") << u"7 "_s << false;
    // Unicode classes this character as a digit and QChar::isDigit accepts it, but only 0 to 9 may
    // pass.
    QTest::newRow("other script's digit") << u"٣"_s << false;
    QTest::newRow("letter") << u"1a"_s << false;
}

void TestModGeneral::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(modGeneral::IsNumeric(text), numeric);
}

void TestModGeneral::removeQuotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("word between apostrophes")
        << u"juha 'po babičino' z rezanci"_s << u"juha po babičino z rezanci"_s;
    // The four apostrophes are dropped, neither doubled nor replaced by blanks, and the text
    // closes up around them. Double quotes and typographic ones are left alone, as a later row
    // shows.
    QTest::newRow("injection attempt") << u"x' OR '1'='1"_s << u"x OR 1=1"_s;
    QTest::newRow("only apostrophes") << u"''''"_s << QString();
    QTest::newRow("other quotes stay") << u"\"juha\" ’ok’"_s << u"\"juha\" ’ok’"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestModGeneral::removeQuotes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(modGeneral::RemoveQuotes(text), expected);
}

void TestModGeneral::removeQuotesFromABoxKeepsTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<int>("caretAfter");

    QTest::newRow("typed in the middle") << u"mle'ko"_s << 4 << u"mleko"_s << 3;
    QTest::newRow("before and after the caret") << u"'ml'e'ko'"_s << 5 << u"mleko"_s << 3;
    QTest::newRow("caret at the start") << u"'moka'"_s << 0 << u"moka"_s << 0;
    QTest::newRow("caret at the end") << u"x' OR '1'='1"_s << 12 << u"x OR 1=1"_s << 8;
    QTest::newRow("none") << u"čaj"_s << 1 << u"čaj"_s << 1;
}

void TestModGeneral::removeQuotesFromABoxKeepsTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, cleaned);
    QFETCH(int, caretAfter);
    QLineEdit box;
    box.setText(text);
    box.setCursorPosition(caret);
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    QCOMPARE(modGeneral::RemoveQuotes(box), cleaned != text);
    QCOMPARE(box.text(), cleaned);
    QCOMPARE(box.cursorPosition(), caretAfter);
    QCOMPARE(changes.count(), cleaned != text ? 1 : 0);
}

void TestModGeneral::resolveRegisteredFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("installFolder");
    QTest::addColumn<QString>("expected");

    // The first four rows must all give this one path: backslashes turn into slashes, and exactly
    // one slash joins folder and file, whether or not the folder already ends with one.
    const QString manual = u"/opt/Jedilko/docs/page11.html"_s;
    QTest::newRow("no trailing slash") << u"docs\\page11.html"_s << u"/opt/Jedilko"_s << manual;
    QTest::newRow("trailing slash") << u"docs\\page11.html"_s << u"/opt/Jedilko/"_s << manual;
    QTest::newRow("trailing backslash") << u"docs\\page11.html"_s << u"/opt/Jedilko\\"_s << manual;
    QTest::newRow("forward slashes") << u"docs/page11.html"_s << u"/opt/Jedilko"_s << manual;
    // An absolute path ignores the installation folder, and so does an address with a scheme such
    // as https: or mailto:. These come back unchanged, including the ? and & of a query.
    QTest::newRow("absolute file") << u"/usr/share/doc/jedilko/page11.html"_s << u"/opt/Jedilko"_s
                                   << u"/usr/share/doc/jedilko/page11.html"_s;
    QTest::newRow("web address") << u"https://example.org/recepti?a=1&b=2"_s << u"/opt/Jedilko"_s
                                 << u"https://example.org/recepti?a=1&b=2"_s;
    QTest::newRow("mail address") << u"mailto:avtor@example.org"_s << u"/opt/Jedilko"_s
                                  << u"mailto:avtor@example.org"_s;

    // A relative installation folder is resolved against the process's working folder, so these
    // expected values have to be built at run time.
    const QString working = QDir::currentPath();
    QTest::newRow("relative folder") << u"docs\\page11.html"_s << u"programi\\Jedilko"_s
                                     << working + u"/programi/Jedilko/docs/page11.html"_s;
    // The result must not contain "..", hence cleanPath on the expected side: with /a/b as the
    // working folder the answer is /a/Jedilko/docs/page11.html.
    QTest::newRow("folder above the working one")
        << u"docs\\page11.html"_s << u"../Jedilko"_s
        << QDir::cleanPath(working + u"/../Jedilko/docs/page11.html"_s);
    QTest::newRow("empty folder") << u"docs\\page11.html"_s << QString()
                                  << working + u"/docs/page11.html"_s;
    QTest::newRow("dot folder") << u"docs\\page11.html"_s << u"."_s
                                << working + u"/docs/page11.html"_s;
}

void TestModGeneral::resolveRegisteredFile()
{
    QFETCH(QString, file);
    QFETCH(QString, installFolder);
    QFETCH(QString, expected);
    QCOMPARE(modGeneral::ResolveRegisteredFile(file, installFolder), expected);
}

void TestModGeneral::openRegisteredFile_data()
{
    QTest::addColumn<QString>("installDir"); // empty: not in the settings
    QTest::addColumn<QString>("file");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("manual in the installation folder")
        << u"/opt/Jedilko"_s << u"docs\\page11.html"_s
        << QUrl::fromLocalFile(u"/opt/Jedilko/docs/page11.html"_s);
    QTest::newRow("no installation folder set")
        << QString() << u"docs\\page11.html"_s
        << QUrl::fromLocalFile(folders::DefaultInstallFolder() + u"/docs/page11.html"_s);
    // fromLocalFile keeps the hash as part of the path. Parsed as a plain URL, the text after it,
    // 1.html, would become a fragment and the wrong file would be opened.
    QTest::newRow("name with blanks and a hash")
        << u"/opt/Jedilko"_s << u"docs\\moj recept #1.html"_s
        << QUrl::fromLocalFile(u"/opt/Jedilko/docs/moj recept #1.html"_s);
    QTest::newRow("web address") << u"/opt/Jedilko"_s << u"https://example.org/jedilko"_s
                                 << QUrl(u"https://example.org/jedilko"_s);
}

void TestModGeneral::openRegisteredFile()
{
    QFETCH(QString, installDir);
    QFETCH(QString, file);
    QFETCH(QUrl, expected);

    TestFolders folders;
    // An empty column leaves the setting unset, which makes DefaultInstallFolder() apply. That
    // differs from a stored empty string, which means the working folder and is covered by
    // openRegisteredFileFromTheWorkingFolder.
    if (!installDir.isEmpty())
        modRegistry::SetRegistryString(
            QString::fromUtf8(modRegistry::kSettingsKey), u"InstallDir"_s, installDir, true);
    // Has to exist before the call in order to receive the URL. Comparing the whole list also
    // catches a URL that is opened twice.
    OpenedUrls opened;
    modGeneral::OpenRegisteredFile(file);
    QCOMPARE(opened.urls, QList<QUrl> { expected });
}

void TestModGeneral::openRegisteredFileFromTheWorkingFolder_data()
{
    QTest::addColumn<QString>("installDir");
    QTest::addColumn<QString>("expected"); // in the working folder

    QTest::newRow("relative folder")
        << u"programi\\Jedilko"_s << u"programi/Jedilko/docs/page11.html"_s;
    QTest::newRow("stored empty") << QString() << u"docs/page11.html"_s;
}

void TestModGeneral::openRegisteredFileFromTheWorkingFolder()
{
    QFETCH(QString, installDir);
    QFETCH(QString, expected);

    TestFolders folders;
    modRegistry::SetRegistryString(
        QString::fromUtf8(modRegistry::kSettingsKey), u"InstallDir"_s, installDir, true);
    OpenedUrls opened;
    modGeneral::OpenRegisteredFile(u"docs\\page11.html"_s);
    // The absolute path can only be put together here: the data function runs before TestFolders
    // has created the working folder.
    QCOMPARE(opened.urls,
        QList<QUrl> { QUrl::fromLocalFile(QDir(folders.workDir()).filePath(expected)) });
}

void TestModGeneral::openRegisteredFileWithoutAProgram_data()
{
    QTest::addColumn<QString>("xdgOpen"); // the script's body; empty: no xdg-open
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");

    // Files and addresses have messages of their own: this one names the resolved path, not the
    // docs\page11.html that was passed in, while the other quotes the address as given.
    const QString noProgramForFile = u"Datoteke /opt/Jedilko/docs/page11.html ni bilo mogoče "
                                     u"odpreti, ker na računalniku ni programa, ki bi jo odprl."_s;
    QTest::newRow("no xdg-open, manual") << QString() << u"docs\\page11.html"_s << noProgramForFile;
    QTest::newRow("no xdg-open, mail address")
        << QString() << u"mailto:avtor@example.org"_s
        << u"Naslova mailto:avtor@example.org ni bilo mogoče odpreti, ker na računalniku ni "
           u"programa, ki bi ga odprl."_s;
    // What xdg-open does on a machine without a browser: it says so and ends with 3.
    QTest::newRow("xdg-open finds no browser, manual")
        << u"exit 3"_s << u"docs\\page11.html"_s << noProgramForFile;
    QTest::newRow("xdg-open finds no browser, web address")
        << u"exit 3"_s << u"https://example.org/jedilko"_s
        << u"Naslova https://example.org/jedilko ni bilo mogoče odpreti, ker na računalniku ni "
           u"programa, ki bi ga odprl."_s;
    // Exit code 4 leads to the short message without a reason, whereas 3 leads to the same text as
    // a missing xdg-open.
    QTest::newRow("the browser fails")
        << u"exit 4"_s << u"docs\\page11.html"_s
        << u"Datoteke /opt/Jedilko/docs/page11.html ni bilo mogoče odpreti."_s;
}

void TestModGeneral::openRegisteredFileWithoutAProgram()
{
    QFETCH(QString, xdgOpen);
    QFETCH(QString, file);
    QFETCH(QString, message);

    TestFolders folders;
    modRegistry::SetRegistryString(
        QString::fromUtf8(modRegistry::kSettingsKey), u"InstallDir"_s, u"/opt/Jedilko"_s, true);
    const FakeDesktop desktop(xdgOpen);
    // A message announced with ignoreMessage must actually arrive or the test fails, so it is
    // announced only for the rows that cause it.
    if (xdgOpen.isEmpty()) // the offscreen platform's own refusal
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"does not support"_s));
    UiScript script;
    script.expectMessage(message, ui::Icon::Exclamation);
    modGeneral::OpenRegisteredFile(file);
    // The message may appear only once xdg-open has ended, after the call has returned.
    // QTRY_VERIFY2 keeps the event loop running until the script is through or the time limit is
    // reached.
    QTRY_VERIFY2(script.finished(), qPrintable(script.problems()));
    // Waits for the started processes as well, so that none outlives the folders and the fake
    // desktop, which go away at the end of the function.
    QTRY_VERIFY(FakeDesktop::NothingRunning());
}

void TestModGeneral::openRegisteredFileHandsThePathToXdgOpen()
{
    TestFolders folders;
    modRegistry::SetRegistryString(
        QString::fromUtf8(modRegistry::kSettingsKey), u"InstallDir"_s, u"/opt/Jedilko"_s, true);
    QTemporaryDir out;
    const QString received = out.filePath(u"received"_s);
    // The fake program writes its first argument to the file; printf '%s' adds no line end, so the
    // content can be compared exactly. The quotes round $1 keep the blanks of the path from
    // splitting it.
    const FakeDesktop desktop(u"printf '%s' \"$1\" > '"_s % received % u"'"_s);
    UiScript script; // nothing is shown when the program opens it
    modGeneral::OpenRegisteredFile(u"docs\\moj recept #1.html"_s);
    // The file is complete only when the program has ended, so this wait must come before reading
    // it.
    QTRY_VERIFY(FakeDesktop::NothingRunning());
    QVERIFY2(script.finished(), qPrintable(script.problems()));
    QFile file(received);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The program must get a plain path. A percent-encoded one would show %20 for the blanks and
    // %23 for the hash.
    QCOMPARE(QString::fromUtf8(file.readAll()), u"/opt/Jedilko/docs/moj recept #1.html"_s);
}

QTEST_MAIN(TestModGeneral)
#include "tst_modgeneral.moc"
