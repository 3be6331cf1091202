// The backup commands of the Dokument menu.
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "browser/WindowPlace.h"
#include "browser/frmMain.h"
#include "dialogs/BackupCommands.h"
#include "dialogs/frmRestore.h"

void frmMain::mnuDocumentBackup_Click()
{
    report("frmMain:mnuDocumentBackup_Click", [&] { backupCommands::MakeHandCopy(this); });
}

void frmMain::mnuDocumentRestore_Click()
{
    report("frmMain:mnuDocumentRestore_Click", [&] {
        if (backupCommands::ServerKeepsItsOwn(this))
            return;
        bool restored = false;
        {
            frmRestore dlg(this);
            windowPlace::Restore(dlg);
            ui::runModal(dlg);
            windowPlace::Store(dlg);
            restored = dlg.booRestored;
        }
        if (restored)
            ShowChangedCookbook();
    });
}
