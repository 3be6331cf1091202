#include "app/controls/TreeLevel.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/QuietMark.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "app/web/webDisplay.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "display/modDisplay.h"

#include <QMenu>
#include <QSet>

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

namespace {

// A subgroup's recipes are read when it is first opened or selected: the subgroups say whether
// they hold any, so that a closed one still shows that it can be opened.
QString SubgroupsOf(qint64 groupID)
{
    return u"SELECT [Type].*, CASE WHEN EXISTS (SELECT 1 FROM [Recipe] "
           "WHERE [Recipe].[typeID] = [Type].[typeID]) THEN 1 ELSE 0 END AS [hasRecipes] "
           "FROM [Type] WHERE groupID = "_s
        % QString::number(groupID) % u" ORDER BY name;"_s;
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
                Recordset types = modDatabase::GetRecordset(SubgroupsOf(groupID));
                for (; !types.isEOF(); types.moveNext()) {
                    QTreeWidgetItem *type = typeNodes.add(u'T',
                        types.field(u"typeID"_s).toLongLong(), NodeText(types, u"name"_s), true);
                    TreeView::setUnfilled(type, types.field(u"hasRecipes"_s).toInt() != 0);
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

void frmMain::FillSubgroup(QTreeWidgetItem *type)
{
    passOn("frmMain:FillSubgroup", [&] {
        const ui::WindowWaitPointer wait(this);
        const FrozenTree frozen(*m_tvRecipes);
        TreeLevel recipeNodes(*m_tvRecipes, type);
        // Only this level reads forward: no other query runs meanwhile.
        Recordset recipes = modDatabase::GetForwardRecordset(
            u"SELECT * FROM [Recipe] WHERE typeID = "_s
            % QString::number(TreeView::numberOf(TreeView::keyOf(type))) % u" ORDER BY title;"_s);
        const int recipeID = ColumnOf(recipes, u"recipeID"_s);
        const int title = ColumnOf(recipes, u"title"_s);
        for (; !recipes.isEOF(); recipes.moveNext())
            recipeNodes.add(
                u'R', recipes.field(recipeID).toLongLong(), NodeText(recipes, u"title"_s, title));
        recipes.close();
    });
}

void frmMain::tvRecipes_Expand(QTreeWidgetItem *node)
{
    report("frmMain:tvRecipes_Expand", [&] { m_tvRecipes->fill(node); });
}

namespace {

QList<QTreeWidgetItem *> ChildrenOf(const QTreeWidgetItem *parent)
{
    QList<QTreeWidgetItem *> children;
    children.reserve(parent->childCount());
    for (int i = 0; i < parent->childCount(); ++i)
        children.append(parent->child(i));
    return children;
}

// The nodes of one level as the database gives them, each taken from the tree where it was
// there already (its text brought up to date) or made new; the nodes left over are gone.
class LevelNodes
{
public:
    explicit LevelNodes(const QList<QTreeWidgetItem *> &nodes)
    {
        for (QTreeWidgetItem *node : nodes)
            m_unused.insert(TreeView::keyOf(node), node);
    }
    void add(QTreeWidgetItem *node) { m_unused.insert(TreeView::keyOf(node), node); }

    QTreeWidgetItem *take(QChar kind, qint64 number, const QString &text, bool bold)
    {
        QTreeWidgetItem *node = m_unused.take(kind + QString::number(number));
        if (!node)
            return TreeView::newNode(kind, number, text, bold);
        if (node->text(0) != text)
            node->setText(0, text);
        return node;
    }
    // Deletes the nodes no longer in the database, once they are out of the tree.
    void deleteUnused()
    {
        qDeleteAll(m_unused);
        m_unused.clear();
    }

private:
    QHash<QString, QTreeWidgetItem *> m_unused;
};

// Gives each parent its children in the order wanted. Only the levels that differ are touched:
// all of them let go of their nodes first, as a node may move from one parent to another.
void PlaceLevels(const QList<std::pair<QTreeWidgetItem *, QList<QTreeWidgetItem *>>> &levels)
{
    QList<const std::pair<QTreeWidgetItem *, QList<QTreeWidgetItem *>> *> changed;
    for (const auto &level : levels) {
        if (ChildrenOf(level.first) != level.second) {
            level.first->takeChildren();
            changed.append(&level);
        }
    }
    for (const auto *level : changed)
        level->first->insertChildren(0, level->second);
}

qint64 TypeOfRecipe(qint64 recipeID)
{
    Recordset rs = modDatabase::GetRecordset(
        u"SELECT typeID FROM [Recipe] WHERE recipeID = "_s % QString::number(recipeID) % u";"_s);
    return rs.isEOF() ? -1 : rs.field(0).toLongLong();
}

} // namespace

void frmMain::UpdateTreeView(const QList<qint64> &typeIDs)
{
    passOn("frmMain:RefreshTreeView", [&] {
        const ui::WindowWaitPointer wait(this);
        try {
            const FrozenTree frozen(*m_tvRecipes);
            modDatabase::Transaction snapshot;
            QTreeWidgetItem *root = m_tvRecipes->invisibleRootItem();
            // Groups and subgroups are few: they are read again whole, with the queries of a
            // rebuild, so that they come in the same order.
            LevelNodes groupNodes(ChildrenOf(root));
            LevelNodes typeNodes({});
            for (const QTreeWidgetItem *group : ChildrenOf(root))
                for (QTreeWidgetItem *type : ChildrenOf(group))
                    typeNodes.add(type);
            QList<std::pair<QTreeWidgetItem *, QList<QTreeWidgetItem *>>> levels { { root, {} } };
            QHash<qint64, QTreeWidgetItem *> typeNodeOf;
            Recordset groups = modDatabase::GetRecordset(u"SELECT * FROM [Group] ORDER BY name;"_s);
            for (; !groups.isEOF(); groups.moveNext()) {
                const qint64 groupID = groups.field(u"groupID"_s).toLongLong();
                QTreeWidgetItem *group
                    = groupNodes.take(u'G', groupID, NodeText(groups, u"name"_s), true);
                levels.first().second.append(group);
                QList<QTreeWidgetItem *> types;
                Recordset typeRows = modDatabase::GetRecordset(SubgroupsOf(groupID));
                for (; !typeRows.isEOF(); typeRows.moveNext()) {
                    const qint64 typeID = typeRows.field(u"typeID"_s).toLongLong();
                    QTreeWidgetItem *type
                        = typeNodes.take(u'T', typeID, NodeText(typeRows, u"name"_s), true);
                    types.append(type);
                    const bool hasRecipes = typeRows.field(u"hasRecipes"_s).toInt() != 0;
                    // A subgroup not read yet is read when it is opened; one read already is
                    // read again when the command touched it.
                    if (type->childCount() == 0)
                        TreeView::setUnfilled(type, hasRecipes);
                    else
                        typeNodeOf.insert(typeID, type);
                }
                typeRows.close();
                levels.append({ group, types });
            }
            groups.close();
            PlaceLevels(levels);
            typeNodes.deleteUnused();
            groupNodes.deleteUnused();
            // The recipes only of the subgroups the command touched.
            for (const qint64 typeID : QSet<qint64>(typeIDs.begin(), typeIDs.end())) {
                QTreeWidgetItem *type = typeNodeOf.value(typeID);
                if (!type)
                    continue;
                LevelNodes recipeNodes(ChildrenOf(type));
                QList<QTreeWidgetItem *> wanted;
                Recordset recipes
                    = modDatabase::GetForwardRecordset(u"SELECT * FROM [Recipe] WHERE typeID = "_s
                        % QString::number(typeID) % u" ORDER BY title;"_s);
                const int recipeID = ColumnOf(recipes, u"recipeID"_s);
                const int title = ColumnOf(recipes, u"title"_s);
                for (; !recipes.isEOF(); recipes.moveNext())
                    wanted.append(recipeNodes.take(u'R', recipes.field(recipeID).toLongLong(),
                        NodeText(recipes, u"title"_s, title), false));
                recipes.close();
                PlaceLevels({ { type, wanted } });
                recipeNodes.deleteUnused();
            }
            snapshot.commit();
        } catch (...) {
            EnableControls();
            throw;
        }
        // As after a rebuild: every node closed, the first one selected.
        m_tvRecipes->collapseAll();
        m_tvRecipes->selectNode(m_tvRecipes->firstNode());
    });
}

QTreeWidgetItem *frmMain::NodeOfKey(const QString &key)
{
    return passOn("frmMain:NodeOfKey", [&]() -> QTreeWidgetItem * {
        // A recipe is looked for only under its subgroup: the tree may hold many thousands.
        const QChar kind = KindOf(key);
        const QString typeKey
            = kind == u'R' ? u"T"_s + QString::number(SubgroupOfRecipe(key)) : key;
        for (QTreeWidgetItem *group : ChildrenOf(m_tvRecipes->invisibleRootItem())) {
            if (kind == u'G' && TreeView::keyOf(group) == key)
                return group;
            for (QTreeWidgetItem *type : ChildrenOf(group)) {
                if (TreeView::keyOf(type) != typeKey)
                    continue;
                if (kind == u'T')
                    return type;
                m_tvRecipes->fill(type);
                for (QTreeWidgetItem *recipe : ChildrenOf(type))
                    if (TreeView::keyOf(recipe) == key)
                        return recipe;
            }
        }
        return nullptr;
    });
}

qint64 frmMain::SubgroupOfRecipe(const QString &key)
{
    return KindOf(key) == u'R' ? TypeOfRecipe(TreeView::numberOf(key)) : -1;
}

void frmMain::UpdateAndReselect(const QList<qint64> &typeIDs, const QString &key)
{
    UpdateTreeView(typeIDs);
    if (QTreeWidgetItem *node = NodeOfKey(key))
        m_tvRecipes->selectNode(node);
    ShowSelectedNode();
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
        ui::MarkWhenQuiet(*this, "page shown");
    });
}

void frmMain::RefreshAndReselect(const QString &key)
{
    // Only the page of the node finally selected is built: a big first group's page would cost
    // as much as the rebuild itself.
    RebuildTreeView();
    if (QTreeWidgetItem *node = NodeOfKey(key))
        m_tvRecipes->selectNode(node);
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
