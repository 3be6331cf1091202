#include "startup/StartCheck.h"

#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "browser/frmMain.h"
#include "core/Errors.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "dialogs/BackupCommands.h"
#include "safety/Background.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace startCheck {

namespace {

struct Outcome
{
    QStringList damage; // empty when the cookbook is sound
    std::unique_ptr<AppError> copyFailure; // the daily copy, when it failed
};

// With the effective rights, as the writes themselves will have them.
bool Writable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

void OfferSoundCopy(frmMain &window, const QString &cookbook)
{
    backups::Copy newest;
    {
        const ui::WindowWaitPointer wait(&window);
        background::RunAndWait([&] { newest = backups::NewestSound(backups::Folder(), cookbook); });
    }
    if (newest.path.isEmpty()) {
        ui::inform(&window,
            u"Zbirka receptov je poškodovana (opis je v datoteki errors.log), nepoškodovane "
            u"varnostne kopije pa ni. Ne spreminjajte je več; naredite si njeno kopijo (Dokument → "
            u"Varnostna kopija...) in jo preverite z ukazom jedilko-db check."_s,
            ui::Icon::Exclamation);
        return;
    }
    const QString made = QLocale(QLocale::Slovenian).toString(newest.made, u"d. M. yyyy H:mm"_s);
    if (!ui::ask(&window,
            u"Zbirka receptov je poškodovana (opis je v datoteki errors.log). Ali jo želite "
            u"nadomestiti z zadnjo nepoškodovano varnostno kopijo ("_s
                % made % u")? Sedanja zbirka se prej shrani med varnostne kopije."_s))
        return;
    backupCommands::ReplaceWith(&window, newest.path);
    window.ShowChangedCookbook();
    ui::inform(&window, u"Zbirka receptov je obnovljena iz varnostne kopije."_s);
}

void Report(frmMain &window, const QString &cookbook, const Outcome &outcome)
{
    report("modGeneral:Main", [&] {
        if (!outcome.damage.isEmpty()) {
            LogError(u"modGeneral:Main->SQLite->PRAGMA quick_check ("_s % cookbook % u"): "_s
                % outcome.damage.join(u"; "_s));
            OfferSoundCopy(window, cookbook);
            return;
        }
        if (outcome.copyFailure) {
            const AppError &error = *outcome.copyFailure;
            LogError(u"modGeneral:Main->"_s % error.source() % u"->"_s % error.description());
            ui::inform(&window,
                u"Današnje varnostne kopije zbirke ni bilo mogoče narediti ("_s
                    % backupCommands::CopyFailureCause(error)
                    % u"). Delo lahko nadaljujete; program jo bo poskusil narediti ob naslednjem "
                      u"zagonu."_s,
                ui::Icon::Exclamation);
        }
    });
}

} // namespace

void SayWhenReadOnly(frmMain &window)
{
    if (CurrentSettings().DatabaseType != 1)
        return;
    const QFileInfo file(CurrentSettings().DatabaseName);
    if (Writable(file.absoluteFilePath()) && Writable(file.absolutePath()))
        return;
    ui::inform(&window,
        u"Zbirka receptov "_s % file.absoluteFilePath()
            % u" ali njena mapa je samo za branje. Recepte si lahko ogledujete, iščete in "
              u"tiskate, sprememb pa ne bo mogoče shraniti."_s);
}

void Start(frmMain &window)
{
    if (CurrentSettings().DatabaseType != 1)
        return;
    const QString cookbook = QFileInfo(CurrentSettings().DatabaseName).absoluteFilePath();
    const QString folder = backups::Folder();
    auto outcome = std::make_shared<Outcome>();
    QPointer<frmMain> target(&window);
    background::Start(
        &window,
        [cookbook, folder, outcome] {
            // What a restore killed half-way left beside the cookbook: as large as the cookbook.
            onlineCopy::RemoveAbandoned(
                QFileInfo(cookbook).absolutePath(), QFileInfo(cookbook).fileName());
            const QDateTime now = QDateTime::currentDateTime();
            if (backups::DailyDue(folder, cookbook, now.date())) {
                try {
                    backups::MakeDaily(folder, cookbook, now);
                    return;
                } catch (const AppError &error) {
                    outcome->copyFailure = std::make_unique<AppError>(error);
                }
            }
            outcome->damage = onlineCopy::QuickCheck(cookbook);
        },
        [target, cookbook, outcome](std::exception_ptr) {
            if (target)
                Report(*target, cookbook, *outcome);
        });
}

} // namespace startCheck
