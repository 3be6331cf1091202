#include "lists/frmEditList.h"

#include "app/DialogLayout.h"
#include "app/FormHelpers.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/LikeNarrowing.h"
#include "data/modDatabase.h"
#include "lists/frmAddRecord.h"
#include "lists/frmChangeLink.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>
#include <limits>

using namespace Qt::StringLiterals;
using modGeneral::lngReturnID;
using modGeneral::TwipsToPixels;

frmEditList::frmEditList(QWidget *parent)
    : Dialog(parent)
    , m_txtFilter(named(new TextBox, u"txtFilter"_s))
    , m_lstRecords(named(new ListView, u"lstRecords"_s))
    , m_cmdEdit(named(new QPushButton(u"&Uredi..."_s), u"cmdEdit"_s))
    , m_cmdDelete(named(new QPushButton(u"&Izbriši"_s), u"cmdDelete"_s))
{
    setObjectName(u"frmEditList"_s);
    m_txtFilter->setMaxLength(50);
    m_lstRecords->addColumn(QString(), 3500);
    // The one column fills the list, so that a long name is not cut short at 3500 twips.
    m_lstRecords->header()->setStretchLastSection(true);

    auto *cmdAdd = named(new QPushButton(u"&Dodaj..."_s), u"cmdAdd"_s);
    auto *cmdCancel = named(HiddenButton(new QPushButton, this), u"cmdCancel"_s);
    // No button takes Enter: in the filter box it would otherwise open a dialog unasked.
    for (QPushButton *button : { cmdAdd, m_cmdEdit, m_cmdDelete })
        button->setAutoDefault(false);

    auto *filter = new QHBoxLayout;
    auto *lblFilter = named(new QLabel(u"&Filter:"_s), u"lblFilter"_s);
    lblFilter->setBuddy(m_txtFilter);
    filter->addWidget(lblFilter);
    filter->addWidget(m_txtFilter, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(m_cmdEdit);
    buttons->addWidget(m_cmdDelete);

    QVBoxLayout *layout = DialogLayout(this);
    layout->addLayout(filter);
    layout->addWidget(m_lstRecords, 1);
    layout->addLayout(buttons);

    setCancelButton(cmdCancel);
    setTabOrder(m_txtFilter, m_lstRecords);
    setTabOrder(m_lstRecords, cmdAdd);
    setTabOrder(cmdAdd, m_cmdEdit);
    setTabOrder(m_cmdEdit, m_cmdDelete);
    connect(m_txtFilter, &TextBox::change, this, &frmEditList::txtFilter_Change);
    connect(m_lstRecords, &QTreeWidget::currentItemChanged, this, &frmEditList::EnableControls);
    connect(m_lstRecords, &ListView::dblClick, this, &frmEditList::cmdEdit_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEditList::cmdAdd_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmEditList::cmdEdit_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmEditList::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditList::cmdCancel_Click);
    // Wide enough for the caption "Urejanje seznama sestavin" and a name of 50 letters.
    setFixedWidth(TwipsToPixels(6000));
    resize(width(), TwipsToPixels(5400));
}

void frmEditList::showEvent(QShowEvent *event)
{
    Dialog::showEvent(event);
    // Only a show caused by the program loads the list; restoring a minimised window keeps the
    // focus and the selection.
    if (!event->spontaneous())
        Form_Load();
}

void frmEditList::Form_Load()
{
    report("frmEditList:Form_Load", [&] {
        switch (rtMode) {
        case rtSource:
            setWindowTitle(u"Urejanje seznama virov"_s);
            m_lstRecords->setAccessibleName(u"Viri"_s);
            m_list = { u"[Source]"_s, u"sourceID"_s, u"[Recipe]"_s };
            m_strRelKey = u"recipeID"_s;
            break;
        case rtUnit:
            setWindowTitle(u"Urejanje seznama enot"_s);
            m_lstRecords->setAccessibleName(u"Enote"_s);
            m_list = { u"[Unit]"_s, u"unitID"_s, u"[SectionIngredient]"_s };
            m_strRelKey = u"sectionIngredientID"_s;
            break;
        case rtIngredient:
            setWindowTitle(u"Urejanje seznama sestavin"_s);
            m_lstRecords->setAccessibleName(u"Sestavine"_s);
            m_list = { u"[Ingredient]"_s, u"ingredientID"_s, u"[SectionIngredient]"_s };
            m_strRelKey = u"sectionIngredientID"_s;
            break;
        default:
            throw AppError::fromProgram(
                u"Seznama te vrste ni mogoče urejati: "_s + QString::number(rtMode));
        }
        m_txtFilter->setFocus();
        RefreshList();
        ui::RestoreScreenPointer();
    });
}

void frmEditList::RefreshList()
{
    passOn("frmEditList:RefreshList", [&] {
        const ui::WindowWaitPointer wait(this);
        m_lstRecords->setUpdatesEnabled(false);
        const auto thaw = qScopeGuard([this] { m_lstRecords->setUpdatesEnabled(true); });
        m_lstRecords->removeAll();
        m_narrowing = LikeNarrowing::fitsSharedConnection();
        // A file's list is read whole once and narrowed in memory on every key, by the same
        // LIKE; a server's LIKE follows its own collation, so its statement runs for each key.
        // The filter never holds an apostrophe; it is bound all the same. "%" and "_" in it
        // are wildcards, as the user of the old program knew them.
        Recordset rs = m_narrowing
            ? modDatabase::GetForwardRecordset(
                u"SELECT * FROM "_s % m_list.strTable % u" ORDER BY name;"_s)
            : modDatabase::GetForwardRecordset(
                u"SELECT * FROM "_s % m_list.strTable % u" WHERE name LIKE ? ORDER BY name;"_s,
                { FilterPattern() });
        // Every row read first, then all in one insertion: 20,000 insertions one by one cost
        // more than the query.
        int name = -1;
        for (int position = 0; position < rs.fieldCount(); ++position)
            if (rs.fieldName(position).compare(u"name"_s, Qt::CaseInsensitive) == 0)
                name = position;
        QStringList keys;
        QList<QStringList> rows;
        QStringList names;
        for (; !rs.isEOF(); rs.moveNext()) {
            // LIKE never matches a missing name.
            if (m_narrowing && rs.field(name).isNull())
                continue;
            keys.append(u"I"_s + QString::number(rs.field(0).toLongLong()));
            names.append(modDatabase::NullToStr(rs.field(name)));
            rows.append({ names.back() });
        }
        rs.close();
        if (m_narrowing) {
            m_names = LikeNarrowing(names);
            m_lstRecords->keepRows(keys, rows);
            m_lstRecords->showKeptRows(m_names.matching(FilterPattern()));
        } else {
            m_names = LikeNarrowing();
            m_lstRecords->addItems(keys, rows);
        }
        EnableControls();
    });
}

void frmEditList::ShowFiltered()
{
    passOn("frmEditList:ShowFiltered", [&] {
        m_lstRecords->setUpdatesEnabled(false);
        const auto thaw = qScopeGuard([this] { m_lstRecords->setUpdatesEnabled(true); });
        m_lstRecords->showKeptRows(m_names.matching(FilterPattern()));
        EnableControls();
    });
}

QString frmEditList::FilterPattern() const
{
    return u'%' + m_txtFilter->text() + u'%';
}

void frmEditList::EnableControls()
{
    const bool selected = m_lstRecords->selectedItem() != nullptr;
    m_cmdEdit->setEnabled(selected);
    m_cmdDelete->setEnabled(selected);
}

qint64 frmEditList::SelectedID() const
{
    const QString key = m_lstRecords->selectedKey();
    return key.isEmpty() ? -1 : ListView::numberOf(key);
}

void frmEditList::txtFilter_Change()
{
    report("frmEditList:txtFilter_Change", [&] {
        // The cleaned text has run this handler again, which refreshed the list.
        if (modGeneral::RemoveQuotes(*m_txtFilter))
            return;
        const QString key = m_lstRecords->selectedKey();
        if (m_narrowing)
            ShowFiltered();
        else
            RefreshList();
        modGeneral::SelectListItem(*m_lstRecords, key);
    });
}

void frmEditList::cmdAdd_Click()
{
    report("frmEditList:cmdAdd_Click", [&] {
        // Covers the opening of the dialog, whose Form_Load restores the pointer once it is ready
        // for input.
        const ui::ScreenWaitPointer wait;
        frmAddRecord dlg(this);
        dlg.rtMode = rtMode;
        dlg.lngID = -1;
        ui::runModal(dlg);
        // A stored entry becomes the selected one; after a cancel lngReturnID is -1 and the
        // earlier selection is kept. A new name that does not match the filter is not in the
        // refreshed list.
        const QString key = lngReturnID != -1 ? u"I"_s + QString::number(lngReturnID)
                                              : m_lstRecords->selectedKey();
        RefreshList();
        modGeneral::SelectListItem(*m_lstRecords, key);
    });
}

void frmEditList::cmdEdit_Click()
{
    report("frmEditList:cmdEdit_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const qint64 id = SelectedID();
        if (id == -1)
            return;
        frmAddRecord dlg(this);
        dlg.rtMode = rtMode;
        dlg.lngID = id;
        ui::runModal(dlg);
        const QString key = m_lstRecords->selectedKey();
        RefreshList();
        modGeneral::SelectListItem(*m_lstRecords, key);
    });
}

void frmEditList::cmdDelete_Click()
{
    report("frmEditList:cmdDelete_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        const qint64 id = SelectedID();
        if (id == -1)
            return;
        if (!ui::ask(this, u"Ali res želite izbrisati zapis?"_s))
            return;
        const QString strID = QString::number(id);
        Recordset uses = modDatabase::GetRecordset(u"SELECT COUNT("_s % m_strRelKey % u") FROM "_s
            % m_list.strRelTable % u" WHERE "_s % m_list.strFieldID % u" = "_s % strID % u';');
        const qint64 count = uses.field(0).toLongLong();
        uses.close();
        if (count > 0) {
            frmChangeLink dlg(this);
            dlg.intCount = qint32(qMin<qint64>(count, std::numeric_limits<qint32>::max()));
            dlg.lngID = id;
            dlg.strTable = m_list.strTable;
            dlg.strFieldID = m_list.strFieldID;
            dlg.strRelTable = m_list.strRelTable;
            const ui::ScreenWaitPointer waitForDialog;
            // On confirmation the dialog has moved the uses and deleted the entry.
            ui::runModal(dlg);
        } else {
            Recordset rs = modDatabase::GetRecordset(u"SELECT * FROM "_s % m_list.strTable
                % u" WHERE "_s % m_list.strFieldID % u" = "_s % strID % u';');
            rs.deleteCurrent();
            rs.close();
        }
        RefreshList();
    });
}

void frmEditList::cmdCancel_Click()
{
    // Additions, edits and deletions were stored as they were made, so closing with Rejected takes
    // none of them back.
    report("frmEditList:cmdCancel_Click", [&] { closeFromCode(QDialog::Rejected); });
}
