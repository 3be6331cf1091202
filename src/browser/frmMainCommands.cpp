#include "app/FileChooser.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "app/web/webDisplay.h"
#include "browser/PdfFileName.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmSettings.h"
#include "editor/RecipeStore.h"
#include "safety/InstanceLock.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

void frmMain::mnuDocumentDelete_Click()
{
    report("frmMain:mnuDocumentDelete_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        const QString key = m_tvRecipes->selectedKey();
        if (!key.startsWith(u'R'))
            return;
        if (!ui::ask(this, u"Ali res želite izbrisati recept?"_s))
            return;
        const qint64 typeID = SubgroupOfRecipe(key);
        RecipeStore::DeleteRecipe(TreeView::numberOf(key));
        UpdateTreeView({ typeID });
        ShowSelectedNode();
    });
}

void frmMain::mnuDocumentPrint_Click()
{
    report("frmMain:mnuDocumentPrint_Click", [&] {
        const ui::WindowWaitPointer wait(this);
        PrintDisplay(true);
    });
}

void frmMain::PrintDisplay(bool booPrompt)
{
    passOn("frmMain:PrintDisplay", [&] {
        const ui::WindowWaitPointer wait(this);
        if (!booPrompt && !webDisplay::hasPrinter()) {
            PrintToPdf();
            return;
        }
        m_pageSetup.beginJob();
        bool started = false;
        try {
            started = m_webDisplay->printPage(booPrompt, PageSetup::kHeader, PageSetup::kFooter,
                pdfFileName::Proposed(m_webDisplay->pageTitle()));
        } catch (...) {
            // A job that did not start raises no end of printing.
            m_pageSetup.endJob();
            throw;
        }
        if (!started)
            m_pageSetup.endJob();
    });
}

void frmMain::PrintToPdf()
{
    if (!ui::ask(
            this, u"Ni nameščenega tiskalnika. Ali želite recept shraniti kot datoteko PDF?"_s))
        return;
    const QString path = fileChooser::Choose(this, fileChooser::Mode::Save, u"Shrani kot PDF"_s,
        u"Dokument PDF (*.pdf)"_s, u"pdf"_s, pdfFileName::Proposed(m_webDisplay->pageTitle()));
    // An empty path means there is no file to write; beginJob has not run yet, so nothing needs
    // ending.
    if (path.isEmpty())
        return;
    m_pageSetup.beginJob();
    try {
        m_webDisplay->printToPdf(path, PageSetup::kHeader, PageSetup::kFooter);
    } catch (...) {
        m_pageSetup.endJob();
        throw;
    }
}

void frmMain::webDisplay_PrintTemplateTeardown()
{
    report("frmMain:webDisplay_PrintTemplateTeardown", [&] { m_pageSetup.endJob(); });
}

void frmMain::mnuDocumentQuit_Click()
{
    report("frmMain:mnuDocumentQuit_Click", [&] { close(); });
}

void frmMain::mnuToolsSettings_Click()
{
    report("frmMain:mnuToolsSettings_Click", [&] {
        const ui::ScreenWaitPointer wait;
        bool endProgram = false;
        const QString before = InstanceLock::CookbookKey(CurrentSettings());
        {
            frmSettings dlg(this);
            dlg.setCookbookLock(findChild<InstanceLock *>(QString(), Qt::FindDirectChildrenOnly));
            ui::runModal(dlg);
            endProgram = dlg.endProgram();
        }
        if (endProgram) {
            m_endProgram = true;
            close();
            QCoreApplication::quit();
            return;
        }
        ShowChangedCookbook();
        if (InstanceLock::CookbookKey(CurrentSettings()) != before)
            emit cookbookChosen();
    });
}

void frmMain::mnuHelpDocumentation_Click()
{
    report("frmMain:mnuHelpDocumentation_Click",
        [&] { modGeneral::OpenRegisteredFile(u"docs\\page11.html"_s); });
}

void frmMain::mnuHelpAbout_Click()
{
    report("frmMain:mnuHelpAbout_Click", [&] {
        frmAbout dlg(this);
        ui::runModal(dlg);
    });
}
