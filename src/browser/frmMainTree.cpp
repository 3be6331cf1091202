#include "app/controls/TreeLevel.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "display/modDisplay.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// The position of a column, looked up once for all the rows of a big recordset.
int ColumnOf(const Recordset &rs, const QString &name)
{
    for (int position = 0; position < rs.fieldCount(); ++position) {
        if (rs.fieldName(position).compare(name, Qt::CaseInsensitive) == 0)
            return position;
    }
    throw AppError::fromProgram(u"Polja ni v zapisu: "_s + name);
}

// Names and titles are never NULL; one that is stops the rebuild like a failing query.
QString NodeText(const Recordset &rs, const QString &column, int position)
{
    const QVariant text = rs.field(position);
    if (text.isNull())
        throw AppError::fromProgram(u"Polje "_s + column + u" je prazno."_s);
    return text.toString();
}

QString NodeText(const Recordset &rs, const QString &column)
{
    return NodeText(rs, column, ColumnOf(rs, column));
}

// The kind of a node's key, 'R' for "R305"; none without a key.
QChar KindOf(const QString &key)
{
    return key.isEmpty() ? QChar() : key.at(0);
}

} // namespace

void frmMain::RebuildTreeView()
{
    passOn("frmMain:RefreshTreeView", [&] {
        const ui::WindowWaitPointer wait(this);
        try {
            const FrozenTree frozen(*m_tvRecipes);
            // One read transaction: the tree shows one state of the database, and SQLite takes
            // its file lock once rather than once per query.
            modDatabase::Transaction snapshot;
            m_tvRecipes->removeAll();
            TreeLevel groupNodes(*m_tvRecipes, nullptr);
            Recordset groups = modDatabase::GetRecordset(u"SELECT * FROM [Group] ORDER BY name;"_s);
            for (; !groups.isEOF(); groups.moveNext()) {
                const qint64 groupID = groups.field(u"groupID"_s).toLongLong();
                TreeLevel typeNodes(
                    *m_tvRecipes, groupNodes.add(u'G', groupID, NodeText(groups, u"name"_s), true));
                Recordset types
                    = modDatabase::GetRecordset(u"SELECT * FROM [Type] WHERE groupID = "_s
                        % QString::number(groupID) % u" ORDER BY name;"_s);
                for (; !types.isEOF(); types.moveNext()) {
                    const qint64 typeID = types.field(u"typeID"_s).toLongLong();
                    TreeLevel recipeNodes(*m_tvRecipes,
                        typeNodes.add(u'T', typeID, NodeText(types, u"name"_s), true));
                    // Only the innermost level reads forward: no other query runs meanwhile.
                    Recordset recipes = modDatabase::GetForwardRecordset(
                        u"SELECT * FROM [Recipe] WHERE typeID = "_s % QString::number(typeID)
                        % u" ORDER BY title;"_s);
                    const int recipeID = ColumnOf(recipes, u"recipeID"_s);
                    const int title = ColumnOf(recipes, u"title"_s);
                    for (; !recipes.isEOF(); recipes.moveNext())
                        recipeNodes.add(u'R', recipes.field(recipeID).toLongLong(),
                            NodeText(recipes, u"title"_s, title));
                    recipes.close();
                }
                types.close();
            }
            groups.close();
            snapshot.commit();
        } catch (...) {
            // The nodes read so far stay, none of them selected: the node commands go off.
            EnableControls();
            throw;
        }
        m_tvRecipes->selectNode(m_tvRecipes->firstNode());
    });
}

void frmMain::ShowSelectedNode()
{
    if (m_tvRecipes->selectedNode()) {
        tvRecipes_NodeClick(); // enables the commands for the node as well
    } else {
        m_webDisplay->navigate(u"about:blank"_s);
        EnableControls();
    }
}

void frmMain::RefreshTreeView()
{
    RebuildTreeView();
    ShowSelectedNode();
}

void frmMain::tvRecipes_NodeClick(QTreeWidgetItem *)
{
    report("frmMain:tvRecipes_NodeClick", [&] {
        const ui::WindowWaitPointer wait(this);
        EnableControls();
        const QString key = m_tvRecipes->selectedKey();
        if (key.isEmpty())
            return;
        const QChar kind = KindOf(key);
        modDatabase::Transaction snapshot; // the page's queries read one state, under one lock
        if (kind == u'R')
            modDisplay::DisplayRecipe(TreeView::numberOf(key));
        else if (kind == u'T')
            modDisplay::DisplayType(TreeView::numberOf(key));
        else if (kind == u'G')
            modDisplay::DisplayGroup(TreeView::numberOf(key));
        snapshot.commit();
        m_webDisplay->navigate(CurrentSettings().TempFilename);
    });
}

void frmMain::RefreshAndReselect(const QString &key)
{
    // Only the page of the node finally selected is built: a big first group's page would cost
    // as much as the rebuild itself.
    RebuildTreeView();
    modGeneral::SelectTreeViewItem(*m_tvRecipes, key);
    ShowSelectedNode();
}

void frmMain::tvRecipes_DblClick()
{
    report("frmMain:tvRecipes_DblClick", [&] {
        const QChar kind = KindOf(m_tvRecipes->selectedKey());
        if (kind == u'G')
            mnuEditGroupEdit_Click();
        else if (kind == u'T')
            mnuEditTypeEdit_Click();
        else if (kind == u'R')
            mnuDocumentEdit_Click();
    });
}

void frmMain::tvRecipes_MouseDown(const QPoint &globalPosition)
{
    report("frmMain:tvRecipes_MouseDown", [&] {
        const QChar kind = KindOf(m_tvRecipes->selectedKey());
        QMenu *menu = m_mnuEdit;
        QAction *defaultEntry = m_mnuEditGroupNew;
        if (kind == u'G') {
            defaultEntry = m_mnuEditGroupEdit;
        } else if (kind == u'T') {
            defaultEntry = m_mnuEditTypeEdit;
        } else if (kind == u'R') {
            menu = m_mnuDocument;
            defaultEntry = m_mnuDocumentEdit;
        }
        menu->setDefaultAction(defaultEntry);
        menu->popup(globalPosition);
    });
}
