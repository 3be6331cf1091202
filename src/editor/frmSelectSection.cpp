#include "editor/frmSelectSection.h"

#include "app/FormHelpers.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using modGeneral::TwipsToPixels;

namespace {

// The levels in order, each with its parent's key column. Every level is read with one query,
// ordered within its parent, so the tree costs four queries however many recipes there are.
struct Level
{
    const char16_t *sql;
    QChar prefix;
    QChar parentPrefix; // null for the roots
    bool bold;
};

const Level kLevels[] = {
    { u"SELECT groupID, name FROM [Group] ORDER BY name;", u'G', {}, true },
    { u"SELECT typeID, name, groupID FROM [Type] ORDER BY name;", u'T', u'G', true },
    { u"SELECT recipeID, title, typeID FROM [Recipe] ORDER BY title;", u'R', u'T', false },
    { u"SELECT [Section].sectionID, [Section].title, [RecipeSection].recipeID FROM [Section] "
      u"INNER JOIN [RecipeSection] ON [Section].sectionID = [RecipeSection].sectionID "
      u"WHERE [Section].title IS NOT NULL ORDER BY [RecipeSection].place;",
        u'S', u'R', false },
};

} // namespace

frmSelectSection::frmSelectSection(qint32 &lngSectionID, QWidget *parent)
    : Dialog(parent)
    , m_lngSectionID(lngSectionID)
    , tvSections(named(new TreeView(this), u"tvSections"_s))
    , cmdCancel(named(new QPushButton(u"Prekliči"_s, this), u"cmdCancel"_s))
{
    setObjectName(u"frmSelectSection"_s);
    setWindowTitle(u"Izbira obstoječega razdelka"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    cmdCancel->setAutoDefault(false);
    cmdCancel->hide();
    tvSections->move(0, 0);
    // Long names scroll sideways instead of being cut off.
    tvSections->header()->setStretchLastSection(false);
    tvSections->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setCancelButton(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectSection::cmdCancel_Click);
    connect(tvSections, &TreeView::dblClick, this, &frmSelectSection::tvSections_DblClick);
    tvSections->installEventFilter(this);
    resize(TwipsToPixels(6600), TwipsToPixels(6600));
    tvSections->setFocus();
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
        tvSections->setUpdatesEnabled(false);
        const auto updates = qScopeGuard([this] { tvSections->setUpdatesEnabled(true); });
        tvSections->removeAll();
        for (const Level &level : kLevels) {
            Recordset rs = modDatabase::GetRecordset(QString::fromUtf16(level.sql));
            for (; !rs.isEOF(); rs.moveNext()) {
                const QString key = level.prefix % QString::number(rs.field(0).toInt());
                const QString text = modDatabase::NullToStr(rs.field(1));
                if (level.parentPrefix.isNull())
                    tvSections->addNode(key, text, level.bold);
                else
                    tvSections->addChild(level.parentPrefix % QString::number(rs.field(2).toInt()),
                        key, text, level.bold);
            }
            rs.close();
        }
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
        m_lngSectionID = key.mid(1).toInt();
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
