// The import and export commands of the Dokument menu.
#include "app/FileChooser.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "core/LogError.h"
#include "data/modDatabase.h"
#include "dialogs/BackupCommands.h"
#include "dialogs/frmExport.h"
#include "dialogs/frmFetch.h"
#include "dialogs/frmImport.h"
#include "dialogs/frmImportFiles.h"
#include "dialogs/frmImportProgress.h"
#include "dialogs/frmImportReport.h"
#include "editor/frmNew.h"
#include "exchange/PageFetch.h"
#include "exchange/RecipeDraft.h"
#include "exchange/RecipeFile.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The recipe, subgroup and group of the selected node, as far as it has them; -1 otherwise.
struct SelectedKeys
{
    qint64 recipeID = -1;
    qint64 typeID = -1;
    qint64 groupID = -1;
};

qint64 Lookup(const QString &sql, qint64 key)
{
    Recordset rs = modDatabase::GetRecordset(sql % QString::number(key) % u';');
    return rs.isEOF() ? -1 : rs.field(0).toLongLong();
}

SelectedKeys KeysOf(const QString &key, qint64 number)
{
    SelectedKeys keys;
    if (key.startsWith(u'R')) {
        keys.recipeID = number;
        keys.typeID = Lookup(u"SELECT typeID FROM [Recipe] WHERE recipeID = "_s, number);
    } else if (key.startsWith(u'T')) {
        keys.typeID = number;
    } else if (key.startsWith(u'G')) {
        keys.groupID = number;
    }
    if (keys.typeID > 0)
        keys.groupID = Lookup(u"SELECT groupID FROM [Type] WHERE typeID = "_s, keys.typeID);
    return keys;
}

} // namespace

void frmMain::mnuDocumentImport_Click()
{
    report("frmMain:mnuDocumentImport_Click", [&] {
        // The editor saves only into a subgroup and makes none: said before any work is done.
        if (modDatabase::GetRecordset(u"SELECT COUNT(*) FROM [Type];"_s).field(0).toLongLong()
            == 0) {
            ui::inform(this,
                u"Zbirka še nima podskupine, v katero bi shranili recept. Naredite jo z ukazoma "
                u"Urejanje → Nova skupina... in Nova podskupina... ali pa uvozite z ukazom "
                u"Dokument → Uvozi recepte..., ki jo naredi sam."_s,
                ui::Icon::Exclamation);
            return;
        }
        QString source;
        {
            frmImport dlg(m_strImportSource, this);
            if (ui::runModal(dlg) != QDialog::Accepted)
                return;
            source = dlg.strSource;
        }
        m_strImportSource = source;
        exchange::ReadResult read;
        if (exchange::PageFetch::IsAddress(source)) {
            frmFetch fetch(source, this);
            if (ui::runModal(fetch) != QDialog::Accepted)
                return;
            if (!fetch.page().error.isEmpty()) {
                ui::inform(this, fetch.page().error, ui::Icon::Exclamation);
                return;
            }
            const ui::WindowWaitPointer wait(this);
            read = exchange::readRecipes(
                fetch.page().bytes, fetch.page().fileName, fetch.page().address);
        } else {
            const ui::WindowWaitPointer wait(this);
            read = exchange::ReadRecipeFile(source);
        }
        if (read.recipes.isEmpty()) {
            ui::inform(this, read.whyNone, ui::Icon::Exclamation);
            return;
        }
        m_strImportSource.clear();
        if (read.recipes.size() > 1)
            ui::inform(this,
                u"Receptov v viru: %1. Odpira se prvi; vse hkrati uvozi ukaz »Uvozi recepte...«."_s
                    .arg(read.recipes.size()));
        const QString selected = m_tvRecipes->selectedKey();
        const SelectedKeys keys
            = KeysOf(selected, selected.isEmpty() ? -1 : TreeView::numberOf(selected));
        const ui::ScreenWaitPointer wait;
        {
            frmNew editor(this);
            editor.lngRecipeID = -1;
            editor.Prefill(
                exchange::PrepareRecipe(read.recipes.first()), keys.groupID, keys.typeID);
            ui::runModal(editor);
        }
        RefreshAndReselect(modGeneral::lngReturnID != -1
                ? u"R"_s % QString::number(modGeneral::lngReturnID)
                : m_tvRecipes->selectedKey());
    });
}

void frmMain::mnuDocumentImportMany_Click()
{
    report("frmMain:mnuDocumentImportMany_Click", [&] {
        const QStringList files = fileChooser::ChooseMany(this, u"Uvoz receptov"_s,
            u"Recepti (*.html *.htm *.json *.mmf *.mm *.txt);;Vse datoteke (*)"_s,
            QDir::homePath());
        if (files.isEmpty())
            return;
        const QString selected = m_tvRecipes->selectedKey();
        const SelectedKeys keys
            = KeysOf(selected, selected.isEmpty() ? -1 : TreeView::numberOf(selected));
        exchange::ImportTarget target;
        {
            frmImportFiles chooser(int(files.size()), keys.groupID, keys.typeID, this);
            if (ui::runModal(chooser) != QDialog::Accepted)
                return;
            target = chooser.target;
        }
        // Many recipes arrive at once: a copy from just before takes them all back.
        backupCommands::CopyBeforeWork(this, u"uvoz"_s);
        QString totals;
        QList<QStringList> rows;
        qint64 typeID = -1;
        {
            frmImportProgress progress(files, target, this);
            ui::runModal(progress);
            totals = progress.Totals();
            rows = progress.FileRows();
            for (const frmImportProgress::FileResult &result : progress.results())
                if (result.stored.recipes > 0)
                    typeID = result.stored.typeID;
        }
        if (typeID > 0)
            RefreshAndReselect(u"T"_s % QString::number(typeID));
        frmImportReport report(totals, rows, this);
        ui::runModal(report);
    });
}

void frmMain::mnuDocumentExport_Click()
{
    report("frmMain:mnuDocumentExport_Click", [&] {
        const QString selected = m_tvRecipes->selectedKey();
        const SelectedKeys keys
            = KeysOf(selected, selected.isEmpty() ? -1 : TreeView::numberOf(selected));
        exchange::ExportScope scope = exchange::ExportScope::All;
        qint64 id = 0;
        {
            frmExport dlg(keys.recipeID, keys.typeID, keys.groupID, this);
            if (ui::runModal(dlg) != QDialog::Accepted)
                return;
            scope = dlg.scope;
            id = dlg.lngID;
        }
        const QString path = fileChooser::Choose(this, fileChooser::Mode::Save, u"Izvoz receptov"_s,
            u"Recepti JSON-LD (*.json)"_s, u"json"_s,
            QDir(QDir::homePath()).filePath(u"recepti.json"_s));
        if (path.isEmpty())
            return;
        int count = 0;
        try {
            const ui::WindowWaitPointer wait(this);
            count = exchange::ExportRecipes(scope, id, path);
        } catch (const AppError &error) {
            // The common messages would blame the cookbook; here the place of the file is at
            // fault.
            const bool full = error.cause() == AppError::Cause::DiskFull;
            if (!full && error.cause() != AppError::Cause::NotWritable)
                throw;
            LogError(u"frmMain:mnuDocumentExport_Click->"_s % error.source() % u"->"_s
                % error.description());
            ui::inform(this,
                u"Receptov ni bilo mogoče izvoziti v datoteko %1: %2\r\n\r\nIzberite drugo "
                u"mapo ali disk."_s.arg(QDir::toNativeSeparators(path),
                    full ? u"na disku ni več prostora."_s : u"v to mapo ni mogoče pisati."_s),
                ui::Icon::Exclamation);
            return;
        }
        ui::inform(this,
            u"Izvoženih receptov: %1 v datoteko %2."_s.arg(
                QString::number(count), QDir::toNativeSeparators(path)));
    });
}
