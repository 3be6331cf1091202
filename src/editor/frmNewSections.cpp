// The section list: check, add, copy from another recipe, delete, move, switch.
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "editor/frmNew.h"
#include "editor/frmSelectSection.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Keeps the section list, arrSections and the controls in step while sections are added, copied
// in, deleted, moved or switched. A recipe starts without a list, its one section living in the
// controls; a second section creates the list, and deleting down to one dissolves it. Before
// another section is shown, the current one is checked and stored, except when it is being
// deleted. itmCurrentSection marks the row whose section the controls hold, and title changes are
// written to that row, so it must be moved or cleared before the controls are filled anew.
const QString kNewSection = u"Novi razdelek"_s;

} // namespace

// A title is required in a list and forbidden without one, so booSectionList must already have the
// value the check is meant for. Only the shown section is looked at.
bool frmNew::CheckSection()
{
    return passOn("frmNew:CheckSection", [&] {
        const QString title = txtSectionTitle->text().trimmed();
        if (booSectionList && title.isEmpty()) {
            ui::inform(this, u"Vpišite naslov razdelka!"_s);
            return false;
        }
        if (!booSectionList && !title.isEmpty()) {
            ui::inform(this, u"Izbrišite naslov razdelka!"_s);
            return false;
        }
        if (lstSectionIngredient->topLevelItemCount() == 0) {
            ui::inform(this, u"Vnesite sestavine razdelka!"_s);
            return false;
        }
        return true;
    });
}

void frmNew::CopySection(int intFrom, int intIndex)
{
    passOn("frmNew:CopySection", [&] {
        if (intFrom < 1 || intFrom >= arrSections.size() || intIndex < 1
            || intIndex >= arrSections.size())
            throw AppError::fromProgram(u"Razdelka %1 ali %2 ni."_s.arg(intFrom).arg(intIndex));
        arrSections[intIndex] = arrSections.at(intFrom);
    });
}

// Turns a row into its place in arrSections: row 0 gives 1. A null or unknown item gives 0, since
// Qt answers -1 for it.
int frmNew::IndexOf(QTreeWidgetItem *item) const
{
    return lstSections->indexOfTopLevelItem(item) + 1;
}

QTreeWidgetItem *frmNew::AddSectionItem(const QString &title)
{
    // Items are told apart by themselves, never by their titles, which may repeat.
    return ShowWholeText(
        lstSections->addItem(u"K"_s % QString::number(++m_nextSectionKey), { title }));
}

void frmNew::MakeCurrentSection(QTreeWidgetItem *item)
{
    lstSections->selectItem(item);
    itmCurrentSection = item;
}

void frmNew::cmdSectionAdd_Click()
{
    report("frmNew:cmdSectionAdd_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        const bool wasList = booSectionList;
        // Set before the check, so that a section still without a title must get one before it
        // becomes part of a list. A failed check puts the old value back.
        booSectionList = true;
        if (!CheckSection()) {
            booSectionList = wasList;
        } else if (lstSections->topLevelItemCount() == 0) {
            // The filler, the section in the controls and the new one: StoreSection(1) fills the
            // middle entry, and the new one stays empty until it is stored.
            arrSections = { SectionEntry {}, SectionEntry {}, SectionEntry {} };
            AddSectionItem(txtSectionTitle->text());
            QTreeWidgetItem *added = AddSectionItem(kNewSection);
            StoreSection(1);
            DisplaySection(-1);
            txtSectionTitle->setText(kNewSection);
            MakeCurrentSection(added);
        } else {
            arrSections.append(SectionEntry {});
            QTreeWidgetItem *added = AddSectionItem(kNewSection);
            StoreSection(IndexOf(lstSections->selectedItem()));
            // Comes after StoreSection, which needs the old selection, and before DisplaySection,
            // which would otherwise blank the title of the old row.
            MakeCurrentSection(added);
            DisplaySection(-1);
            txtSectionTitle->setText(kNewSection);
        }
        txtSectionTitle->setFocus();
        EnableControls();
    });
}

void frmNew::cmdSectionSelect_Click()
{
    report("frmNew:cmdSectionSelect_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const bool wasList = booSectionList;
        booSectionList = true;
        const auto finish = [&] {
            txtSectionTitle->setFocus();
            // The focus comes back with the window's activation, which keeps a selection as it
            // was: the title is selected here, as on entering the box.
            txtSectionTitle->selectAll();
            EnableControls();
        };
        if (!CheckSection()) {
            booSectionList = wasList;
            finish();
            return;
        }
        lngSectionID = -1;
        {
            frmSelectSection picker(lngSectionID, this);
            ui::runModal(picker);
        }
        if (lngSectionID == -1) {
            booSectionList = wasList;
            finish();
            return;
        }
        if (lstSections->topLevelItemCount() == 0) {
            arrSections = { SectionEntry {}, SectionEntry {} };
            AddSectionItem(txtSectionTitle->text());
            StoreSection(1);
        } else {
            StoreSection(IndexOf(itmCurrentSection));
        }
        LoadSection(lngSectionID);
        QTreeWidgetItem *copy = lstSections->topLevelItem(int(arrSections.size()) - 2);
        MakeCurrentSection(copy);
        DisplaySection(IndexOf(copy));
        finish();
    });
}

void frmNew::cmdSectionDelete_Click()
{
    report("frmNew:cmdSectionDelete_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        if (itmCurrentSection) {
            if (!ui::ask(this, u"Ali res želite izbrisati razdelek?"_s))
                return;
            const int n = lstSections->topLevelItemCount();
            const int k = IndexOf(itmCurrentSection);
            if (n == 2) {
                itmCurrentSection = nullptr;
                // Shows the section that remains: 3 - 1 is 2 and 3 - 2 is 1. Its title is cleared
                // next, because CheckSection refuses one on a recipe without a list.
                DisplaySection(3 - k);
                txtSectionTitle->clear();
                lstSections->removeAll();
                arrSections = { SectionEntry {} };
                booSectionList = false;
            } else {
                // Closes the gap by moving later sections and titles up one place. With n = 4 and
                // k = 2, section 3 goes to 2 and 4 to 3, and then the last row is removed.
                for (int i = k; i < n; ++i) {
                    CopySection(i + 1, i);
                    SetItemText(
                        lstSections->topLevelItem(i - 1), 0, lstSections->topLevelItem(i)->text(0));
                }
                itmCurrentSection = nullptr;
                delete lstSections->takeTopLevelItem(n - 1);
                // There were n + 1 entries with the filler; keeping n drops the last one, which
                // has been copied up by now.
                arrSections.resize(n);
                QTreeWidgetItem *first = lstSections->topLevelItem(0);
                itmCurrentSection = first;
                DisplaySection(1);
                lstSections->selectItem(first);
            }
        }
        EnableControls();
    });
}

void frmNew::MoveSection(int intStep)
{
    if (!itmCurrentSection || !CheckSection())
        return;
    const int k = IndexOf(itmCurrentSection);
    const int other = k + intStep;
    if (other < 1 || other > lstSections->topLevelItemCount())
        return;
    // One copy is enough for the swap, as the current section is held by the controls. Moving
    // section 2 up copies entry 1 to 2; entry 1 is out of date until the next StoreSection writes
    // the controls there.
    CopySection(other, k);
    QTreeWidgetItem *otherItem = lstSections->topLevelItem(other - 1);
    const QString text = otherItem->text(0);
    SetItemText(otherItem, 0, itmCurrentSection->text(0));
    SetItemText(itmCurrentSection, 0, text);
    MakeCurrentSection(otherItem);
}

void frmNew::cmdSectionUp_Click()
{
    report("frmNew:cmdSectionUp_Click", [&] { MoveSection(-1); });
}

void frmNew::cmdSectionDown_Click()
{
    report("frmNew:cmdSectionDown_Click", [&] { MoveSection(1); });
}

void frmNew::lstSections_ItemClick()
{
    report("frmNew:lstSections_ItemClick", [&] {
        QTreeWidgetItem *selected = lstSections->selectedItem();
        if (selected && selected != itmCurrentSection) {
            if (CheckSection()) {
                // Still the old row here, so the controls go back to the section they came from.
                StoreSection(IndexOf(itmCurrentSection));
                itmCurrentSection = selected;
                DisplaySection(IndexOf(selected));
            } else {
                // The refused section stays in the controls, so the selection returns to its row.
                lstSections->selectItem(itmCurrentSection);
            }
        }
        EnableControls();
    });
}

// Without a list itmCurrentSection is null and the title has no row to update.
void frmNew::txtSectionTitle_Change()
{
    report("frmNew:txtSectionTitle_Change", [&] {
        if (itmCurrentSection)
            SetItemText(itmCurrentSection, 0, txtSectionTitle->text());
    });
}
