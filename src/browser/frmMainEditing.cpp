#include "app/RecordType.h"
#include "app/controls/TreeView.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "browser/frmMain.h"
#include "editor/frmNew.h"

using namespace Qt::StringLiterals;

void frmMain::mnuDocumentNew_Click()
{
    report("frmMain:mnuDocumentNew_Click", [&] {
        const ui::ScreenWaitPointer wait;
        {
            frmNew editor(this);
            editor.lngRecipeID = -1;
            ui::runModal(editor);
        }
        const QString key = modGeneral::lngReturnID != -1
            ? u"R"_s % QString::number(modGeneral::lngReturnID)
            : m_tvRecipes->selectedKey();
        UpdateAndReselect({ SubgroupOfRecipe(key) }, key);
    });
}

void frmMain::mnuDocumentEdit_Click()
{
    report("frmMain:mnuDocumentEdit_Click", [&] {
        const ui::ScreenWaitPointer wait;
        const QString key = m_tvRecipes->selectedKey();
        if (!key.startsWith(u'R'))
            return;
        // The recipe may leave its subgroup for another: both are read again.
        const qint64 before = SubgroupOfRecipe(key);
        {
            frmNew editor(this);
            editor.lngRecipeID = TreeView::numberOf(key);
            ui::runModal(editor);
        }
        // A recipe changed or deleted by someone else meanwhile may have been saved as a new one.
        const QString after = modGeneral::lngReturnID != -1
            ? u"R"_s % QString::number(modGeneral::lngReturnID)
            : m_tvRecipes->selectedKey();
        UpdateAndReselect({ before, SubgroupOfRecipe(after) }, after);
    });
}
