#include "editor/frmSelectSection.h"

#include "app/FormHelpers.h"
#include "app/controls/TreeLevel.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"

#include <QHash>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <optional>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

// The levels are read as they are opened: the subgroups with the groups, a subgroup's recipes
// when it is opened, a recipe's titled sections when it is opened. Each node says whether
// anything lies below it, so that a closed one shows whether it can be opened.
const QString kSubgroups
    = u"SELECT typeID, name, groupID, CASE WHEN EXISTS (SELECT 1 FROM [Recipe] "
      "WHERE [Recipe].typeID = [Type].typeID) THEN 1 ELSE 0 END FROM [Type] "
      "ORDER BY groupID, name;"_s;

QString RecipesOf(qint64 typeID)
{
    return u"SELECT recipeID, title, CASE WHEN EXISTS (SELECT 1 FROM [RecipeSection] "
           "INNER JOIN [Section] ON [Section].sectionID = [RecipeSection].sectionID "
           "WHERE [RecipeSection].recipeID = [Recipe].recipeID AND [Section].title IS NOT NULL) "
           "THEN 1 ELSE 0 END FROM [Recipe] WHERE typeID = "_s
        % QString::number(typeID) % u" ORDER BY title;"_s;
}

QString SectionsOf(qint64 recipeID)
{
    return u"SELECT [Section].sectionID, [Section].title FROM [Section] "
           "INNER JOIN [RecipeSection] ON [Section].sectionID = [RecipeSection].sectionID "
           "WHERE [Section].title IS NOT NULL AND [RecipeSection].recipeID = "_s
        % QString::number(recipeID) % u" ORDER BY [RecipeSection].place;"_s;
}

QString NodeKey(QChar prefix, qint64 id)
{
    return prefix + QString::number(id);
}

} // namespace

frmSelectSection::frmSelectSection(qint64 &lngSectionID, QWidget *parent)
    : Dialog(parent)
    , m_lngSectionID(lngSectionID)
    , tvSections(named(new TreeView(this), u"tvSections"_s))
    , cmdCancel(named(HiddenButton(new QPushButton(u"Prekliči"_s), this), u"cmdCancel"_s))
{
    setObjectName(u"frmSelectSection"_s);
    setWindowTitle(u"Izbira obstoječega razdelka"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    tvSections->setAccessibleName(u"Obstoječi razdelki"_s);
    tvSections->move(0, 0);
    setCancelButton(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectSection::cmdCancel_Click);
    connect(tvSections, &TreeView::dblClick, this, &frmSelectSection::tvSections_DblClick);
    tvSections->setFiller([this](QTreeWidgetItem *node) { FillNode(node); });
    connect(tvSections, &QTreeWidget::itemExpanded, this, &frmSelectSection::tvSections_Expand);
    connect(
        tvSections, &QTreeWidget::currentItemChanged, this, &frmSelectSection::tvSections_Expand);
    tvSections->installEventFilter(this);
    resize(TwipsToPixels(6600), TwipsToPixels(6600));
    tvSections->setFocus();
}

frmSelectSection::~frmSelectSection()
{
    // Letting go of the nodes of a big cookbook takes a moment of its own, after the dialog is
    // gone.
    const ui::ScreenWaitPointer wait;
    tvSections->removeAll();
}

void frmSelectSection::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmSelectSection::Form_Load()
{
    report("frmSelectSection:Form_Load", [&] {
        const auto restore = qScopeGuard([] { ui::RestoreScreenPointer(); });
        RefreshTreeView();
    });
}

void frmSelectSection::RefreshTreeView()
{
    passOn("frmSelectSection:RefreshTreeView", [&] {
        const ui::ScreenWaitPointer wait;
        const FrozenTree frozen(*tvSections);
        // One read transaction: both levels show one state of the database.
        modDatabase::Transaction snapshot;
        tvSections->removeAll();
        TreeLevel groupNodes(*tvSections, nullptr);
        QHash<qint64, QTreeWidgetItem *> groupOf;
        Recordset groups
            = modDatabase::GetRecordset(u"SELECT groupID, name FROM [Group] ORDER BY name;"_s);
        groupOf.reserve(groups.recordCount());
        for (; !groups.isEOF(); groups.moveNext()) {
            const qint64 groupID = groups.field(0).toLongLong();
            groupOf.insert(groupID,
                groupNodes.add(
                    NodeKey(u'G', groupID), modDatabase::NullToStr(groups.field(1)), true));
        }
        groups.close();
        // The subgroups come ordered by their group, so that each group's join it in one step.
        Recordset rs = modDatabase::GetRecordset(kSubgroups);
        std::optional<TreeLevel> children;
        std::optional<qint64> groupID;
        for (; !rs.isEOF(); rs.moveNext()) {
            const qint64 rowGroup = rs.field(2).toLongLong();
            if (rowGroup != groupID) {
                groupID = rowGroup;
                children.reset();
                // A row whose parent is not listed is not offered either.
                if (QTreeWidgetItem *group = groupOf.value(rowGroup))
                    children.emplace(*tvSections, group);
            }
            if (!children)
                continue;
            QTreeWidgetItem *type = children->add(
                NodeKey(u'T', rs.field(0).toLongLong()), modDatabase::NullToStr(rs.field(1)), true);
            TreeView::setUnfilled(type, rs.field(3).toInt() != 0);
        }
        children.reset();
        rs.close();
        snapshot.commit();
    });
}

void frmSelectSection::FillNode(QTreeWidgetItem *node)
{
    passOn("frmSelectSection:FillNode", [&] {
        const ui::ScreenWaitPointer wait;
        const FrozenTree frozen(*tvSections);
        const QString key = TreeView::keyOf(node);
        const bool recipes = key.startsWith(u'T');
        TreeLevel children(*tvSections, node);
        Recordset rs = modDatabase::GetRecordset(
            recipes ? RecipesOf(TreeView::numberOf(key)) : SectionsOf(TreeView::numberOf(key)));
        for (; !rs.isEOF(); rs.moveNext()) {
            QTreeWidgetItem *child
                = children.add(NodeKey(recipes ? u'R' : u'S', rs.field(0).toLongLong()),
                    modDatabase::NullToStr(rs.field(1)));
            if (recipes)
                TreeView::setUnfilled(child, rs.field(2).toInt() != 0);
        }
        rs.close();
    });
}

void frmSelectSection::tvSections_Expand(QTreeWidgetItem *node)
{
    report("frmSelectSection:tvSections_Expand", [&] { tvSections->fill(node); });
}

bool frmSelectSection::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is the keyboard's double click: it picks a section, and opens or closes other nodes.
    if (watched == tvSections && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QTreeWidgetItem *node = tvSections->selectedNode();
                node && !tvSections->selectedKey().startsWith(u'S'))
                node->setExpanded(!node->isExpanded());
            tvSections_DblClick();
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

void frmSelectSection::resizeEvent(QResizeEvent *event)
{
    Dialog::resizeEvent(event);
    Form_Resize();
}

void frmSelectSection::Form_Resize()
{
    report("frmSelectSection:Form_Resize", [&] {
        // The frame is the window system's: the client area is what the tree may fill.
        const QPoint origin = tvSections->pos();
        tvSections->resize(qMax(0, width() - origin.x()), qMax(0, height() - origin.y()));
    });
}

void frmSelectSection::tvSections_DblClick()
{
    report("frmSelectSection:tvSections_DblClick", [&] {
        const QString key = tvSections->selectedKey();
        if (!key.startsWith(u'S'))
            return;
        m_lngSectionID = TreeView::numberOf(key);
        closeFromCode(QDialog::Accepted);
    });
}

void frmSelectSection::cmdCancel_Click()
{
    report("frmSelectSection:cmdCancel_Click", [&] {
        m_lngSectionID = -1;
        closeFromCode(QDialog::Rejected);
    });
}

bool frmSelectSection::queryUnload(CloseReason reason)
{
    if (reason == CloseReason::User)
        m_lngSectionID = -1;
    return true;
}
