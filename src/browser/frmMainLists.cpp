#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "lists/frmAddRecord.h"
#include "lists/frmEditList.h"

using namespace Qt::StringLiterals;
using modGeneral::lngReturnID;

namespace {

// The number of a node's key: 305 of "R305"; 0 for no node.
qint64 NumberOf(const QTreeWidgetItem *node)
{
    return node ? TreeView::numberOf(TreeView::keyOf(node)) : 0;
}

// The stored key when the dialog stored a row, otherwise the key that was selected before.
QString KeyAfter(QChar kind, const QString &selectedKey)
{
    // With kind 'T' and lngReturnID 12 the result is "T12"; with -1 it is selectedKey unchanged.
    return lngReturnID != -1 ? kind + QString::number(lngReturnID) : selectedKey;
}

} // namespace

void frmMain::mnuEditGroupNew_Click()
{
    report("frmMain:mnuEditGroupNew_Click", [&] {
        const ui::ScreenWaitPointer wait;
        frmAddRecord dlg(this);
        dlg.rtMode = rtGroup;
        dlg.lngID = -1;
        ui::runModal(dlg);
        UpdateAndReselect({}, KeyAfter(u'G', m_tvRecipes->selectedKey()));
    });
}

void frmMain::mnuEditGroupEdit_Click()
{
    report("frmMain:mnuEditGroupEdit_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const QString key = m_tvRecipes->selectedKey();
        if (!key.startsWith(u'G'))
            return;
        frmAddRecord dlg(this);
        dlg.rtMode = rtGroup;
        dlg.lngID = TreeView::numberOf(key);
        ui::runModal(dlg);
        UpdateAndReselect({}, key);
    });
}

void frmMain::mnuEditTypeNew_Click()
{
    report("frmMain:mnuEditTypeNew_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const QTreeWidgetItem *node = m_tvRecipes->selectedNode();
        const QString key = m_tvRecipes->selectedKey();
        const QTreeWidgetItem *group = node;
        if (key.startsWith(u'T'))
            group = node->parent();
        else if (key.startsWith(u'R'))
            group = node->parent() ? node->parent()->parent() : nullptr;
        frmAddRecord dlg(this);
        dlg.lngGroupID = NumberOf(group);
        dlg.rtMode = rtType;
        dlg.lngID = -1;
        ui::runModal(dlg);
        UpdateAndReselect({}, KeyAfter(u'T', key));
    });
}

void frmMain::mnuEditTypeEdit_Click()
{
    report("frmMain:mnuEditTypeEdit_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const QString key = m_tvRecipes->selectedKey();
        if (!key.startsWith(u'T'))
            return;
        frmAddRecord dlg(this);
        dlg.rtMode = rtType;
        dlg.lngID = TreeView::numberOf(key);
        dlg.lngGroupID = NumberOf(m_tvRecipes->selectedNode()->parent());
        ui::runModal(dlg);
        UpdateAndReselect({}, key);
    });
}

void frmMain::mnuEditGroupDelete_Click()
{
    report("frmMain:mnuEditGroupDelete_Click", [&] {
        // The order follows NodeDeletion's fields; both queries end in "= " because DeleteNode
        // appends the number and a semicolon.
        DeleteNode({ u'G', u"Ali res želite izbrisati skupino?"_s,
            u"SELECT typeID FROM [Type] WHERE groupID = "_s,
            u"Najprej morate izbrisati vse pripadajoče podskupine."_s,
            u"SELECT * FROM [Group] WHERE groupID = "_s });
    });
}

void frmMain::mnuEditTypeDelete_Click()
{
    report("frmMain:mnuEditTypeDelete_Click", [&] {
        DeleteNode({ u'T', u"Ali res želite izbrisati podskupino?"_s,
            u"SELECT recipeID FROM [Recipe] WHERE typeID = "_s,
            u"Najprej morate izbrisati vse pripadajoče recepte."_s,
            u"SELECT * FROM [Type] WHERE typeID = "_s });
    });
}

void frmMain::DeleteNode(const NodeDeletion &deletion)
{
    passOn("frmMain:DeleteNode", [&] {
        const ui::ScreenWaitPointer wait;
        const QString key = m_tvRecipes->selectedKey();
        if (!key.startsWith(deletion.kind))
            return;
        if (!ui::ask(this, deletion.question))
            return;
        const QString id = QString::number(TreeView::numberOf(key));
        Recordset children = modDatabase::GetRecordset(deletion.childrenQuery % id % u';');
        if (!children.isEOF()) {
            ui::inform(this, deletion.childrenMessage);
            return;
        }
        children.close();
        Recordset rs = modDatabase::GetRecordset(deletion.rowQuery % id % u';');
        rs.deleteCurrent();
        rs.close();
        UpdateTreeView({});
        ShowSelectedNode();
    });
}

void frmMain::mnuEditSources_Click()
{
    report("frmMain:mnuEditSources_Click", [&] { EditList(rtSource); });
}

void frmMain::mnuEditIngredients_Click()
{
    report("frmMain:mnuEditIngredients_Click", [&] { EditList(rtIngredient); });
}

void frmMain::mnuEditUnits_Click()
{
    report("frmMain:mnuEditUnits_Click", [&] { EditList(rtUnit); });
}

// The three list commands differ only in rtMode, which must be set before the dialog runs.
void frmMain::EditList(RecordType rtMode)
{
    passOn("frmMain:EditList", [&] {
        const ui::ScreenWaitPointer wait;
        frmEditList dlg(this);
        dlg.rtMode = rtMode;
        ui::runModal(dlg);
        // Names on the shown page may have changed; the tree shows none of these lists.
        tvRecipes_NodeClick();
    });
}
