// Opening the editor: the drop-down lists, a stored recipe and the section controls.
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "data/modDatabase.h"
#include "editor/RecipeVersion.h"
#include "editor/frmNew.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

void FillCombo(ComboBox &combo, const QString &sql, const QString &keyColumn)
{
    combo.removeAll();
    Recordset rs = modDatabase::GetForwardRecordset(sql);
    for (; !rs.isEOF(); rs.moveNext())
        combo.addEntry(
            modDatabase::NullToStr(rs.field(u"name"_s)), rs.field(keyColumn).toLongLong());
    rs.close();
}

qint64 SelectedData(const ComboBox &combo)
{
    return combo.currentIndex() < 0 ? -1 : combo.itemDataAt(combo.currentIndex());
}

} // namespace

QTreeWidgetItem *frmNew::ShowWholeText(QTreeWidgetItem *item)
{
    if (auto *list = qobject_cast<ListView *>(item->treeWidget()))
        list->widenToItem(item);
    return item;
}

void frmNew::SetItemText(QTreeWidgetItem *item, int column, const QString &text)
{
    item->setText(column, text);
    ShowWholeText(item);
}

void frmNew::Form_Load()
{
    report("frmNew:Form_Load", [&] {
        modGeneral::lngReturnID = -1;
        // The load fills the window while the caller's wait pointer shows; the user then works.
        const auto restore = qScopeGuard([] { ui::RestoreScreenPointer(); });
        lngCurrentGroupID = -1;
        cmbType->setEnabled(false);
        cmdTypeAdd->setEnabled(false);
        arrSections = { SectionEntry {} };
        FillCmbGroup();
        FillCmbSource();
        FillCmbUnit();
        FillLstIngredient();
        EnableIngredient(false);
        const auto enable = qScopeGuard([this] { EnableControls(); });
        itmCurrentSection = nullptr;
        booSectionList = false;
        if (lngRecipeID < 0 && !m_draft)
            return;
        if (lngRecipeID < 0) {
            LoadDraft();
        } else {
            m_loadedVersion = RecipeVersion::Of(lngRecipeID);
            LoadRecipe(lngRecipeID);
            Recordset rs = modDatabase::GetRecordset(u"SELECT sectionID FROM [RecipeSection] "
                                                     u"WHERE recipeID = "_s
                % QString::number(lngRecipeID) % u" ORDER BY place;"_s);
            for (; !rs.isEOF(); rs.moveNext())
                LoadSection(rs.field(u"sectionID"_s).toLongLong());
            rs.close();
        }
        if (arrSections.size() > 2) {
            itmCurrentSection = lstSections->selectedItem();
            DisplaySection(IndexOf(itmCurrentSection));
            booSectionList = true;
        } else {
            DisplaySection(1);
            arrSections = { SectionEntry {} };
            lstSections->removeAll();
        }
    });
}

void frmNew::LoadRecipe(qint64 recipeID)
{
    passOn("frmNew:LoadRecipe", [&] {
        Recordset rs = modDatabase::GetRecordset(
            u"SELECT [Type].groupID, Recipe.* FROM [Recipe] INNER JOIN [Type] ON "
            u"[Type].typeID = [Recipe].typeID WHERE recipeID = "_s
            % QString::number(recipeID) % u";"_s);
        if (rs.isEOF())
            throw AppError::fromProgram(u"Recept %1 ne obstaja."_s.arg(recipeID));
        modGeneral::SelectComboItem(*cmbGroup, rs.field(u"groupID"_s).toLongLong());
        modGeneral::SelectComboItem(*cmbType, rs.field(u"typeID"_s).toLongLong());
        modGeneral::SelectComboItem(*cmbSource, rs.field(u"sourceID"_s).toLongLong());
        txtRecipeTitle->setText(modDatabase::NullToStr(rs.field(u"title"_s)));
        rs.close();
    });
}

void frmNew::LoadSection(qint64 sectionID)
{
    passOn("frmNew:LoadSection", [&] {
        const QString id = QString::number(sectionID);
        Recordset rs = modDatabase::GetRecordset(
            u"SELECT title, instructions FROM [Section] WHERE sectionID = "_s % id % u";"_s);
        if (rs.isEOF())
            throw AppError::fromProgram(u"Razdelek %1 ne obstaja."_s.arg(sectionID));
        const QVariant instructions = rs.field(u"instructions"_s);
        if (instructions.isNull())
            throw AppError::fromProgram(u"Razdelek %1 nima poteka dela."_s.arg(sectionID));
        SectionEntry entry;
        entry.title = modDatabase::NullToStr(rs.field(u"title"_s));
        entry.instructions = instructions.toString().trimmed();
        Recordset lines = modDatabase::GetRecordset(
            u"SELECT [SectionIngredient].amount, [Ingredient].ingredientID, [Ingredient].name AS "
            u"ingredientName, [Unit].unitID, [Unit].name AS unitName FROM ([SectionIngredient] "
            u"INNER JOIN [Ingredient] ON [Ingredient].ingredientID = "
            u"[SectionIngredient].ingredientID) INNER JOIN [Unit] ON Unit.unitID = "
            u"[SectionIngredient].unitID WHERE sectionID = "_s
            % id % u";"_s);
        for (; !lines.isEOF(); lines.moveNext())
            entry.lines.append(
                { qint16(lines.field(u"amount"_s).toInt()), lines.field(u"unitID"_s).toLongLong(),
                    modDatabase::NullToStr(lines.field(u"unitName"_s)),
                    lines.field(u"ingredientID"_s).toLongLong(),
                    modDatabase::NullToStr(lines.field(u"ingredientName"_s)) });
        lines.close();
        arrSections.append(entry);
        AddSectionItem(entry.title);
        rs.close();
    });
}

void frmNew::DisplaySection(int intIndex)
{
    passOn("frmNew:DisplaySection", [&] {
        // A line being changed goes with its section, and its editor closes unchanged.
        if (itmEditedLine) {
            itmEditedLine = nullptr;
            EnableIngredient(false);
        }
        lstSectionIngredient->removeAll();
        if (intIndex == -1) {
            txtSectionTitle->clear();
            txtInstructions->clear();
            return;
        }
        if (intIndex < 1 || intIndex >= arrSections.size())
            throw AppError::fromProgram(u"Razdelka %1 ni."_s.arg(intIndex));
        const SectionEntry &section = arrSections.at(intIndex);
        txtSectionTitle->setText(section.title);
        txtInstructions->setText(section.instructions);
        for (qsizetype i = 1; i < section.lines.size(); ++i) {
            const LineEntry &line = section.lines.at(i);
            ShowWholeText(lstSectionIngredient->addItem(u"L"_s % QString::number(i),
                { QString::number(line.amount), line.unitName, line.ingredientName,
                    QString::number(line.unitID), QString::number(line.ingredientID) }));
        }
    });
}

SectionEntry frmNew::SectionFromControls() const
{
    SectionEntry section;
    section.title = txtSectionTitle->text();
    section.instructions = txtInstructions->text();
    for (int i = 0; i < lstSectionIngredient->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lstSectionIngredient->topLevelItem(i);
        section.lines.append({ qint16(item->text(0).toInt()), item->text(3).toLongLong(),
            item->text(1), item->text(4).toLongLong(), item->text(2) });
    }
    return section;
}

// Replaces the whole entry with what the controls hold, so intIndex must be the place of the
// section being shown. IndexOf gives 0 for an item not in the list, and that throws here instead
// of overwriting the filler.
void frmNew::StoreSection(int intIndex)
{
    passOn("frmNew:StoreSection", [&] {
        if (intIndex < 1 || intIndex >= arrSections.size())
            throw AppError::fromProgram(u"Razdelka %1 ni."_s.arg(intIndex));
        arrSections[intIndex] = SectionFromControls();
    });
}

RecipeEntry frmNew::CurrentRecipe() const
{
    RecipeEntry recipe;
    recipe.typeID = SelectedData(*cmbType);
    recipe.sourceID = SelectedData(*cmbSource);
    recipe.sourceName = cmbSource->currentText();
    recipe.title = txtRecipeTitle->text();
    recipe.booSectionList = booSectionList;
    if (booSectionList)
        recipe.sections = arrSections;
    else
        recipe.sections.append(SectionFromControls());
    return recipe;
}

void frmNew::FillCmbGroup()
{
    passOn("frmNew:FillCmbGroup",
        [&] { FillCombo(*cmbGroup, u"SELECT * FROM [Group] ORDER BY name;"_s, u"groupID"_s); });
}

// Lists the types of lngCurrentGroupID, which cmbGroup_Click sets beforehand.
void frmNew::FillCmbType()
{
    passOn("frmNew:FillCmbType", [&] {
        FillCombo(*cmbType,
            u"SELECT * FROM [Type] WHERE groupID = "_s % QString::number(lngCurrentGroupID)
                % u" ORDER BY name;"_s,
            u"typeID"_s);
    });
}

void frmNew::FillCmbSource()
{
    passOn("frmNew:FillCmbSource", [&] {
        FillCombo(*cmbSource, u"SELECT * FROM [Source] ORDER BY name;"_s, u"sourceID"_s);
        AddPendingSource();
    });
}

void frmNew::FillCmbUnit()
{
    passOn("frmNew:FillCmbUnit", [&] {
        FillCombo(*cmbUnit, u"SELECT * FROM [Unit] ORDER BY name;"_s, u"unitID"_s);
        AddPendingUnits();
    });
}

// Goes by the selections alone. Up and down stay enabled at the ends of the list, where
// MoveSection returns without a change.
void frmNew::EnableControls()
{
    passOn("frmNew:EnableControls", [&] {
        const bool section = lstSections->selectedItem() != nullptr;
        cmdSectionDelete->setEnabled(section);
        cmdSectionUp->setEnabled(section);
        cmdSectionDown->setEnabled(section);
        const bool line = lstSectionIngredient->selectedItem() != nullptr;
        cmdSectionIngredientEdit->setEnabled(line);
        cmdSectionIngredientDelete->setEnabled(line);
    });
}

void frmNew::cmbGroup_Click()
{
    report("frmNew:cmbGroup_Click", [&] {
        const qint64 groupID = SelectedData(*cmbGroup);
        if (groupID != -1 && groupID != lngCurrentGroupID) {
            lngCurrentGroupID = groupID;
            FillCmbType();
        }
        cmbType->setEnabled(cmbGroup->currentIndex() >= 0);
        cmdTypeAdd->setEnabled(cmbGroup->currentIndex() >= 0);
    });
}

bool frmNew::queryUnload(CloseReason reason)
{
    // cmdOK_Click and cmdCancel_Click have put their own question before closing from code.
    if (reason == CloseReason::Code)
        return true;
    // Starts as false, so the window stays open unless the question is answered with yes.
    bool close = false;
    report("frmNew:Form_QueryUnload", [&] {
        close = ui::ask(this, u"Ali res želite preklicati vnešene podatke?"_s);
        if (close)
            modGeneral::lngReturnID = -1;
    });
    return close;
}

void frmNew::closeEvent(QCloseEvent *event)
{
    // The question has been asked already: the cancel button would ask it again.
    if (queryUnload(CloseReason::User)) {
        QDialog::reject();
        event->accept();
    } else {
        event->ignore();
    }
}
