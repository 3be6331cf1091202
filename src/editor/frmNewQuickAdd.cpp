// The "Dodaj..." buttons: a missing group, subgroup, source, unit or ingredient added on the spot.
#include "app/RecordType.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "editor/frmNew.h"
#include "lists/frmAddRecord.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Opens the record dialog for a new entry of that kind; the stored key, or -1.
qint64 AddRecord(QWidget *owner, RecordType rtMode, qint64 groupID = -1)
{
    frmAddRecord dialog(owner);
    dialog.rtMode = rtMode;
    dialog.lngID = -1;
    if (rtMode == rtType)
        dialog.lngGroupID = groupID;
    ui::runModal(dialog);
    return modGeneral::lngReturnID;
}

} // namespace

void frmNew::ConnectQuickAdd()
{
    connect(cmdGroupAdd, &QPushButton::clicked, this, &frmNew::cmdGroupAdd_Click);
    connect(cmdTypeAdd, &QPushButton::clicked, this, &frmNew::cmdTypeAdd_Click);
    connect(cmdSourceAdd, &QPushButton::clicked, this, &frmNew::cmdSourceAdd_Click);
    connect(cmdUnitAdd, &QPushButton::clicked, this, &frmNew::cmdUnitAdd_Click);
    connect(cmdIngredientAdd, &QPushButton::clicked, this, &frmNew::cmdIngredientAdd_Click);
}

void frmNew::AddComboRecord(
    const char *tag, RecordType rtMode, ComboBox *combo, void (frmNew::*filler)())
{
    report(tag, [&] {
        const ui::ScreenWaitPointer wait;
        const qint64 groupID
            = cmbGroup->currentIndex() < 0 ? -1 : cmbGroup->itemDataAt(cmbGroup->currentIndex());
        const qint64 before
            = combo->currentIndex() < 0 ? -1 : combo->itemDataAt(combo->currentIndex());
        const qint64 added = AddRecord(this, rtMode, groupID);
        (this->*filler)();
        modGeneral::SelectComboItem(*combo, added != -1 ? added : before);
        if (combo == cmbGroup)
            (cmbType->isEnabled() ? cmbType : cmbGroup)->setFocus();
        else if (combo == cmbType)
            cmbSource->setFocus();
        else if (combo == cmbSource)
            txtRecipeTitle->setFocus();
        else
            lstIngredient->setFocus();
    });
}

void frmNew::cmdGroupAdd_Click()
{
    AddComboRecord("frmNew:cmdGroupAdd_Click", rtGroup, cmbGroup, &frmNew::FillCmbGroup);
}

void frmNew::cmdTypeAdd_Click()
{
    AddComboRecord("frmNew:cmdTypeAdd_Click", rtType, cmbType, &frmNew::FillCmbType);
}

void frmNew::cmdSourceAdd_Click()
{
    AddComboRecord("frmNew:cmdSourceAdd_Click", rtSource, cmbSource, &frmNew::FillCmbSource);
}

void frmNew::cmdUnitAdd_Click()
{
    AddComboRecord("frmNew:cmdUnitAdd_Click", rtUnit, cmbUnit, &frmNew::FillCmbUnit);
}

void frmNew::cmdIngredientAdd_Click()
{
    report("frmNew:cmdIngredientAdd_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const QString before = lstIngredient->selectedKey();
        const qint64 added = AddRecord(this, rtIngredient);
        const QString key = added != -1 ? u"I"_s % QString::number(added) : before;
        FillLstIngredient();
        modGeneral::SelectListItem(*lstIngredient, key);
        lstIngredient->setFocus();
    });
}
