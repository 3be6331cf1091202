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

QString NodeKey(QChar kind, const QVariant &id)
{
    return kind + QString::number(id.toLongLong());
}

// Names and titles are never NULL; one that is stops the rebuild like a failing query.
QString NodeText(const Recordset &rs, const QString &column)
{
    const QVariant text = rs.field(column);
    if (text.isNull())
        throw AppError::fromProgram(u"Polje "_s + column + u" je prazno."_s);
    return text.toString();
}

// The kind of a node's key, 'R' for "R305"; none without a key.
QChar KindOf(const QString &key)
{
    return key.isEmpty() ? QChar() : key.at(0);
}

// Keeps the tree from repainting and re-laying out itself for every node of a rebuild.
class FrozenTree
{
public:
    explicit FrozenTree(TreeView &tree)
        : m_tree(tree)
        , m_sorting(tree.isSortingEnabled())
    {
        m_tree.setSortingEnabled(false);
        m_tree.setUpdatesEnabled(false);
    }
    ~FrozenTree()
    {
        m_tree.setUpdatesEnabled(true);
        m_tree.setSortingEnabled(m_sorting);
    }
    FrozenTree(const FrozenTree &) = delete;
    FrozenTree &operator=(const FrozenTree &) = delete;

private:
    TreeView &m_tree;
    bool m_sorting;
};

} // namespace

void frmMain::RefreshTreeView()
{
    passOn("frmMain:RefreshTreeView", [&] {
        const ui::WindowWaitPointer wait(this);
        {
            const FrozenTree frozen(*m_tvRecipes);
            // One read transaction: the tree shows one state of the database, and SQLite takes
            // its file lock once rather than once per query.
            modDatabase::Transaction snapshot;
            m_tvRecipes->removeAll();
            Recordset groups = modDatabase::GetRecordset(u"SELECT * FROM [Group] ORDER BY name;"_s);
            for (; !groups.isEOF(); groups.moveNext()) {
                const QVariant groupID = groups.field(u"groupID"_s);
                const QString groupKey = NodeKey(u'G', groupID);
                m_tvRecipes->addNode(groupKey, NodeText(groups, u"name"_s), true);
                Recordset types
                    = modDatabase::GetRecordset(u"SELECT * FROM [Type] WHERE groupID = "_s
                        % QString::number(groupID.toLongLong()) % u" ORDER BY name;"_s);
                for (; !types.isEOF(); types.moveNext()) {
                    const QVariant typeID = types.field(u"typeID"_s);
                    const QString typeKey = NodeKey(u'T', typeID);
                    m_tvRecipes->addChild(groupKey, typeKey, NodeText(types, u"name"_s), true);
                    Recordset recipes
                        = modDatabase::GetRecordset(u"SELECT * FROM [Recipe] WHERE typeID = "_s
                            % QString::number(typeID.toLongLong()) % u" ORDER BY title;"_s);
                    for (; !recipes.isEOF(); recipes.moveNext())
                        m_tvRecipes->addChild(typeKey, NodeKey(u'R', recipes.field(u"recipeID"_s)),
                            NodeText(recipes, u"title"_s));
                    recipes.close();
                }
                types.close();
            }
            groups.close();
            snapshot.commit();
        }
        if (QTreeWidgetItem *first = m_tvRecipes->firstNode()) {
            m_tvRecipes->selectNode(first);
            tvRecipes_NodeClick();
        } else {
            m_webDisplay->navigate(u"about:blank"_s);
        }
        EnableControls();
    });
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
            modDisplay::DisplayRecipe(KeyNumber(key));
        else if (kind == u'T')
            modDisplay::DisplayType(KeyNumber(key));
        else if (kind == u'G')
            modDisplay::DisplayGroup(KeyNumber(key));
        snapshot.commit();
        m_webDisplay->navigate(CurrentSettings().TempFilename);
    });
}

qint64 frmMain::KeyNumber(const QString &key)
{
    // 64 bits: a database made elsewhere may hold keys past the 32-bit range.
    bool ok = false;
    const qint64 number = key.mid(1).toLongLong(&ok);
    if (!ok)
        throw AppError::fromProgram(u"Ključ vozlišča "_s + key + u" ne navaja številke vrstice."_s);
    return number;
}

void frmMain::RefreshAndReselect(const QString &key)
{
    RefreshTreeView();
    modGeneral::SelectTreeViewItem(*m_tvRecipes, key);
    tvRecipes_NodeClick();
    EnableControls();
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
