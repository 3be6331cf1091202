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
#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

// The levels below the groups. Each is read with one query, so the tree costs four queries
// however many recipes there are; the rows come ordered by their parent's key first, so the
// children of one parent come together and join it in one step.
struct Level
{
    const char16_t *sql;
    QChar prefix;
    bool bold;
};

const Level kLevelsBelowGroups[] = {
    { u"SELECT typeID, name, groupID FROM [Type] ORDER BY groupID, name;", u'T', true },
    { u"SELECT recipeID, title, typeID FROM [Recipe] ORDER BY typeID, title;", u'R', false },
    { u"SELECT [Section].sectionID, [Section].title, [RecipeSection].recipeID FROM [Section] "
      u"INNER JOIN [RecipeSection] ON [Section].sectionID = [RecipeSection].sectionID "
      u"WHERE [Section].title IS NOT NULL "
      u"ORDER BY [RecipeSection].recipeID, [RecipeSection].place;",
        u'S', false },
};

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
        // One read transaction: the four levels show one state of the database.
        modDatabase::Transaction snapshot;
        tvSections->removeAll();
        TreeLevel groupNodes(*tvSections, nullptr);
        // The nodes of the level above by their row's key, for the next level to find its parents.
        QHash<qint64, QTreeWidgetItem *> parents;
        Recordset groups
            = modDatabase::GetRecordset(u"SELECT groupID, name FROM [Group] ORDER BY name;"_s);
        parents.reserve(groups.recordCount());
        for (; !groups.isEOF(); groups.moveNext()) {
            const qint64 groupID = groups.field(0).toLongLong();
            parents.insert(groupID,
                groupNodes.add(
                    NodeKey(u'G', groupID), modDatabase::NullToStr(groups.field(1)), true));
        }
        groups.close();
        for (const Level &level : kLevelsBelowGroups) {
            const bool last = &level == &kLevelsBelowGroups[std::size(kLevelsBelowGroups) - 1];
            QHash<qint64, QTreeWidgetItem *> nodes;
            Recordset rs = modDatabase::GetRecordset(QString::fromUtf16(level.sql));
            if (!last)
                nodes.reserve(rs.recordCount());
            std::optional<TreeLevel> children;
            std::optional<qint64> parentID;
            for (; !rs.isEOF(); rs.moveNext()) {
                const qint64 rowParent = rs.field(2).toLongLong();
                if (rowParent != parentID) {
                    parentID = rowParent;
                    children.reset();
                    // A row whose parent is not listed is not offered either.
                    if (QTreeWidgetItem *parent = parents.value(rowParent))
                        children.emplace(*tvSections, parent);
                }
                if (!children)
                    continue;
                const qint64 id = rs.field(0).toLongLong();
                QTreeWidgetItem *node = children->add(
                    NodeKey(level.prefix, id), modDatabase::NullToStr(rs.field(1)), level.bold);
                if (!last)
                    nodes.insert(id, node);
            }
            children.reset();
            rs.close();
            parents.swap(nodes);
        }
        snapshot.commit();
    });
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
