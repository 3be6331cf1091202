// Checking, saving and cancelling the whole recipe.
#include "app/RecordType.h"
#include "app/controls/ComboBox.h"
#include "app/controls/ListView.h"
#include "app/controls/TextBox.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "editor/RecipeStore.h"
#include "editor/frmNew.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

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
        // On failure nothing is stored and everything entered stays for a second try.
        modGeneral::lngReturnID = RecipeStore::SaveRecipe(lngRecipeID, CurrentRecipe());
        closeFromCode(QDialog::Accepted);
    });
}

void frmNew::cmdCancel_Click()
{
    report("frmNew:cmdCancel_Click", [&] {
        if (!ui::ask(this, u"Ali res želite preklicati vnešene podatke?"_s))
            return;
        modGeneral::lngReturnID = -1;
        closeFromCode(QDialog::Rejected);
    });
}
