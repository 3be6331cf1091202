// Opening the editor with an imported recipe that is not stored yet.
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/modGeneral.h"
#include "core/Errors.h"
#include "editor/frmNew.h"
#include "exchange/ListEntries.h"

using namespace Qt::StringLiterals;
using exchange::ListEntries;

void frmNew::Prefill(const exchange::RecipeDraft &draft, qint64 groupID, qint64 typeID)
{
    m_draft = draft;
    m_draftGroupID = groupID;
    m_draftTypeID = typeID;
}

namespace {

// The key under which a name that the list does not have yet is offered: -2 for the first.
qint64 PendingKey(QStringList &pending, const QString &name)
{
    qsizetype index = pending.indexOf(name);
    if (index < 0) {
        pending.append(name);
        index = pending.size() - 1;
    }
    return -2 - index;
}

} // namespace

void frmNew::LoadDraft()
{
    passOn("frmNew:LoadDraft", [&] {
        const exchange::RecipeDraft &draft = *m_draft;
        modGeneral::SelectComboItem(*cmbGroup, m_draftGroupID);
        modGeneral::SelectComboItem(*cmbType, m_draftTypeID);

        // Names the lists have are shown as the lists hold them; the others wait for the save.
        QString name;
        qint64 sourceID = ListEntries(ListEntries::Source).find(draft.source, &name);
        if (sourceID <= 0) {
            m_pendingSource = draft.source;
            sourceID = 0;
        }
        txtRecipeTitle->setText(draft.title);

        ListEntries units(ListEntries::Unit);
        ListEntries ingredients(ListEntries::Ingredient);
        for (const exchange::DraftSection &section : draft.sections) {
            SectionEntry entry;
            entry.title = section.title;
            entry.instructions = section.instructions;
            for (const exchange::DraftLine &line : section.lines) {
                LineEntry held;
                held.amount = qint16(line.amount);
                held.unitName = line.unit;
                held.unitID = units.find(line.unit, &held.unitName);
                if (held.unitID <= 0)
                    held.unitID = PendingKey(m_pendingUnits, line.unit);
                held.ingredientName = line.ingredient;
                held.ingredientID = ingredients.find(line.ingredient, &held.ingredientName);
                if (held.ingredientID <= 0)
                    held.ingredientID = PendingKey(m_pendingIngredients, line.ingredient);
                entry.lines.append(held);
            }
            arrSections.append(entry);
            AddSectionItem(entry.title);
        }
        FillCmbSource();
        modGeneral::SelectComboItem(*cmbSource, sourceID);
        FillCmbUnit();
        FillLstIngredient();
    });
}

void frmNew::AddPendingUnits()
{
    for (qsizetype i = 0; i < m_pendingUnits.size(); ++i)
        cmbUnit->addEntry(m_pendingUnits.at(i), -2 - i);
}

void frmNew::AddPendingIngredients()
{
    for (qsizetype i = 0; i < m_pendingIngredients.size(); ++i)
        if (m_pendingIngredients.at(i).contains(txtFilter->text(), Qt::CaseInsensitive))
            ShowWholeText(lstIngredient->addItem(
                u"I"_s % QString::number(-2 - i), { m_pendingIngredients.at(i) }));
}

void frmNew::AddPendingSource()
{
    if (!m_pendingSource.isEmpty())
        cmbSource->addEntry(m_pendingSource, 0);
}
