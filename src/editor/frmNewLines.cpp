// The ingredient lines of the shown section and the line editor beside them.
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "editor/frmNew.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// Edits one ingredient line at a time: add and edit fill the fields beside the list and enable
// them, OK checks them and writes them to a row of lstSectionIngredient, and cancel disables them
// again. itmEditedLine tells the two modes apart: when it is null OK appends a row, otherwise OK
// overwrites that row. Columns 0 to 4 of a row hold the amount, unit name, ingredient name, unit
// key and ingredient key. The rows are the working copy of the shown section; nothing here writes
// to arrSections or the database.
void frmNew::EnableIngredient(bool booEnable)
{
    passOn("frmNew:EnableIngredient", [&] {
        for (QWidget *control : std::initializer_list<QWidget *> { txtAmount, cmbUnit, cmdUnitAdd,
                 lstIngredient, cmdIngredientAdd, txtFilter, cmdIngredientOk, cmdIngredientCancel })
            control->setEnabled(booEnable);
        // Esc drops the line while one is being written, and cancels the recipe otherwise.
        setCancelButton(booEnable ? cmdIngredientCancel : cmdCancel);
    });
}

void frmNew::InitSectionIngredient()
{
    passOn("frmNew:InitSectionIngredient", [&] {
        txtFilter->clear();
        if (!itmEditedLine) {
            txtAmount->setMaxLength(kAmountDigits);
            txtAmount->clear();
            cmbUnit->selectIndex(-1);
            if (lstIngredient->topLevelItemCount() > 0)
                lstIngredient->selectItem(lstIngredient->topLevelItem(0));
            return;
        }
        // The box would cut a longer stored amount to what can be typed.
        const QString amount = itmEditedLine->text(0);
        txtAmount->setMaxLength(qMax(kAmountDigits, int(amount.size())));
        txtAmount->setText(amount);
        modGeneral::SelectComboItem(*cmbUnit, itmEditedLine->text(3).toLongLong());
        modGeneral::SelectListItem(*lstIngredient, u"I"_s % itmEditedLine->text(4));
    });
}

bool frmNew::CheckSectionIngredient()
{
    return passOn("frmNew:CheckSectionIngredient", [&] {
        const QString amount = txtAmount->text().trimmed();
        // Four digits at most, where the box stops typing; the amount is a 16-bit number. A line's
        // stored amount, which may be longer, stays valid as it is.
        const bool storedAmount = itmEditedLine && amount == itmEditedLine->text(0);
        if (amount.isEmpty() || (amount.size() > kAmountDigits && !storedAmount)
            || !modGeneral::IsNumeric(amount)) {
            ui::inform(this, u"Vnesite veljavno količino!"_s);
            return false;
        }
        if (cmbUnit->currentIndex() < 0) {
            ui::inform(this, u"Izberite enoto!"_s);
            return false;
        }
        if (!lstIngredient->selectedItem()) {
            ui::inform(this, u"Izberite sestavino!"_s);
            return false;
        }
        return true;
    });
}

void frmNew::FillLstIngredient()
{
    passOn("frmNew:FillLstIngredient", [&] {
        lstIngredient->removeAll();
        // The filter text is bound, not pasted into the statement.
        Recordset rs = modDatabase::GetForwardRecordset(
            u"SELECT ingredientID, name FROM [Ingredient] WHERE name LIKE ? ORDER BY name;"_s,
            { QVariant(u"%"_s % txtFilter->text() % u"%"_s) });
        // Every ingredient of the cookbook: inserted and measured at once, not row by row.
        QStringList keys;
        QList<QStringList> rows;
        for (; !rs.isEOF(); rs.moveNext()) {
            keys.append(u"I"_s % QString::number(rs.field(u"ingredientID"_s).toLongLong()));
            rows.append({ modDatabase::NullToStr(rs.field(u"name"_s)) });
        }
        rs.close();
        lstIngredient->addItems(keys, rows);
        lstIngredient->widenToContents();
        AddPendingIngredients();
    });
}

void frmNew::cmdSectionIngredientAdd_Click()
{
    report("frmNew:cmdSectionIngredientAdd_Click", [&] {
        // Cleared before InitSectionIngredient, because OK and cancel leave the pointer set; an
        // earlier line would otherwise be loaded and then overwritten.
        itmEditedLine = nullptr;
        InitSectionIngredient();
        EnableIngredient(true);
        txtAmount->setFocus();
        EnableControls();
    });
}

void frmNew::cmdSectionIngredientEdit_Click()
{
    report("frmNew:cmdSectionIngredientEdit_Click", [&] {
        QTreeWidgetItem *line = lstSectionIngredient->selectedItem();
        if (!line)
            return;
        itmEditedLine = line;
        InitSectionIngredient();
        EnableIngredient(true);
        txtAmount->setFocus();
    });
}

void frmNew::cmdSectionIngredientDelete_Click()
{
    report("frmNew:cmdSectionIngredientDelete_Click", [&] {
        QTreeWidgetItem *line = lstSectionIngredient->selectedItem();
        if (line) {
            // A line being changed that is deleted is added anew when it is confirmed.
            if (line == itmEditedLine)
                itmEditedLine = nullptr;
            delete line;
        }
        EnableControls();
    });
}

void frmNew::cmdIngredientOk_Click()
{
    report("frmNew:cmdIngredientOk_Click", [&] { ConfirmLine(); });
}

bool frmNew::ConfirmLine()
{
    return passOn("frmNew:ConfirmLine", [&] {
        if (!CheckSectionIngredient())
            return false;
        QTreeWidgetItem *line = itmEditedLine;
        if (!line)
            line = lstSectionIngredient->addItem(
                u"L"_s % QString::number(lstSectionIngredient->topLevelItemCount() + 1),
                QStringList(5));
        const QTreeWidgetItem *ingredient = lstIngredient->selectedItem();
        line->setText(0, txtAmount->text().trimmed());
        line->setText(1, cmbUnit->currentText());
        line->setText(2, ingredient->text(0));
        line->setText(3, QString::number(cmbUnit->itemDataAt(cmbUnit->currentIndex())));
        line->setText(4, ListView::keyOf(ingredient).mid(1));
        ShowWholeText(line);
        EnableIngredient(false);
        cmdSectionIngredientAdd->setFocus();
        EnableControls();
        return true;
    });
}

// The row needs no undoing, as changes reach it only in cmdIngredientOk_Click. itmEditedLine may
// stay set, since add and edit both assign it anew.
void frmNew::cmdIngredientCancel_Click()
{
    report("frmNew:cmdIngredientCancel_Click", [&] {
        EnableIngredient(false);
        cmdSectionIngredientAdd->setFocus();
        EnableControls();
    });
}

void frmNew::txtFilter_Change()
{
    report("frmNew:txtFilter_Change", [&] {
        // The cleaned text has run this handler again.
        if (modGeneral::RemoveQuotes(*txtFilter))
            return;
        const QString selected = lstIngredient->selectedKey();
        FillLstIngredient();
        modGeneral::SelectListItem(*lstIngredient, selected);
        // A whole name typed is the ingredient meant, not the first one that holds it.
        const QString typed = txtFilter->text().simplified();
        for (int i = 0; !typed.isEmpty() && i < lstIngredient->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lstIngredient->topLevelItem(i);
            if (item->text(0).simplified().compare(typed, Qt::CaseInsensitive) == 0) {
                lstIngredient->selectItem(item);
                break;
            }
        }
    });
}
