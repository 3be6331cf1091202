// Checking, saving and cancelling the whole recipe.
#include "app/RecordType.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "editor/RecipeStore.h"
#include "editor/RecipeVersion.h"
#include "editor/frmNew.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// Checks the recipe, hands it to RecipeStore and closes the editor, or closes it without saving.
// The checks stop at the first one that fails and end with the shown section; the other sections
// passed CheckSection when the user left them or came from the database. The stored key or -1 goes
// back through modGeneral::lngReturnID.
bool frmNew::CheckRecipe()
{
    return passOn("frmNew:CheckRecipe", [&] {
        const auto refuse = [this](const QString &message) {
            ui::inform(this, message);
            return false;
        };
        if (cmbGroup->currentIndex() < 0)
            return refuse(u"Izberite skupino recepta!"_s);
        if (cmbType->currentIndex() < 0)
            return refuse(u"Izberite podskupino recepta!"_s);
        if (cmbSource->currentIndex() < 0)
            return refuse(u"Izberite vir recepta!"_s);
        if (txtRecipeTitle->text().trimmed().isEmpty())
            return refuse(u"Vpišite naslov recepta!"_s);
        return CheckSection();
    });
}

void frmNew::cmdOK_Click()
{
    report("frmNew:cmdOK_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        // A line still being written belongs to the recipe: it is taken over first, as its own
        // "Potrdi" would.
        if (cmdIngredientOk->isEnabled() && !ConfirmLine())
            return;
        if (!ui::ask(this, u"Ali res želite shraniti recept?"_s))
            return;
        if (!CheckRecipe())
            return;
        if (QTreeWidgetItem *selected = lstSections->selectedItem())
            StoreSection(IndexOf(selected));
        const std::optional<qint64> target = SaveTarget();
        if (!target)
            return;
        const RecipeEntry recipe = CurrentRecipe();
        if (const QString missing = RecipeVersion::MissingReferences(recipe); !missing.isEmpty()) {
            ui::inform(this, missing);
            return;
        }
        // On failure nothing is stored and everything entered stays for a second try.
        modGeneral::lngReturnID = RecipeStore::SaveRecipe(*target, recipe);
        closeFromCode(QDialog::Accepted);
    });
}

std::optional<qint64> frmNew::SaveTarget()
{
    return passOn("frmNew:SaveTarget", [&]() -> std::optional<qint64> {
        if (lngRecipeID < 0)
            return lngRecipeID;
        const QByteArray stored = RecipeVersion::Of(lngRecipeID);
        if (stored.isEmpty()) {
            if (!ui::ask(this,
                    u"Recept je medtem izbrisal nekdo drug. Ali ga želite shraniti kot nov "
                    u"recept?"_s))
                return std::nullopt;
            return -1;
        }
        if (stored == m_loadedVersion)
            return lngRecipeID;
        // No keeps the other change and saves this one beside it.
        if (ui::ask(this,
                u"Recept je medtem spremenil nekdo drug. Ali želite njegovo spremembo "
                u"prepisati s svojo?\r\n\r\nČe odgovorite z Ne, ostane njegova sprememba, "
                u"vaš recept pa se shrani kot nov recept."_s))
            return lngRecipeID;
        return -1;
    });
}

void frmNew::cmdCancel_Click()
{
    report("frmNew:cmdCancel_Click", [&] {
        if (!ui::ask(this, u"Ali res želite preklicati vnešene podatke?"_s))
            return;
        // Needed although Form_Load set it too: a quick add in between leaves the key of its own
        // record here.
        modGeneral::lngReturnID = -1;
        closeFromCode(QDialog::Rejected);
    });
}
