#include "dialogs/BackupCommands.h"

#include "app/FileChooser.h"
#include "app/ui/Ui.h"
#include "core/Errors.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "data/modDatabase.h"
#include "safety/Background.h"
#include "safety/Backups.h"
#include "safety/InstanceLock.h"
#include "safety/OnlineCopy.h"
#include "safety/Restore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace backupCommands {

namespace {

QString Cookbook()
{
    return QFileInfo(CurrentSettings().DatabaseName).absoluteFilePath();
}

} // namespace

bool ServerKeepsItsOwn(QWidget *parent)
{
    if (CurrentSettings().DatabaseType == 1)
        return false;
    ui::inform(parent,
        u"Zbirka receptov je na strežniku SQL Server, ki sam skrbi za svoje varnostne kopije. "
        u"Jedilko jih zanjo ne dela in iz njih ne obnavlja."_s);
    return true;
}

void MakeHandCopy(QWidget *parent)
{
    passOn("backupCommands:MakeHandCopy", [&] {
        if (ServerKeepsItsOwn(parent))
            return;
        const QString cookbook = Cookbook();
        const QString start
            = QDir(backups::Folder()).filePath(backups::HandName(cookbook, QDate::currentDate()));
        const QString path = fileChooser::Choose(parent, fileChooser::Mode::Save,
            u"Varnostna kopija"_s, u"Zbirka receptov (*.mdb)"_s, u"mdb"_s, start);
        if (path.isEmpty())
            return;
        // Renamed over the open cookbook, under any of its names, the copy would leave the
        // program writing into a file that is gone.
        if (InstanceLock::FileKey(path) == InstanceLock::FileKey(cookbook)) {
            ui::inform(parent, u"Kopije ni mogoče shraniti čez zbirko samo. Izberite drugo ime."_s);
            return;
        }
        try {
            const ui::WindowWaitPointer wait(parent);
            background::RunAndWait([&] { onlineCopy::Copy(cookbook, path); });
        } catch (const AppError &error) {
            // The common messages would blame the cookbook; here the place of the copy is at
            // fault.
            const bool full = error.cause() == AppError::Cause::DiskFull;
            if (!full && error.cause() != AppError::Cause::NotWritable)
                throw;
            LogError(u"backupCommands:MakeHandCopy->"_s % error.source() % u"->"_s
                % error.description());
            ui::inform(parent,
                u"Varnostne kopije ni bilo mogoče shraniti v datoteko "_s % path % u": "_s
                    % (full ? u"na disku ni več prostora."_s : u"v to mapo ni mogoče pisati."_s)
                    % u"\r\n\r\nIzberite drugo mapo ali disk."_s,
                ui::Icon::Exclamation);
            return;
        }
        ui::inform(parent, u"Varnostna kopija je shranjena v datoteko "_s + path + u'.');
    });
}

bool RestoreFrom(QWidget *parent, const QString &backup)
{
    return passOn("backupCommands:RestoreFrom", [&] {
        if (ServerKeepsItsOwn(parent))
            return false;
        // A file that is no cookbook (another file chosen, a copy that cannot be read) is the
        // user's to change, not an unexpected error.
        if (backups::CountRecipes(backup) < 0) {
            ui::inform(parent,
                u"Datoteka »"_s % QFileInfo(backup).fileName()
                    % u"« ni zbirka receptov ali pa je poškodovana, zato je ni mogoče obnoviti. "
                      u"Izberite drugo varnostno kopijo."_s,
                ui::Icon::Exclamation);
            return false;
        }
        if (!ui::ask(parent,
                u"Ali res želite zbirko receptov nadomestiti z varnostno kopijo »"_s
                    % QFileInfo(backup).fileName()
                    % u"«? Sedanja zbirka se prej shrani med varnostne kopije."_s))
            return false;
        ReplaceWith(parent, backup);
        return true;
    });
}

void ReplaceWith(QWidget *parent, const QString &backup)
{
    passOn("backupCommands:ReplaceWith", [&] {
        const QString cookbook = Cookbook();
        const ui::WindowWaitPointer wait(parent);
        // The program's own connection lets go of the file while it is replaced.
        modDatabase::CloseConnection();
        try {
            background::RunAndWait([&] { restore::Restore(backup, cookbook, backups::Folder()); });
        } catch (...) {
            modDatabase::OpenConnection();
            throw;
        }
        modDatabase::OpenConnection();
    });
}

QString CopyFailureCause(const AppError &error)
{
    switch (error.cause()) {
    case AppError::Cause::DiskFull:
        return u"na disku ni več prostora"_s;
    case AppError::Cause::NotWritable:
        return u"v mapo varnostnih kopij ni mogoče pisati"_s;
    case AppError::Cause::Busy:
        return u"zbirko ima zaklenjeno drug program"_s;
    default:
        return u"opis napake je v datoteki errors.log"_s;
    }
}

void CopyBeforeWork(QWidget *parent, const QString &what)
{
    if (CurrentSettings().DatabaseType != 1)
        return;
    static bool failureShown = false;
    try {
        const ui::WindowWaitPointer wait(parent);
        const QString cookbook = Cookbook();
        background::RunAndWait([&] {
            backups::MakeBeforeWork(
                backups::Folder(), cookbook, what, QDateTime::currentDateTime());
        });
    } catch (const AppError &error) {
        LogError(
            u"backupCommands:CopyBeforeWork->"_s % error.source() % u"->"_s % error.description());
        if (failureShown)
            return;
        failureShown = true;
        ui::inform(parent,
            u"Varnostne kopije pred tem delom ni bilo mogoče narediti ("_s % CopyFailureCause(error)
                % u"). Delo se vseeno nadaljuje."_s,
            ui::Icon::Exclamation);
    }
}

} // namespace backupCommands
