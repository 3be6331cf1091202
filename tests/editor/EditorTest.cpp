/*
 * Sets up the folders, cookbook, connection and script that an editor test runs on, and picks a
 * section by a real double click.
 */
#include "EditorTest.h"

#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "data/modDatabase.h"
#include "support/MainWindowTest.h"

#include <QDialog>
#include <QTest>

using namespace Qt::StringLiterals;

EditorSession::EditorSession()
    : folders(std::make_unique<TestFolders>())
{
    const QString path = folders->makeDatabase();
    db = std::make_unique<Kitchen>(path);
    UseDatabase(*folders, path);
    script = std::make_unique<UiScript>();
}

EditorSession::~EditorSession()
{
    // Taken down in reverse: the connection is closed before the kitchen and the folders with the
    // database go.
    script.reset();
    modDatabase::CloseConnection();
    db.reset();
    folders.reset();
}

int PickSection(QDialog &picker, qint64 sectionID)
{
    TreeView *tree = Find<TreeView>(picker, u"tvSections"_s);
    modGeneral::SelectTreeViewItem(*tree, u"S"_s % QString::number(sectionID));
    QTreeWidgetItem *node = tree->selectedNode();
    // Checked before the click, which would otherwise pick another section or none.
    if (!node || KeyedView::keyOf(node) != u"S"_s % QString::number(sectionID))
        qFatal("no section %lld in the picker", sectionID);
    tree->scrollToItem(node);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    return QDialog::Rejected;
}
