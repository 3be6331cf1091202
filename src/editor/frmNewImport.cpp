// Opening the editor with an imported recipe that is not stored yet.
#include "app/controls/ComboBox.h"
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

void frmNew::LoadDraft()
{
    passOn("frmNew:LoadDraft", [&] {
        const exchange::RecipeDraft &draft = *m_draft;
        modGeneral::SelectComboItem(*cmbGroup, m_draftGroupID);
        modGeneral::SelectComboItem(*cmbType, m_draftTypeID);

        // Names the lists have are shown as the lists hold them; the others wait for the save.
        QString name;
        const qint64 sourceID = ListEntries(ListEntries::Source).find(draft.source, &name);
        if (sourceID > 0) {
            modGeneral::SelectComboItem(*cmbSource, sourceID);
        } else {
            cmbSource->addEntry(draft.source, 0);
            modGeneral::SelectComboItem(*cmbSource, 0);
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
                held.unitID = qMax<qint64>(0, units.find(line.unit, &held.unitName));
                held.ingredientName = line.ingredient;
                held.ingredientID
                    = qMax<qint64>(0, ingredients.find(line.ingredient, &held.ingredientName));
                entry.lines.append(held);
            }
            arrSections.append(entry);
            AddSectionItem(entry.title);
        }
    });
}
